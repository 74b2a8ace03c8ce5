// The voicing engine: one chord, every type and root of a tuning, and
// every playable voicing of a chord.
#include <benchmark/benchmark.h>

#include <string>

#include "voicing_list.h"
#include "voicing_search.h"

namespace {

// Tuning and block are set up outside the loop, so only the search for one chord and its writes
// into the reused block are timed.
void BM_OneChord(benchmark::State &state) {
    const voicing::Tuning tuning = *voicing::parseTuning("DADGAD");
    ChordVoicing block;
    for (auto _ : state) {
        benchmark::DoNotOptimize(voicing::findVoicings(0, "13th (13)", tuning, &block));
        // Makes the compiler treat the block as read here, so the writes into it cannot be dropped
        // as dead stores.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_OneChord)->Unit(benchmark::kMicrosecond);

void BM_EveryTypeAndRoot(benchmark::State &state) {
    const voicing::Tuning tuning = voicing::presetTunings()[static_cast<std::size_t>(state.range(0))];
    // The names are fetched before the timed loop so that copying them is not measured; 46 equals
    // kTypeCount.
    char names[46][50];
    for (int i = 0; i < 46; ++i)
        GetTypeName(i, names[i]);
    ChordVoicing block;
    for (auto _ : state) {
        // One iteration runs 46 * 12 = 552 searches, so the reported time is for the whole set,
        // not for a chord.
        for (int type = 0; type < 46; ++type) {
            for (int root = 0; root < 12; ++root)
                benchmark::DoNotOptimize(voicing::findVoicings(root, names[type], tuning, &block));
        }
        benchmark::ClobberMemory();
    }
    state.SetLabel(tuning.name);
}
// DenseRange includes both ends: arguments 0 to 9 index the presets unchecked, so at least ten
// must exist.
BENCHMARK(BM_EveryTypeAndRoot)->DenseRange(0, 9)->Unit(benchmark::kMillisecond);

// Every playable voicing (quor-chords --all) of the chord with the most of
// them in each preset tuning (goal: 5 ms).
void BM_AllVoicingsOfTheLargestChord(benchmark::State &state) {
    const voicing::Tuning tuning = voicing::presetTunings()[static_cast<std::size_t>(state.range(0))];
    char name[50];
    std::string largestType;
    int largestRoot = 0;
    std::size_t largest = 0;
    // This untimed pass lists each type on all 12 roots to find the largest chord; on a tie the
    // strict comparison below keeps the first one found.
    for (int type = 0; type < GetKnownChordTypes(); ++type) {
        GetTypeName(type, name);
        for (int root = 0; root < 12; ++root) {
            const std::size_t n = voicing::listVoicings(root, name, tuning, 0, {}).size();
            if (n > largest) {
                largest = n;
                largestType = name;
                largestRoot = root;
            }
        }
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(voicing::listVoicings(largestRoot, largestType.c_str(), tuning, 0, {}));
        benchmark::ClobberMemory();
    }
    state.SetLabel(tuning.name + ": root " + std::to_string(largestRoot) + " " + largestType + ", " +
                   std::to_string(largest) + " voicings");
}
BENCHMARK(BM_AllVoicingsOfTheLargestChord)->DenseRange(0, 9)->Unit(benchmark::kMillisecond);

} // namespace
