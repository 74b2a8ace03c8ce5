#include "batch_commands.h"

#include <atomic>
#include <csignal>
#include <cstdio>

#include <unistd.h>

#include "chordpanel/tuning_dialog.h"
#include "data/quor_doc.h"
#include "sequence/chordpro_export.h"
#include "sequence/midi_file_export.h"
#include "sequence/musicxml_export.h"
#include "sequence/sequence_printing.h"
#include "sequence/song_sheet_chords.h"
#include "sequence/song_sheet_document.h"
#include "sequence/song_sheet_symbols.h"
#include "sequence/transpose.h"
#include "settings/app_state.h"
#include "settings/profile.h"
#include "settings/sequence_defaults_store.h"
#include "settings/tuning_store.h"
#include "shell/tuning_commands.h"

namespace {

int report(const FileResult &result) {
    if (result)
        return 0;
    std::fprintf(stderr, "Quor: %s\n", qPrintable(result.message));
    return 1;
}

// The tuning and capo in force: the user's profile. The same command gives
// another file in another tuning, so the command line says which it used.
TuningSettings profileTuning() {
    AppState state;
    const Profile profile;
    loadTuning(state, profile);
    if (const QString text = tuningStatusText(state.tuning().value()); !text.isEmpty())
        std::fprintf(stderr, "Quor: %s (from the profile)\n", qPrintable(text));
    return state.tuning().value();
}

std::atomic<int> g_stopRequested{0};

void requestStop(int number) {
    g_stopRequested = number;
}

// A stop asked for: nothing was written, and the status says by what.
int stopped(const QString &output) {
    std::fprintf(stderr, "Quor: stopped; %s was not written\n", qPrintable(output));
    return 128 + g_stopRequested.load();
}

// Reads IN, moves every chord and writes OUT; a chord it cannot move (an
// unknown root or type) fails the whole run rather than pass unnoticed. A
// stop asked for between the steps, or while the file is written, leaves
// no file and no success.
int transposeFile(const CommandLine &commandLine) {
    AppState state;
    CQuorDoc doc(state.sequenceDefaults().values());
    const QString input = commandLine.files.value(0);
    if (FileResult loaded = doc.load(input); !loaded)
        return report(FileResult::failure(QStringLiteral("Can not open %1: %2").arg(input, loaded.message)));
    if (g_stopRequested != 0)
        return stopped(commandLine.output);
    const TuningSettings strings = profileTuning();
    const TransposeResult result = transposeSequence(doc, commandLine.semitones, false, strings.tuning, strings.capo);
    if (result.skipped > 0)
        return report(FileResult::failure(
            QStringLiteral("%1 chord(s) of %2 have an unknown root or type; nothing written").arg(result.skipped).arg(input)));
    if (g_stopRequested != 0)
        return stopped(commandLine.output);
    // A stop that comes once the new file is being put in place comes too
    // late: the file is whole, and that is what the status says.
    const FileResult saved =
        doc.save(commandLine.output, kMaxSequenceFileBytes, [] { return g_stopRequested == 0; });
    if (!saved && g_stopRequested != 0)
        return stopped(commandLine.output);
    if (!saved)
        return report(FileResult::failure(QStringLiteral("Can not write %1: %2").arg(commandLine.output, saved.message)));
    return 0;
}

int exportChordPro(const CommandLine &commandLine) {
    AppState state;
    CQuorDoc doc(state.sequenceDefaults().values());
    const QString input = commandLine.files.value(0);
    if (FileResult loaded = doc.load(input); !loaded)
        return report(FileResult::failure(QStringLiteral("Can not open %1: %2").arg(input, loaded.message)));
    return report(exportSequenceChordPro(doc, profileTuning().capo, commandLine.output));
}

// The song's chords with their fingerings in the tuning and capo of the
// profile; a chord name that does not read is left out and named.
int importChordPro(const CommandLine &commandLine) {
    AppState state;
    state.tuning().set(profileTuning());
    SongSheetDocument song;
    const QString input = commandLine.files.value(0);
    if (FileResult loaded = song.load(input, [](const QString &w) { return readSheetChord(w).has_value(); }); !loaded)
        return report(FileResult::failure(QStringLiteral("Can not open %1: %2").arg(input, loaded.message)));
    for (const chordpro::Problem &problem : song.song().problems())
        std::fprintf(stderr, "Quor: %s\n", qPrintable(problem.text));
    std::vector<QString> unread;
    const std::unique_ptr<CQuorDoc> doc = songToSequence(song.song(), state, readSheetChord, &unread);
    for (const QString &name : unread)
        std::fprintf(stderr, "Quor: the chord \"%s\" is not read and is left out\n", qPrintable(name));
    if (doc->chords.empty())
        return report(FileResult::failure(QStringLiteral("%1 has no chord Quor can read; nothing written").arg(input)));
    return report(doc->save(commandLine.output));
}

// While a command writes a file, Ctrl-C, SIGTERM and SIGHUP only ask it to
// stop: killed on the spot, it would leave the temporary file of the
// unfinished write beside the target. The WAV export, which can run for
// minutes, stops at its next block; a transposition stops between its
// steps and before its file replaces the old one; the other exports are
// done within a second and finish.
class StopRequests {
public:
    StopRequests() {
        struct sigaction stop {};
        stop.sa_handler = requestStop;
        sigemptyset(&stop.sa_mask);
        sigaction(SIGINT, &stop, &m_oldInt);
        sigaction(SIGTERM, &stop, &m_oldTerm);
        sigaction(SIGHUP, &stop, &m_oldHup);
    }
    ~StopRequests() {
        sigaction(SIGINT, &m_oldInt, nullptr);
        sigaction(SIGTERM, &m_oldTerm, nullptr);
        sigaction(SIGHUP, &m_oldHup, nullptr);
    }
    StopRequests(const StopRequests &) = delete;
    StopRequests &operator=(const StopRequests &) = delete;

private:
    struct sigaction m_oldInt {}, m_oldTerm {}, m_oldHup {};
};

// The WAV export shows how far it is on a terminal.
int exportWav(const CommandLine &commandLine) {
    const bool terminal = isatty(fileno(stderr)) != 0;
    int shown = -1;
    const FileResult result = exportSequenceFile(
        SequenceExportKind::Wav, commandLine.files.value(0), commandLine.output,
        [&](double done) {
            const int percent = static_cast<int>(done * 100.0);
            if (terminal && percent != shown) {
                shown = percent;
                std::fprintf(stderr, "\rQuor: writing %s %3d%%", qPrintable(commandLine.output), percent);
                std::fflush(stderr);
            }
            return g_stopRequested.load() == 0;
        },
        profileTuning().openNotes());
    if (terminal && shown >= 0)
        std::fputc('\n', stderr);
    return report(result);
}

} // namespace

