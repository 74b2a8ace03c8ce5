// Reading chord symbols (goal: at most 2 µs a symbol) and writing them.
#include <benchmark/benchmark.h>

#include <array>
#include <string_view>

#include "chord_symbol.h"

namespace {

// Short and long, plain and unusual, slash chords, a catalogue name and a
// refusal: what a typed box or an imported chart brings.
constexpr std::array<std::string_view, 12> kSymbols = {
    "C", "F#m7b5", "Bb/D", "C\xCE\x94" "7", "Ebm(maj7)", "Ab13#11", "G7sus4", "Dm6/9/F", "C Minor 7th b5th (m7b5)",
    "E7#9#5", "N.C.", "Cmaj7q",
};

void BM_ReadChordSymbol(benchmark::State &state) {
    const std::string_view symbol = kSymbols[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state) {
        music::SymbolReading r = music::readChordSymbol(symbol);
        benchmark::DoNotOptimize(r);
    }
    state.SetLabel(std::string(symbol));
}
BENCHMARK(BM_ReadChordSymbol)->DenseRange(0, static_cast<int>(kSymbols.size()) - 1);

void BM_ReadEverySymbolOnce(benchmark::State &state) {
    for (auto _ : state) {
        for (std::string_view symbol : kSymbols) {
            music::SymbolReading r = music::readChordSymbol(symbol);
            benchmark::DoNotOptimize(r);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kSymbols.size()));
}
BENCHMARK(BM_ReadEverySymbolOnce);

void BM_WriteChordSymbol(benchmark::State &state) {
    for (auto _ : state) {
        std::string s = music::chordSymbol(6, "Minor 7th b5th (m7b5)", 0);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_WriteChordSymbol);

} // namespace
