#include "batch_commands.h"

#include <cstdio>

#include "sequence/midi_file_export.h"
#include "sequence/sequence_printing.h"
#include "shell/profile.h"

namespace {

int report(const FileResult &result) {
    if (result)
        return 0;
    std::fprintf(stderr, "Quor: %s\n", qPrintable(result.message));
    return 1;
}

} // namespace

int runBatchCommand(const CommandLine &commandLine) {
    switch (commandLine.action) {
    case CommandLine::Action::Help:
        std::fputs(qPrintable(commandLineUsage()), stdout);
        return 0;
    case CommandLine::Action::Version:
        std::printf("Quor %s\n", QUOR_VERSION);
        return 0;
    case CommandLine::Action::ExportPdf:
        // Pages as the program prints them: white paper when the profile says so.
        return report(exportSequencePdfFile(commandLine.files.value(0), commandLine.output,
                                            PrintOptions{Profile().printOnWhite()}));
    case CommandLine::Action::ExportMidi:
        return report(exportSequenceFile(SequenceExportKind::Midi, commandLine.files.value(0), commandLine.output));
    case CommandLine::Action::ExportWav:
        return report(exportSequenceFile(SequenceExportKind::Wav, commandLine.files.value(0), commandLine.output));
    case CommandLine::Action::Error:
        std::fprintf(stderr, "Quor: %s\n%s", qPrintable(commandLine.error), qPrintable(commandLineUsage()));
        return 2;
    default:
        return 0;
    }
}
