#include "quor_app.h"

#include <cstdio>

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QDialog>
#include <QDir>
#include <QMenu>
#include <QPrinter>
#include <QScreen>
#include <QThread>

#include <utility>

#include "res/ids.h"
#include "sequence/child_frame.h"
#include "sequence/quor_view.h"
#include "sequence/sequence_documents.h"
#include "shell/about_dialog.h"
#include "shell/about_info.h"
#include "shell/author_dialog.h"
#include "shell/help_window.h"
#include "shell/main_frame.h"
#include "settings/app_state.h"
#include "settings/profile.h"
#include "settings/startup_settings.h"
#include "shell/single_instance.h"
#include "shell/splash_window.h"
#include "shell/termination_signals.h"
#include "shell/tip_dialog.h"
#include "sound/midi_out.h"

namespace {

// The longest the start-up waits for the window system to show the splash.
constexpr int kSplashWaitMs = 50;

} // namespace

bool CommandLine::isBatch() const {
    switch (action) {
    case Action::ExportPdf:
    case Action::ExportMidi:
    case Action::ExportWav:
    case Action::ExportMusicXml:
    case Action::ExportChordPro:
    case Action::ImportChordPro:
    case Action::Transpose:
    case Action::Help:
    case Action::Version:
    case Action::Error:
        return true;
    default:
        return false;
    }
}

QString commandLineUsage() {
    return QStringLiteral("usage: Quor [FILE.cms ...]\n"
                          "       Quor /p FILE.cms                      print a sequence\n"
                          "       Quor /pt FILE.cms PRINTER DRIVER PORT print a sequence on a printer\n"
                          "       Quor --export-pdf IN.cms OUT.pdf\n"
                          "       Quor --export-midi IN.cms OUT.mid\n"
                          "       Quor --export-wav IN.cms OUT.wav\n"
                          "       Quor --export-musicxml [--pattern-measures] [--played-notes] IN.cms OUT.musicxml|OUT.mxl\n"
                          "       Quor --export-chordpro IN.cms OUT.cho\n"
                          "       Quor --import-chordpro IN.cho OUT.cms\n"
                          "       Quor --transpose N IN.cms OUT.cms      N semitones, -11..11 but 0\n"
                          "       Quor --help | --version\n");
}

CommandLine parseCommandLine(const QStringList &arguments) {
    CommandLine cl;
    const QStringList args = arguments.mid(1);
    const auto fail = [&cl](const QString &why) {
        cl.action = CommandLine::Action::Error;
        cl.error = why;
        return cl;
    };
    if (args.isEmpty())
        return cl;
    const QString first = args.first();
    if (first == QLatin1String("--help") || first == QLatin1String("-h")) {
        cl.action = CommandLine::Action::Help;
        return cl;
    }
    if (first == QLatin1String("--version")) {
        cl.action = CommandLine::Action::Version;
        return cl;
    }
    const struct {
        const char *option;
        CommandLine::Action action;
    } exports[] = {
        {"--export-pdf", CommandLine::Action::ExportPdf},
        {"--export-midi", CommandLine::Action::ExportMidi},
        {"--export-wav", CommandLine::Action::ExportWav},
        {"--export-chordpro", CommandLine::Action::ExportChordPro},
        {"--import-chordpro", CommandLine::Action::ImportChordPro},
    };
    for (const auto &e : exports) {
        if (first == QLatin1String(e.option)) {
            if (args.size() != 3)
                return fail(QStringLiteral("%1 takes two arguments: an input sequence and an output file").arg(first));
            cl.action = e.action;
            cl.files = {args[1]};
            cl.output = args[2];
            return cl;
        }
    }
    if (first == QLatin1String("--export-musicxml")) {
        QStringList rest = args.mid(1);
        while (!rest.isEmpty() && rest.first().startsWith(QLatin1String("--"))) {
            const QString option = rest.takeFirst();
            if (option == QLatin1String("--pattern-measures"))
                cl.patternMeasures = true;
            else if (option == QLatin1String("--played-notes"))
                cl.playedNotes = true;
            else
                return fail(QStringLiteral("unknown option %1 of --export-musicxml").arg(option));
        }
        if (rest.size() != 2)
            return fail(QStringLiteral("--export-musicxml takes two arguments: an input sequence and an output file"));
        cl.action = CommandLine::Action::ExportMusicXml;
        cl.files = {rest[0]};
        cl.output = rest[1];
        return cl;
    }
    if (first == QLatin1String("--transpose")) {
        if (args.size() != 4)
            return fail(QStringLiteral("--transpose needs semitones, an input sequence and an output file"));
        bool number = false;
        const int semitones = args[1].toInt(&number);
        if (!number || semitones == 0 || semitones < -11 || semitones > 11)
            return fail(QStringLiteral("--transpose takes -11..-1 or 1..11 semitones, not %1").arg(args[1]));
        cl.action = CommandLine::Action::Transpose;
        cl.semitones = semitones;
        cl.files = {args[2]};
        cl.output = args[3];
        return cl;
    }
    if (first.compare(QLatin1String("/p"), Qt::CaseInsensitive) == 0) {
        if (args.size() != 2)
            return fail(QStringLiteral("/p needs one sequence file"));
        cl.action = CommandLine::Action::Print;
        cl.files = {args[1]};
        cl.splashAllowed = false;
        return cl;
    }
    if (first.compare(QLatin1String("/pt"), Qt::CaseInsensitive) == 0) {
        if (args.size() != 5)
            return fail(QStringLiteral("/pt needs a sequence file, a printer, a driver and a port"));
        cl.action = CommandLine::Action::PrintTo;
        cl.files = {args[1]};
        cl.printer = args[2];
        cl.driver = args[3];
        cl.port = args[4];
        cl.splashAllowed = false;
        return cl;
    }
    for (const QString &a : args) {
        if (a.startsWith(QLatin1Char('-')))
            return fail(QStringLiteral("unknown option %1").arg(a));
    }
    cl.action = CommandLine::Action::Open;
    cl.files = args;
    return cl;
}

