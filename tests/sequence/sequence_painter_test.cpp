// The whole view: the three text lines, the thumbnails and what a partial
// repaint touches.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "sequence/sequence_painter.h"
#include "settings/sequence_defaults_store.h"
#include "view_fixtures.h"
#include "widgets/palette.h"

namespace {

const QRgb kMagenta = qRgb(255, 0, 255);
const QRgb kWhite = qRgb(255, 255, 255);

QRgb at(const QImage &image, int x, int y) {
    return image.pixel(x, y) | 0xFF000000u;
}

bool anyPixel(const QImage &image, QRgb colour, int left, int top, int right, int bottom) {
    for (int y = std::max(0, top); y < std::min(bottom, image.height()); ++y)
        for (int x = std::max(0, left); x < std::min(right, image.width()); ++x)
            if (at(image, x, y) == colour)
                return true;
    return false;
}

class SequencePainterTest : public ::testing::Test {
protected:
    void SetUp() override { viewTestApp(); }

    QImage paint(const SequenceViewInput &input, int height = 600) {
        QImage image(560, height, QImage::Format_RGB32);
        image.fill(kMagenta);
        QPainter painter(&image);
        paintSequenceView(painter, input);
        return image;
    }

    SequenceViewInput input() const {
        SequenceViewInput in;
        in.doc = &doc;
        in.outer = Bounds{0, 0, 560, 600};
        return in;
    }

    AppState state;
    CQuorDoc doc{state.sequenceDefaults().values()};
};

TEST_F(SequencePainterTest, ThreeTextLinesInTheirBandsAndColours) {
    fillDoc(doc, 0);
    const QImage image = paint(input());
    const QRgb title = paletteColour(7).rgb();
    const QRgb author = paletteColour(6).rgb();
    EXPECT_TRUE(anyPixel(image, title, 0, 10, 560, 51));
    EXPECT_TRUE(anyPixel(image, title, 0, 54, 560, 73)); // the subtitle
    EXPECT_FALSE(anyPixel(image, title, 0, 0, 560, 10));
    EXPECT_FALSE(anyPixel(image, title, 0, 73, 560, 600));
    EXPECT_TRUE(anyPixel(image, author, 0, 76, 560, 95));
    EXPECT_FALSE(anyPixel(image, author, 0, 95, 560, 600));
    // Centred: the title's ink is as far from the left edge as from the right.
    int left = 560, right = 0;
    for (int y = 10; y < 51; ++y)
        for (int x = 0; x < 560; ++x)
            if (at(image, x, y) == title) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    EXPECT_NEAR(left, 559 - right, 4);
}

TEST_F(SequencePainterTest, EmptySequenceShowsOnlyTheTexts) {
    fillDoc(doc, 0);
    const QImage image = paint(input());
    EXPECT_FALSE(anyPixel(image, paletteColour(2).rgb(), 0, 96, 560, 600));
    EXPECT_EQ(shownSelection(doc), -1);
}

TEST_F(SequencePainterTest, NothingSelectedShowsTheFirstChordSelected) {
    fillDoc(doc, 3);
    doc.selected = -1;
    EXPECT_EQ(shownSelection(doc), 0);
    const QImage image = paint(input());
    const QRgb selection = paletteColour(3).rgb();
    EXPECT_EQ(at(image, 35, 175), selection); // chord 0's box at (30, 110)
    EXPECT_NE(at(image, 135, 175), selection);
    EXPECT_EQ(doc.selected, -1); // the painter itself changes nothing
}

TEST_F(SequencePainterTest, OnlyThumbnailsReachingTheExposedRowsArePainted) {
    fillDoc(doc, 100); // 20 rows
    // Chord 5 (row 1) holds a fret 27 above its lowest: its mark lands just
    // above row 3's boxes, inside the exposed rows.
    ChordPosition &stray = doc.chords[5]->voicing.positions[0];
    const std::uint8_t frets[6] = {1, 28, 1, 1, 1, 1};
    std::copy(std::begin(frets), std::end(frets), stray.frets);
    SequenceViewInput in = input();
    in.exposedTop = 400; // rows 3 (410) and 4 (510)
    in.exposedBottom = 560;
    const QImage image = paint(in, 2200);
    const QRgb frame = paletteColour(2).rgb();
    EXPECT_EQ(at(image, 30, 450), frame);                // row 3
    EXPECT_EQ(at(image, 30, 550), frame);                // row 4
    EXPECT_EQ(at(image, 71, 210 + 37 + 6 * 27), kWhite); // chord 5's stray mark
    EXPECT_EQ(at(image, 130, 250), kMagenta);            // chord 6 next to it cannot reach
    EXPECT_EQ(at(image, 30, 150), kMagenta);             // row 0 cannot either
    EXPECT_EQ(at(image, 30, 650), kMagenta);             // row 5 starts with its number at 598
    EXPECT_FALSE(anyPixel(image, paletteColour(7).rgb(), 0, 0, 560, 100)); // no title
}

} // namespace
