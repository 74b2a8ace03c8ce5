// The voicing engine: one chord, and every type and root of a tuning.
#include <benchmark/benchmark.h>

#include "voicing_search.h"

namespace {

void BM_OneChord(benchmark::State &state) {
    const voicing::Tuning tuning = *voicing::parseTuning("DADGAD");
    ChordVoicing block;
    for (auto _ : state) {
        benchmark::DoNotOptimize(voicing::findVoicings(0, "13th (13)", tuning, &block));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_OneChord)->Unit(benchmark::kMicrosecond);

void BM_EveryTypeAndRoot(benchmark::State &state) {
    const voicing::Tuning tuning = voicing::presetTunings()[static_cast<std::size_t>(state.range(0))];
    char names[46][50];
    for (int i = 0; i < 46; ++i)
        GetTypeName(i, names[i]);
    ChordVoicing block;
    for (auto _ : state) {
        for (int type = 0; type < 46; ++type) {
            for (int root = 0; root < 12; ++root)
                benchmark::DoNotOptimize(voicing::findVoicings(root, names[type], tuning, &block));
        }
        benchmark::ClobberMemory();
    }
    state.SetLabel(tuning.name);
}
BENCHMARK(BM_EveryTypeAndRoot)->DenseRange(0, 9)->Unit(benchmark::kMillisecond);

} // namespace