CQuorApp::CQuorApp(CMidiOut &midiOut, TimerService &timers, QObject *parent)
    : QObject(parent), m_midiOut(midiOut), m_timers(timers) {}

CQuorApp::~CQuorApp() {
    // The program ends: events still posted (the deletion of each closed
    // window among them) would only be looked through again by every
    // object destroyed below, a long wait with thousands of windows. The
    // windows go with the frame.
    QCoreApplication::removePostedEvents(nullptr);
}

bool CQuorApp::InitInstance(const CommandLine &commandLine) {
    // The profile under "ZVZ" / "Quor".
    QCoreApplication::setOrganizationName(QStringLiteral("ZVZ"));
    QCoreApplication::setApplicationName(QStringLiteral("Quor"));
    // The desktop matches the windows to the installed desktop entry by it.
    QGuiApplication::setDesktopFileName(QStringLiteral(QUOR_APP_ID));
    m_profile = std::make_unique<Profile>();

    // From here on a termination signal ends the program as Exit does,
    // whatever box the start is showing.
    m_signals = std::make_unique<TerminationSignals>();
    connect(m_signals.get(), &TerminationSignals::terminationRequested, this, [this] { exitAsExit(); });

    // A second start hands its files to the running program and ends.
    m_instance = std::make_unique<SingleInstance>();
    if (commandLine.action == CommandLine::Action::Open && m_instance->handOverOrListen(commandLine.files))
        return false;
    if (commandLine.action == CommandLine::Action::NewDocument)
        m_instance->handOverOrListen({});
    connect(m_instance.get(), &SingleInstance::filesReceived, this, [this](const QStringList &files) {
        if (!m_frame) {
            m_handedOverEarly += files;
            return;
        }
        SequenceDocuments &documents = m_frame->documents();
        documents.beginOpeningMany();
        for (const QString &f : files) {
            if (stopRequested())
                break;
            documents.openDocument(f);
        }
        documents.endOpeningMany();
        if (stopRequested()) {
            exitAsExit();
            return;
        }
        m_frame->raise();
        m_frame->activateWindow();
    });

    // The start directory is where the program started; "ZV_lst.ptn" lives there.
    m_state = std::make_unique<AppState>(QDir::currentPath());
    LoadStartupSettings(*m_state);

    // The sound opens after the hand-over: a second start must not wait for
    // the user to answer a sound error before its files reach the first.
    if (!m_midiOut.isOpen())
        m_midiOut.Open();
    if (stopRequested()) {
        finishExit();
        return false;
    }

    CSplashWnd::AllowSplash(commandLine.splashAllowed);
    m_frame = std::make_unique<CMainFrame>(*m_state, *m_profile, m_midiOut, m_timers);
    m_frame->setAcceptDrops(true);
    m_frame->setShutdownHook([this] {
        m_state->ui.clipboardChord.reset();
        SaveStartupSettings(*m_state);
    });

    // The chord players' instrument and full volume.
    m_midiOut.SetVolume(255, 255);
    m_midiOut.ProgramChange(chordChannel, m_state->chordPanel.chordInstrument);
    CSplashWnd::ShowSplash(m_frame.get());

    defineApplicationCommands();

    // Files handed over while the start still showed a box, before there
    // was a frame to open them in; then the command line: a new sequence,
    // files to open, or a file to print. Windows of many files are
    // activated once, after the frame shows.
    SequenceDocuments &documents = m_frame->documents();
    documents.beginOpeningMany();
    for (const QString &f : std::exchange(m_handedOverEarly, {})) {
        if (stopRequested())
            break;
        documents.openDocument(f);
    }
    const bool carriedOut = !stopRequested() && carryOut(commandLine);
    if (stopRequested()) {
        documents.endOpeningMany();
        finishExit();
        return false;
    }
    if (!carriedOut) {
        documents.endOpeningMany();
        return false;
    }

    // The splash is seen before the main window: a pause until the window
    // system has shown it (a millisecond or two), not a fixed one.
    CSplashWnd::waitUntilSeen(kSplashWaitMs);
    // Without a window manager "maximized" means nothing: take the screen.
    // The frame paints when the window system shows it; painting it before
    // it is shown would only paint it twice.
    m_frame->setGeometry(m_frame->screen()->availableGeometry());
    m_frame->showMaximized();
    m_frame->RecalcLayout();
    CSplashWnd::raiseSplash();
    documents.endOpeningMany();

    // The tip of the day, unless the user switched it off.
    if (commandLine.splashAllowed && !stopRequested()) {
        CTipDlg tip(*m_profile, QDir(m_state->startDirectory).filePath(QStringLiteral("tips.txt")), m_frame.get());
        if (tip.showAtStartup())
            tip.exec();
    }
    if (stopRequested()) {
        finishExit();
        return false;
    }
    return true;
}

