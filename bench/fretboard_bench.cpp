// Fretboard benchmarks: filling and painting the board in each mode (goal:
// at most 1 ms), the chord matches search of one filter click (goal: at
// most 1 ms), and naming the checked shape on a check or mark (goal: at most
// 1 ms), plain and as the namer's window refreshes its list.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "fretboard/chord_matches.h"
#include "fretboard/chord_namer.h"
#include "fretboard/chord_namer_dialog.h"
#include "fretboard/fretboard_display.h"
#include "fretboard/scale_manager.h"
#include "settings/current_chord_store.h"
#include "settings/fretboard_store.h"

namespace {

FretFillInput boardInput(int mode) {
    AppState state(QStringLiteral("/tmp"));
    state.fretboard().setMode(mode);
    state.chord().setChord(0, QStringLiteral("C"), QStringLiteral("Major"), 0);
    return currentFillInput(state, scaleMaskOf(QStringLiteral("Ionic (Major)")));
}

// What one paint of the board does: look the chord up, fill the layers,
// draw the 540 x 97 pixels.
void BM_FillAndPaintBoard(benchmark::State &bench) {
    const int mode = static_cast<int>(bench.range(0));
    AppState state(QStringLiteral("/tmp"));
    state.fretboard().setMode(mode);
    state.chord().setChord(0, QStringLiteral("C"), QStringLiteral("Major"), 0);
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

// The scale modes' board with a background image and string names, plain
// (0) and in the left-handed view (1), which stretches the image apart
// before it flips it.
void BM_PaintBoardWithImage(benchmark::State &bench) {
    FretboardInput in;
    in.mode = kModeAllScales;
    fillFretboard(boardInput(kModeAllScales), in.notes, in.roots);
    in.showBackgroundImage = true;
    in.showStringNames = true;
    in.background = QImage(320, 60, QImage::Format_RGB32);
    in.background.fill(QColor(90, 60, 30));
    in.mirrored = bench.range(0) != 0;
    QImage image(540, 97, QImage::Format_RGB32);
    for (auto _ : bench) {
        QPainter p(&image);
        paintFretboard(p, in);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PaintBoardWithImage)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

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

// The readings of one shape: x32010 (open C), 032010 (C over E), a six-note
// cluster, a chord outside the catalogue (Cmaj9), a triad over a foreign bass
// (C over F) and a 13th barred at the 8th fret (C13).
const char *const kNamedShapes[] = {"x32010", "032010", "x,3,2,4,3,2", "x30000", "132010", "8,x,8,9,10,10"};

void BM_NameShape(benchmark::State &bench) {
    const chordnamer::ChordNamer &namer = theChordNamer();
    const chordnamer::Shape shape = *chordnamer::parseShape(kNamedShapes[bench.range(0)]);
    std::size_t readings = 0;
    for (auto _ : bench) {
        const std::vector<chordnamer::Reading> r = namer.name(shape);
        readings = r.size();
        benchmark::DoNotOptimize(readings);
    }
    bench.counters["readings"] = static_cast<double>(readings);
}
BENCHMARK(BM_NameShape)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

// A check on the board with the namer open: the shape read from the checked
// cells, named, and every line written as the list shows it.
void BM_NameCheckedCellsWithTexts(benchmark::State &bench) {
    const chordnamer::ChordNamer &namer = theChordNamer();
    chordnamer::CheckedCells checked{};
    const chordnamer::Shape open = *chordnamer::parseShape("x32010");
    for (std::size_t s = 0; s < 6; ++s)
        if (open[s] != chordnamer::kMuted)
            checked[s][static_cast<std::size_t>(open[s])] = 1;
    std::array<std::string, 12> names;
    for (int i = 0; i < 12; ++i)
        names[static_cast<std::size_t>(i)] = noteName(i).toStdString();
    for (auto _ : bench) {
        std::size_t characters = 0;
        for (const chordnamer::Reading &r : namer.name(chordnamer::shapeOfCheckedCells(checked)))
            characters += namer.readingName(r, names).size() + namer.missingText(r, names).size() +
                          namer.extraText(r, names).size();
        benchmark::DoNotOptimize(characters);
    }
}
BENCHMARK(BM_NameCheckedCellsWithTexts)->Unit(benchmark::kMicrosecond);

} // namespace
