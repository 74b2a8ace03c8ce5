// Painting the chord diagram into an image the size of the display
// button: a barre chord with every option on, and an open chord.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "chordpanel/chord_diagram.h"

namespace {

ChordDiagramInput barreChord() {
    ChordDiagramInput input;
    // Finger 1 lies on fret 8 at indexes 0, 4 and 5, which makes this a barre shape. In standard
    // tuning the root flags mark the three strings that sound C.
    const uint8_t frets[6] = {8, 10, 10, 9, 8, 8};
    const uint8_t fingers[6] = {1, 3, 4, 2, 1, 1};
    for (int i = 0; i < 6; ++i) {
        input.position.frets[i] = frets[i];
        input.position.fingers[i] = fingers[i];
    }
    input.position.valid = 1;
    input.position.moveable = 1;
    input.octaveShift = 1;
    input.showBarre = 1;
    input.markRootNote = 1;
    input.rootFlags = {1, 0, 1, 0, 0, 1};
    return input;
}

ChordDiagramInput openChord() {
    ChordDiagramInput input;
    // The finger is 200 exactly where the fret is 202 or 0, that is at indexes 0, 3 and 5.
    const uint8_t frets[6] = {202, 3, 2, 0, 1, 0};
    const uint8_t fingers[6] = {200, 3, 2, 200, 1, 200};
    for (int i = 0; i < 6; ++i) {
        input.position.frets[i] = frets[i];
        input.position.fingers[i] = fingers[i];
    }
    input.position.valid = 1;
    return input;
}

void paintInto(benchmark::State &state, const ChordDiagramInput &input) {
    // The image is allocated once and painted over in each iteration, while the painter's begin
    // and end are part of the measured time.
    QImage image(kChordDiagramSize, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        paintChordDiagram(painter, input);
        // The painter must let go of the image before its pixels are read; constBits then reads
        // them without making a copy.
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_PaintBarreChordAllOptions(benchmark::State &state) {
    paintInto(state, barreChord());
}
void BM_PaintOpenChord(benchmark::State &state) {
    paintInto(state, openChord());
}

BENCHMARK(BM_PaintBarreChordAllOptions)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintOpenChord)->Unit(benchmark::kMicrosecond);

} // namespace