int CQuorApp::Run() {
    // A request that came while the start showed a box ends the program
    // before the main loop, which would otherwise never be told to end.
    if (stopRequested()) {
        finishExit();
        return 0;
    }
    m_running = true;
    const int result = QApplication::exec();
    m_running = false;
    if (m_exitRequested)
        finishExit();
    return result;
}

bool CQuorApp::carryOut(const CommandLine &commandLine) {
    SequenceDocuments &documents = m_frame->documents();
    switch (commandLine.action) {
    case CommandLine::Action::NewDocument:
        return documents.newSequence() != nullptr;
    case CommandLine::Action::Open: {
        bool opened = false;
        for (const QString &f : commandLine.files) {
            // A termination signal ends the start between two files.
            if (stopRequested())
                return false;
            opened = documents.openDocument(f) || opened;
        }
        return opened;
    }
    case CommandLine::Action::Print:
    case CommandLine::Action::PrintTo: {
        // Prints on the default (or the named) printer, then the program ends
        // as any run does: the main frame goes and writes the settings file.
        QString failure;
        CChildFrame *frame = documents.openSequence(commandLine.files.value(0));
        if (frame == nullptr) {
            failure = QStringLiteral("Can not print ") + commandLine.files.value(0);
        } else {
            QPrinter &printer = *m_frame->printer();
            if (commandLine.action == CommandLine::Action::PrintTo)
                printer.setPrinterName(commandLine.printer);
            frame->view()->printDirect(&failure);
        }
        if (!failure.isEmpty()) {
            std::fprintf(stderr, "Quor: %s\n", qPrintable(failure));
            m_exitStatus = 1;
        }
        m_frame->closeAllWithoutAsking();
        m_frame->close();
        return false;
    }
    default:
        return false;
    }
}

void CQuorApp::defineApplicationCommands() {
    CommandDispatcher &commands = m_frame->dispatcher();
    commands.setHandler(ID_TIP_OF_THE_DAY, [this] {
        CTipDlg tip(*m_profile, QDir(m_state->startDirectory).filePath(QStringLiteral("tips.txt")), m_frame.get());
        tip.exec();
    });
    commands.setHandler(ID_APP_ABOUT, [this] {
        CAboutDlg about(physicalMemoryText(), diskSpaceText(QDir::currentPath()), m_frame.get());
        about.exec();
    });
    commands.setHandler(ID_APP_ABOUT_AUTHOR, [this] {
        CAuthorDlg author(m_frame.get());
        author.exec();
    });
    const auto showHelp = [this] {
        if (!m_help)
            m_help = new CHelpWindow(m_frame.get());
        m_help->show();
        m_help->raise();
    };
    for (int id : {ID_HELP_TOPICS, ID_HELP, ID_DEFAULT_HELP, ID_CONTEXT_HELP})
        commands.setHandler(id, showHelp);
}

bool CQuorApp::stopRequested() const {
    return m_exitRequested || TerminationSignals::received();
}

void CQuorApp::exitAsExit() {
    m_exitRequested = true;
    // Straight from the main loop (or no loop at all) the windows can close
    // at once. From inside a modal dialog, a message box, a menu or the
    // start-up, the code that opened them is still on the stack and may use
    // a document: their loops end now and the closing waits until control
    // is back in InitInstance or Run.
    if (QThread::currentThread()->loopLevel() <= (m_running ? 1 : 0)) {
        finishExit();
        QCoreApplication::quit();
        return;
    }
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        if (auto *dialog = qobject_cast<QDialog *>(window))
            dialog->reject();
        else if (qobject_cast<QMenu *>(window) != nullptr)
            window->close();
    }
    // Ends every running loop; a dialog opened after this returns at once.
    QCoreApplication::exit(0);
}

void CQuorApp::finishExit() {
    // As Exit, without asking: sequences close, the settings file is written.
    if (m_exitDone)
        return;
    m_exitDone = true;
    if (m_frame) {
        m_frame->closeAllWithoutAsking();
        m_frame->close();
    } else if (m_state) {
        SaveStartupSettings(*m_state);
    }
}
