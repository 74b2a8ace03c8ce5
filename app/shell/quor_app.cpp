#include "quor_app.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QPrinter>
#include <QScreen>
#include <QThread>

#include "res/ids.h"
#include "shell/about_dialog.h"
#include "shell/about_info.h"
#include "sequence/child_frame.h"
#include "sequence/quor_view.h"
#include "sequence/sequence_documents.h"
#include "shell/app_state.h"
#include "shell/author_dialog.h"
#include "shell/help_window.h"
#include "shell/tip_dialog.h"
#include "shell/main_frame.h"
#include "shell/profile.h"
#include "shell/single_instance.h"
#include "shell/splash_window.h"
#include "shell/startup_settings.h"
#include "shell/termination_signals.h"
#include "sound/midi_out.h"

bool CommandLine::isBatch() const {
    switch (action) {
    case Action::ExportPdf:
    case Action::ExportMidi:
    case Action::ExportWav:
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
    };
    for (const auto &e : exports) {
        if (first == QLatin1String(e.option)) {
            if (args.size() != 3)
                return fail(QStringLiteral("%1 needs an input sequence and an output file").arg(first));
            cl.action = e.action;
            cl.files = {args[1]};
            cl.output = args[2];
            return cl;
        }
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

CQuorApp::~CQuorApp() = default;

bool CQuorApp::InitInstance(const CommandLine &commandLine) {
    // The profile under "ZVZ" / "Quor".
    QCoreApplication::setOrganizationName(QStringLiteral("ZVZ"));
    QCoreApplication::setApplicationName(QStringLiteral("Quor"));
    m_profile = std::make_unique<Profile>();

    // A second start hands its files to the running program and ends.
    m_instance = std::make_unique<SingleInstance>();
    if (commandLine.action == CommandLine::Action::Open && m_instance->handOverOrListen(commandLine.files))
        return false;
    if (commandLine.action == CommandLine::Action::NewDocument)
        m_instance->handOverOrListen({});

    // The start directory is where the program started; "ZV_lst.ptn" lives there.
    m_state = std::make_unique<AppState>(QDir::currentPath());
    LoadStartupSettings(*m_state);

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

    m_signals = std::make_unique<TerminationSignals>();
    connect(m_signals.get(), &TerminationSignals::terminationRequested, this, [this] { exitAsExit(); });

    connect(m_instance.get(), &SingleInstance::filesReceived, this, [this](const QStringList &files) {
        for (const QString &f : files)
            m_frame->documents().openSequence(f);
        m_frame->raise();
        m_frame->activateWindow();
    });

    // The command line: a new sequence, files to open, or a file to print.
    if (!carryOut(commandLine))
        return false;

    // A short pause so the splash is seen before the main window.
    QThread::msleep(150);
    // Without a window manager "maximized" means nothing: take the screen.
    m_frame->setGeometry(m_frame->screen()->availableGeometry());
    m_frame->showMaximized();
    m_frame->repaint();
    m_frame->RecalcLayout();

    // The tip of the day, unless the user switched it off.
    if (commandLine.splashAllowed) {
        CTipDlg tip(*m_profile, QDir(m_state->startDirectory).filePath(QStringLiteral("tips.txt")), m_frame.get());
        if (tip.showAtStartup())
            tip.exec();
    }
    return true;
}

bool CQuorApp::carryOut(const CommandLine &commandLine) {
    SequenceDocuments &documents = m_frame->documents();
    switch (commandLine.action) {
    case CommandLine::Action::NewDocument:
        return documents.newSequence() != nullptr;
    case CommandLine::Action::Open: {
        bool opened = false;
        for (const QString &f : commandLine.files)
            opened = documents.openSequence(f) != nullptr || opened;
        return opened;
    }
    case CommandLine::Action::Print:
    case CommandLine::Action::PrintTo: {
        // Prints on the default (or the named) printer, then the program ends.
        CChildFrame *frame = documents.openSequence(commandLine.files.value(0));
        if (frame == nullptr)
            return false;
        QPrinter &printer = *m_frame->printer();
        if (commandLine.action == CommandLine::Action::PrintTo)
            printer.setPrinterName(commandLine.printer);
        frame->view()->printDirect();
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

void CQuorApp::exitAsExit() {
    // As Exit, without asking: sequences close, the settings file is written.
    if (m_frame) {
        m_frame->closeAllWithoutAsking();
        m_frame->close();
    }
    QCoreApplication::quit();
}