int runBatchCommand(const CommandLine &commandLine) {
    const StopRequests stopRequests;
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
        return report(exportSequenceFile(SequenceExportKind::Midi, commandLine.files.value(0), commandLine.output,
                                         {}, profileTuning().openNotes()));
    case CommandLine::Action::ExportWav:
        return exportWav(commandLine);
    case CommandLine::Action::ExportMusicXml: {
        const TuningSettings strings = profileTuning();
        MusicXmlOptions options;
        options.measures = commandLine.patternMeasures ? MusicXmlMeasures::PatternLength : MusicXmlMeasures::OnePerChord;
        options.notes = commandLine.playedNotes ? MusicXmlNotes::Played : MusicXmlNotes::Rests;
        options.tuning = strings.tuning;
        options.capo = strings.capo;
        return report(exportSequenceMusicXmlFile(commandLine.files.value(0), commandLine.output, options));
    }
    case CommandLine::Action::ExportChordPro:
        return exportChordPro(commandLine);
    case CommandLine::Action::ImportChordPro:
        return importChordPro(commandLine);
    case CommandLine::Action::Transpose:
        return transposeFile(commandLine);
    case CommandLine::Action::Error:
        std::fprintf(stderr, "Quor: %s\n%s", qPrintable(commandLine.error), qPrintable(commandLineUsage()));
        return 2;
    default:
        return 0;
    }
}
