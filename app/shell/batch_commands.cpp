#include "batch_commands.h"

#include <cstdio>

#include "sequence/midi_file_export.h"
#include "data/quor_doc.h"
#include "sequence/sequence_printing.h"
#include "sequence/transpose.h"
#include "shell/app_state.h"
#include "shell/profile.h"
#include "shell/tuning_commands.h"

namespace {

int report(const FileResult &result) {
    if (result)
        return 0;
    std::fprintf(stderr, "Quor: %s\n", qPrintable(result.message));
    return 1;
}

// The tuning and capo in force: the user's profile.
TuningSettings profileTuning() {
    AppState state;
    const Profile profile;
    loadTuning(state, profile);
    return state.strings;
}

// Reads IN, moves every chord and writes OUT; a chord it cannot move (an
// unknown root or type) fails the whole run rather than pass unnoticed.
int transposeFile(const CommandLine &commandLine) {
    AppState state;
    CQuorDoc doc(state);
    const QString input = commandLine.files.value(0);
    if (FileResult loaded = doc.load(input); !loaded)
        return report(FileResult::failure(QStringLiteral("Can not open %1: %2").arg(input, loaded.message)));
    const TuningSettings strings = profileTuning();
    const TransposeResult result = transposeSequence(doc, commandLine.semitones, false, strings.tuning, strings.capo);
    if (result.skipped > 0)
        return report(FileResult::failure(
            QStringLiteral("%1 chord(s) of %2 have an unknown root or type; nothing written").arg(result.skipped).arg(input)));
    if (FileResult saved = doc.save(commandLine.output); !saved)
        return report(FileResult::failure(QStringLiteral("Can not write %1: %2").arg(commandLine.output, saved.message)));
    return 0;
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
        return report(exportSequencePdfFile(commandLine.files.value(0), commandLine.output));
    case CommandLine::Action::ExportMidi:
        return report(exportSequenceFile(SequenceExportKind::Midi, commandLine.files.value(0), commandLine.output,
                                         profileTuning().openNotes()));
    case CommandLine::Action::ExportWav:
        return report(exportSequenceFile(SequenceExportKind::Wav, commandLine.files.value(0), commandLine.output,
                                         profileTuning().openNotes()));
    case CommandLine::Action::Transpose:
        return transposeFile(commandLine);
    case CommandLine::Action::Error:
        std::fprintf(stderr, "Quor: %s\n%s", qPrintable(commandLine.error), qPrintable(commandLineUsage()));
        return 2;
    default:
        return 0;
    }
}
