// Repainting the view of a 10,000-chord sequence (goal: at most 5 ms), as
// the window does it and as the painter alone does it.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <memory>

#include "data/quor_doc.h"
#include "sequence/quor_view.h"
#include "sequence/sequence_painter.h"
#include "settings/app_state.h"
#include "settings/sequence_defaults_store.h"
#include "zv_chord.h"

namespace {

constexpr int kChords = 10000;

struct Sequence {
    // Must stay before doc: members are constructed in the order of declaration, and doc's
    // initializer reads state.
    AppState state;
    CQuorDoc doc{state.sequenceDefaults().values()};

    Sequence() {
        doc.OnNewDocument();
        for (int i = 0; i < kChords; ++i) {
            auto chord = std::make_unique<CChord>();
            // The type and the position (i % 2, i % 3) both follow from i % 12, so the chords
            // repeat after 12.
            GetChord(i % 12, i % 2 == 0 ? "Major" : "7th", &chord->voicing);
            chord->patternLength = 8;
            chord->typeName = i % 2 == 0 ? QStringLiteral("Major") : QStringLiteral("7th");
            chord->rootName = QStringLiteral("C");
            chord->position = i % 3;
            doc.chords.push_back(std::move(chord));
        }
        doc.selected = kChords / 2;
    }
};

Sequence &sequence() {
    // Built on the first call and shared by both benchmarks, which fetch it before their timed
    // loops.
    static Sequence s;
    return s;
}

void BM_RepaintView(benchmark::State &state) {
    Sequence &s = sequence();
    CQuorView view(s.doc, s.state);
    view.resize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    view.show();
    // Lets the resize and show take effect before the scroll bar's maximum is read.
    QCoreApplication::processEvents();
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum() / 2);
    // Handles the events of the scrolling now, not within the timed loop.
    QCoreApplication::processEvents();
    for (auto _ : state)
        view.repaintAll();
    state.SetLabel("window repaint");
}
BENCHMARK(BM_RepaintView)->Args({560, 420})->Args({1280, 1000})->Unit(benchmark::kMillisecond);

void BM_PaintVisibleRows(benchmark::State &state) {
    Sequence &s = sequence();
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    QImage image(width, height, QImage::Format_RGB32);
    // Whole-number divisions: width 560 gives 50 x (10000 / 5) = 100000, width 1280 gives 50 x
    // (10000 / 12) = 41650. A width under 100 would divide by zero.
    const int scroll = 50 * (kChords / (width / 100));
    SequenceViewInput input;
    input.doc = &s.doc;
    input.outer = Bounds{0, 0, width, height};
    input.exposedTop = scroll;
    input.exposedBottom = scroll + height;
    for (auto _ : state) {
        QPainter painter(&image);
        // Filled before the translation, while image.rect() still covers the image. Afterwards row
        // y of the sequence lands on y - scroll, which matches the exposed range set above.
        painter.fillRect(image.rect(), Qt::black);
        painter.translate(0, -scroll);
        paintSequenceView(painter, input);
    }
    state.SetLabel("painter only");
}
BENCHMARK(BM_PaintVisibleRows)->Args({560, 420})->Args({1280, 1000})->Unit(benchmark::kMillisecond);

} // namespace
