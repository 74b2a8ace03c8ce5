// Transposing a sequence of 10,000 chords, in standard tuning (the table's
// blocks) and in DADGAD (the engine's), by a fourth up and down (goal:
// 100 ms).
#include <benchmark/benchmark.h>

#include <QDir>

#include <algorithm>

#include "data/quor_doc.h"
#include "fingering_source.h"
#include "sequence/transpose.h"
#include "settings/app_state.h"
#include "settings/sequence_defaults_store.h"

namespace {

constexpr int kChords = 10000;
const char *const kRoots[] = {"C",      "C#\\Db", "D",      "D#\\Eb", "E",      "F",
                              "F#\\Gb", "G",      "G#\\Ab", "A",      "A#\\Bb", "B"};

void BM_TransposeSequence(benchmark::State &state) {
    const voicing::Tuning tuning = *voicing::parseTuning(state.range(0) == 0 ? "Standard" : "DADGAD");
    AppState appState{QDir::tempPath()};
    CQuorDoc doc(appState.sequenceDefaults().values());
    char type[50];
    for (int i = 0; i < kChords; ++i) {
        auto chord = std::make_unique<CChord>();
        GetTypeName(i % GetKnownChordTypes(), type);
        voicing::fingeringsFor(i % 12, type, tuning, 0, &chord->voicing);
        chord->typeName = QString::fromLatin1(type);
        chord->rootName = QString::fromLatin1(kRoots[i % 12]);
        chord->position = i % std::max(1, GetAvailablePositions(&chord->voicing)); // DADGAD has no C 7b9+
        doc.chords.push_back(std::move(chord));
    }
    int semitones = 5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(transposeSequence(doc, semitones, false, tuning, 0));
        semitones = -semitones;
    }
    state.SetLabel(tuning.name);
}
BENCHMARK(BM_TransposeSequence)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
