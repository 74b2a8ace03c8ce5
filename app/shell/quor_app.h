// The application: the start-up sequence, the documents, the command line
// and the shutdown. It owns the program-wide state, the profile and the
// main frame; the MIDI output and the timer service are made before it and
// outlive it (main.cpp).
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QStringList>

#include <memory>

class AppState;
class CMainFrame;
class CMidiOut;
class Profile;
class SingleInstance;
class TerminationSignals;
class TimerService;

// What the command line asks for.
struct CommandLine {
    enum class Action {
        NewDocument, Open, Print, PrintTo, ExportPdf, ExportMidi, ExportWav, ExportMusicXml, ExportChordPro, ImportChordPro, Transpose,
        Help, Version, Error
    };
    Action action = Action::NewDocument;
    QStringList files;   // Open: every file named; Print/PrintTo/Export*: the sequence
    QString output;      // Export*, Transpose: the file to write
    int semitones = 0;   // Transpose: -11..-1, 1..11
    bool patternMeasures = false; // ExportMusicXml: a measure as long as each chord's pattern
    bool playedNotes = false;     // ExportMusicXml: the chords' notes instead of rests
    QString printer;     // PrintTo: printer, driver, port
    QString driver;
    QString port;
    QString error;       // Error: what is wrong
    bool splashAllowed = true;

    // Whether the action needs no window and never hands over to a running Quor.
    bool isBatch() const;
};

CommandLine parseCommandLine(const QStringList &arguments);
QString commandLineUsage();

class CQuorApp : public QObject {
    Q_OBJECT
public:
    CQuorApp(CMidiOut &midiOut, TimerService &timers, QObject *parent = nullptr);
    ~CQuorApp() override;

    // The start-up sequence; false when the program is to end at once.
    bool InitInstance(const CommandLine &commandLine);
    // The main loop, after a successful InitInstance; ends at once when a
    // termination signal came during the start.
    int Run();
    // The exit status when InitInstance ended the program at once: 1 when a
    // print could not be done, else 0.
    int exitStatus() const { return m_exitStatus; }

    AppState &state() { return *m_state; }
    CMainFrame *mainFrame() const { return m_frame.get(); }
    Profile &profile() { return *m_profile; }

private:
    void defineApplicationCommands();
    // Step 11 of the start: false when the program is to end (a file that
    // does not open, or printing done).
    bool carryOut(const CommandLine &commandLine);
    // A termination signal: ends the program as Exit does, from any loop.
    void exitAsExit();
    // Whether the program is to end: a signal came, told or not yet told
    // by the event loop.
    bool stopRequested() const;
    void finishExit();

    CMidiOut &m_midiOut;
    TimerService &m_timers;
    std::unique_ptr<AppState> m_state;
    std::unique_ptr<Profile> m_profile;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<SingleInstance> m_instance;
    std::unique_ptr<TerminationSignals> m_signals;
    QPointer<QWidget> m_help;
    QStringList m_handedOverEarly;
    bool m_exitRequested = false;
    bool m_exitDone = false;
    bool m_running = false;
    int m_exitStatus = 0;
};
