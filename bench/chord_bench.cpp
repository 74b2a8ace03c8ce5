// GetChord over the whole catalogue, and the sweep that the chord-matches
// search makes: every root and type, and per valid position its intervals
// and sounding pitches.
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>

#include "zv_chord.h"

namespace {

// Each of the 46 types gets its own 50-byte buffer, filled once before timing, so the loops below
// measure no name lookups.
std::array<std::array<char, 50>, 46> typeNames() {
    std::array<std::array<char, 50>, 46> names{};
    for (int i = 0; i < 46; ++i)
        GetTypeName(i, names[static_cast<std::size_t>(i)].data());
    return names;
}

void BM_GetChordAllTypesAllRoots(benchmark::State &state) {
    const auto names = typeNames();
    ChordVoicing block;
    // One block is reused by each GetChord call, so it is cleared once here and not between calls.
    std::memset(&block, 0, sizeof block);
    for (auto _ : state) {
        for (const auto &name : names) {
            for (int root = 0; root < 12; ++root) {
                GetChord(root, name.data(), &block);
                benchmark::DoNotOptimize(block);
            }
        }
    }
    // One iteration makes 46 x 12 = 552 GetChord calls, and the rate is reported per call.
    state.SetItemsProcessed(state.iterations() * 46 * 12);
}
BENCHMARK(BM_GetChordAllTypesAllRoots);

void BM_ChordMatchesSweep(benchmark::State &state) {
    const auto names = typeNames();
    ChordVoicing block;
    std::memset(&block, 0, sizeof block);
    for (auto _ : state) {
        int sum = 0;
        for (int root = 0; root < 12; ++root) {
            for (const auto &name : names) {
                GetChord(root, name.data(), &block);
                // The walk stops at the first position that is not valid, or after eight, so valid
                // positions must come first to be counted.
                for (int i = 0; i < 8 && block.positions[i].valid; ++i) {
                    int intervals[6];
                    unsigned char pitch[6];
                    GetHalftoneIntervals(block.positions[i], intervals, root);
                    GetAbsolutePitch(block.positions[i], pitch);
                    // One value from each result goes into the sum, which DoNotOptimize then keeps
                    // alive, so neither call can be dropped as unused.
                    sum += intervals[0] + pitch[5];
                }
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ChordMatchesSweep)->Unit(benchmark::kMicrosecond);

} // namespace
