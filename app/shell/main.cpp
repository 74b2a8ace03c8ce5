// Quor's entry point: the MIDI output opens during the start (after a
// second start has handed its files over) and closes last, after every
// timer has stopped.
#include <QApplication>
#include <QGuiApplication>

#include <cstdio>

#include "core/file_io.h"
#include "shell/batch_commands.h"
#include "shell/quor_app.h"
#include "sound/midi_out.h"
#include "sound/timer_service.h"
#include "widgets/message_dialog.h"

namespace {

// File names are bytes: one that is not UTF-8 is kept byte for byte, so
// that it opens (QCoreApplication::arguments() would replace those bytes).
QStringList rawArguments(int argc, char **argv) {
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << pathFromNative(argv[i]);
    return args;
}

} // namespace

int main(int argc, char **argv) {
    const CommandLine commandLine = parseCommandLine(rawArguments(argc, argv));
    if (commandLine.isBatch()) {
        // No display and no sound device needed, no hand-over to a running Quor.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        return runBatchCommand(commandLine);
    }

    QApplication app(argc, argv);
    installMessageDialogs();
    CMidiOut midiOut;
    TimerService timers;
    int result = 0;
    {
        CQuorApp quor(midiOut, timers);
        if (quor.InitInstance(commandLine))
            result = quor.Run();
        else
            result = quor.exitStatus();
    }
    timers.shutdown();
    midiOut.Close();
    return result;
}
