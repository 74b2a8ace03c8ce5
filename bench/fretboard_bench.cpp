// Fretboard benchmarks: filling and painting the board in each mode (goal:
// at most 1 ms), and the chord matches search of one filter click (goal: at
// most 1 ms).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "fretboard/chord_matches.h"
#include "fretboard/fretboard_display.h"
#include "fretboard/scale_manager.h"

namespace {

FretFillInput boardInput(int mode) {
    AppState state(QStringLiteral("/tmp"));
    state.fretboard.mode = mode;
    state.currentChord.typeName = QStringLiteral("Major");
    state.currentChord.position = 0;
    return currentFillInput(state, scaleMaskOf(QStringLiteral("Ionic (Major)")));
}

// What one paint of the board does: look the chord up, fill the layers,
// draw the 540 x 97 pixels.
void BM_FillAndPaintBoard(benchmark::State &bench) {
    const int mode = static_cast<int>(bench.range(0));
    AppState state(QStringLiteral("/tmp"));
    state.fretboard.mode = mode;
    state.currentChord.typeName = QStringLiteral("Major");
    state.currentChord.position = 0;
    const ScaleMask mask = scaleMaskOf(QStringLiteral("Ionic (Major)"));
    FretboardModel model;
    QImage image(540, 97, QImage::Format_RGB32);
    for (auto _ : bench) {
        FretboardInput in;
        model.fill(currentFillInput(state, mask));
        in.mode = mode;
        in.notes = model.notes;
        in.roots = model.roots;
        QPainter p(&image);
        paintFretboard(p, in);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_FillAndPaintBoard)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

void BM_FillOnly(benchmark::State &bench) {
    const FretFillInput in = boardInput(static_cast<int>(bench.range(0)));
    FretboardLayer notes, roots;
    for (auto _ : bench) {
        fillFretboard(in, notes, roots);
        benchmark::DoNotOptimize(notes);
    }
}
BENCHMARK(BM_FillOnly)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// Key C, "Ionic (Major)": no filter, and every filter but the key filters.
void BM_ChordMatchesSearch(benchmark::State &bench) {
    const ScaleMask mask = scaleMaskOf(QStringLiteral("Ionic (Major)"));
    ChordMatchFilters filters;
    if (bench.range(0) != 0) {
        filters.hideMajor = filters.hideMinor = filters.hideHigherPositions = true;
    }
    qsizetype found = 0;
    for (auto _ : bench) {
        const QStringList entries = searchChordMatches(0, mask, filters);
        found = entries.size();
        benchmark::DoNotOptimize(found);
    }
    bench.counters["entries"] = static_cast<double>(found);
}
BENCHMARK(BM_ChordMatchesSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ChordMatchesChromatic(benchmark::State &bench) {
    const ScaleMask mask = scaleMaskOf(QStringLiteral("Chromatic"));
    qsizetype found = 0;
    for (auto _ : bench) {
        const QStringList entries = searchChordMatches(0, mask, {});
        found = entries.size();
        benchmark::DoNotOptimize(found);
    }
    bench.counters["entries"] = static_cast<double>(found);
}
BENCHMARK(BM_ChordMatchesChromatic)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
