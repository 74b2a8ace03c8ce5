// The main window: the sequence windows in an MDI area, the chord panel and
// the fretboard panel docked at the top, the main toolbar, the two sequence
// toolbars and the status bar. It is the hub of command routing: every
// command id has one QAction in its dispatcher.
#pragma once

#include <QMainWindow>
#include <QPointer>

#include <functional>

#include <memory>

#include "chordpanel/current_chord.h"
#include "core/command_dispatcher.h"
#include "sequence/quor_view.h"

class AppState;
class CChordBar;
class CFretBar;
class ChordPlayer;
class CMidiOut;
class TimerService;
class Profile;
class QDockWidget;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class CSeqEditToolBar;
class CSeqPlayerToolBar;

class QPrinter;
class SequenceDocuments;
struct SequencePlayerShared;
class SequenceTestMelody;
class TuningCommands;

class CMainFrame : public QMainWindow, public ChordPanelHost, public SequenceViewHost {
    Q_OBJECT
public:
    CMainFrame(AppState &state, Profile &profile, CMidiOut &midiOut, TimerService &timers,
               QWidget *parent = nullptr);
    ~CMainFrame() override;

    CommandDispatcher &dispatcher() { return m_commands; }
    QMdiArea *mdiArea() const { return m_mdi; }

    // Puts the panels and toolbars back in their default places: the
    // fretboard panel at the top with the chord panel beside it on the same
    // row, the main toolbar at the left, the sequence player toolbar at the
    // right, the sequence edit toolbar at the bottom.
    void ArrangeBars();

    // The panels' docks; the panel widgets are set by whoever builds them.
    QDockWidget *chordPanelDock() const { return m_chordDock; }
    QDockWidget *fretboardDock() const { return m_fretDock; }
    void setChordPanel(QWidget *panel);
    void setFretboardPanel(QWidget *panel);

    bool isChordPanelVisible() const;
    bool fretboardVisible() const;
    // Whether the active child window holds a sequence view.
    bool sequenceWindowActive() const;

    // The layout pass's refresh: chord panel visible follows the panel, the
    // toolbars are repainted, the commands are updated. The sequence views
    // ask for it too when their chords change.
    void RecalcLayout() override;

    // The recent-file entries of the File menu follow the profile.
    void refreshRecentFiles();
    // Opens a recent file: set by the application.
    void setRecentFileOpener(std::function<void(const QString &)> open) { m_openRecent = std::move(open); }

    // Writes the start-up settings and frees what the frame owns; runs once,
    // when the window closes for good.
    void setShutdownHook(std::function<void()> hook) { m_shutdown = std::move(hook); }

    CChordBar *chordBar() const { return m_chordBar; }
    CFretBar *fretBar() const { return m_fretBar; }
    ChordPlayer &chordPlayer() { return *m_player; }

    // What the chord panel asks of the frame.
    void followRootInScaleManager(ScaleKeyFollow follow) override;

    // What the sequence views ask of the frame.
    CommandDispatcher *commands() override { return &m_commands; }
    std::optional<bool> chordPanelVisible() const override;
    std::unique_ptr<CChord> takeCurrentChord() override;
    QPrinter *printer() override;
    PrintOptions printOptions() const override;
    void showStatus(const QString &text) override;

    SequenceDocuments &documents() { return *m_documents; }
    // Closes every sequence window without asking (the program is told to
    // end): unsaved changes are dropped.
    void closeAllWithoutAsking();
    // File > "Export Image...": the chord diagram, the fretboard or the active sequence.
    void exportImage();

    CSeqPlayerToolBar *seqPlayerToolBar() const { return m_seqPlayer; }
    CSeqEditToolBar *seqEditToolBar() const { return m_seqEdit; }
    QToolBar *mainToolBar() const { return m_mainToolBar; }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void defineCommands();
    void createMenus();
    QAction *mirrorAction(QAction *shared, const QString &text, QObject *parent);
    QMenu *buildMenu(const QString &title, const std::vector<struct MenuItem> &items);
    void createToolBars();
    void createStatusBar();
    // The CAP, NUM and SCRL panes show while their lock is on.
    void refreshLockKeys();
    void createDocks();
    void createPanels();
    void createDocuments();
    void defineFileCommands();
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void defineFrameRules();
    void defineWindowCommands();
    void refreshWindowMenu();
    // The window the Window menu's list entry (0 first) stands for, or null.
    QMdiSubWindow *windowOfListEntry(int entry) const;
    void refreshTitle();
    void arrangeIcons();
    void updateSequenceToolBars();
    void toggleBar(QWidget *bar);

    AppState &m_state;
    Profile &m_profile;
    CMidiOut &m_midiOut;
    TimerService &m_timers;
    std::unique_ptr<ChordPlayer> m_player;
    CChordBar *m_chordBar = nullptr;
    CFretBar *m_fretBar = nullptr;
    TuningCommands *m_tuningCommands = nullptr;
    std::unique_ptr<SequencePlayerShared> m_playerShared;
    std::unique_ptr<SequenceTestMelody> m_testMelody;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<SequenceDocuments> m_documents;
    CommandDispatcher m_commands;
    QMdiArea *m_mdi = nullptr;
    QToolBar *m_mainToolBar = nullptr;
    CSeqPlayerToolBar *m_seqPlayer = nullptr;
    CSeqEditToolBar *m_seqEdit = nullptr;
    QDockWidget *m_chordDock = nullptr;
    QDockWidget *m_fretDock = nullptr;
    QMenu *m_fileMenu = nullptr;
    QMenu *m_windowMenu = nullptr;
    QAction *m_windowListSeparator = nullptr;
    QList<QAction *> m_recentActions;
    QAction *m_recentPlaceholder = nullptr;
    QList<QLabel *> m_indicators;
    std::function<void(const QString &)> m_openRecent;
    std::function<void()> m_shutdown;
    bool m_shutDown = false;
    bool m_barsArranged = false;
};
