// Pixel probes of one painted thumbnail.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <array>

#include "chordpanel/chord_diagram.h"
#include "data/sequence_settings.h"
#include "sequence/thumbnail.h"
#include "view_fixtures.h"
#include "widgets/pixel_shapes.h"

namespace {

const QRgb kMagenta = qRgb(255, 0, 255);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kRed = qRgb(200, 0, 0);
const QRgb kDarkGreen = qRgb(0, 100, 0);
const QRgb kBlue = qRgb(0, 0, 200);
const QRgb kTeal = qRgb(0, 128, 128);

constexpr int L = 50;
constexpr int T = 50;
constexpr int R = 150;
constexpr int B = 120;

ChordPosition fingering(std::array<int, 6> frets) {
    ChordPosition p{};
    for (int i = 0; i < 6; ++i) {
        p.frets[i] = static_cast<std::uint8_t>(frets[static_cast<std::size_t>(i)]);
        p.fingers[i] = ZV_NO_FINGER;
    }
    p.valid = 1;
    return p;
}

class ThumbnailTest : public ::testing::Test {
protected:
    void SetUp() override {
        viewTestApp();
        chord = makeChord(QStringLiteral("C"));
    }

    QImage paint(bool selected = false, int index = 0) {
        QImage image(200, 260, QImage::Format_RGB32);
        image.fill(kMagenta);
        QPainter painter(&image);
        paintThumbnail(painter, ThumbnailInput{index, Bounds{L, T, R, B}, chord.get(), &settings, selected, false, {}});
        return image;
    }

    static QRgb at(const QImage &image, int x, int y) { return image.pixel(x, y) | 0xFF000000u; }

    // Rows from the first to the last that hold a pixel of colour, within x
    // left..right-1 and y top..bottom-1; 0 when none does.
    static int inkHeight(const QImage &image, QRgb colour, int left, int top, int right, int bottom) {
        int first = -1;
        int last = -1;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (at(image, x, y) == colour) {
                    if (first < 0)
                        first = y;
                    last = y;
                }
        return first < 0 ? 0 : last - first + 1;
    }

    static bool anyPixel(const QImage &image, QRgb colour, int left, int top, int right, int bottom) {
        return inkHeight(image, colour, left, top, right, bottom) > 0;
    }

    std::unique_ptr<CChord> chord;
    SequenceSettings settings; // the defaults of new sequences
};

TEST_F(ThumbnailTest, DefaultsShowARedFrameOnBlackAndDarkGreenWhenSelected) {
    const QImage plain = paint(false);
    EXPECT_EQ(at(plain, L, T + 10), kRed);
    EXPECT_EQ(at(plain, R - 1, T + 10), kRed);
    EXPECT_EQ(at(plain, L + 50, B - 1), kRed);
    EXPECT_EQ(at(plain, R, T + 10), kMagenta); // the right edge lies outside
    EXPECT_EQ(at(plain, L + 50, B), kMagenta);
    EXPECT_EQ(at(plain, L + 5, B - 2), kBlack);

    const QImage selected = paint(true);
    EXPECT_EQ(at(selected, L + 5, B - 2), kDarkGreen);
    EXPECT_EQ(at(selected, L, T + 10), kRed);
}

TEST_F(ThumbnailTest, GridOfSixStringsAndSixFrets) {
    const QImage image = paint();
    for (int x : {L + 37, L + 42, L + 47, L + 52, L + 57, L + 62}) {
        EXPECT_EQ(at(image, x, T + 60), kTeal) << x;
        EXPECT_EQ(at(image, x, T + 66), kTeal) << x;
        EXPECT_EQ(at(image, x, T + 67), kBlack) << x; // the line stops at B - 3
    }
    for (int y : {T + 35, T + 41, T + 47, T + 53, T + 59, T + 65}) {
        EXPECT_EQ(at(image, L + 45, y), kTeal) << y;
        EXPECT_EQ(at(image, L + 61, y), kTeal) << y;
    }
    EXPECT_EQ(at(image, L + 45, T + 44), kBlack); // between two frets
    EXPECT_EQ(at(image, L + 67, T + 41), kBlack); // frets end before R - 38
}

TEST_F(ThumbnailTest, StoredFingeringIsDrawnRelativeToItsLowestFret) {
    // C major position 1: frets 8 10 10 9 8 8, lowest fret 8.
    const QImage image = paint();
    const int frets[] = {8, 10, 10, 9, 8, 8};
    for (int k = 0; k < 6; ++k) {
        const int x = L + 36 + 5 * k;
        const int y = T + 37 + 6 * (frets[k] - 8);
        EXPECT_EQ(at(image, x, y), kWhite) << k;
        EXPECT_EQ(at(image, x + 2, y + 2), kWhite) << k;
        EXPECT_EQ(at(image, x + 1, y + 1), kBlack) << k; // the box's fill in the centre
        EXPECT_NE(at(image, x + 3, y + 3), kWhite) << k;
    }
}

TEST_F(ThumbnailTest, OpenAndMutedStringsAboveTheGrid) {
    chord->voicing.positions[0] = fingering({200, 0, 2, 2, 2, 0});
    const QImage image = paint();
    // The muted low E string: an X at (L + 36, T + 32).
    const int x = L + 36;
    const int y = T + 32;
    for (QPoint p :
         {QPoint(x, y), QPoint(x + 1, y + 1), QPoint(x + 2, y + 2), QPoint(x, y + 2), QPoint(x + 2, y)})
        EXPECT_EQ(at(image, p.x(), p.y()), kWhite) << p.x() - L << "," << p.y() - T;
    EXPECT_NE(at(image, x + 1, y), kWhite);
    EXPECT_NE(at(image, x + 3, y + 3), kWhite);
    // The open A string: a square at the same height.
    const int ax = L + 41;
    EXPECT_EQ(at(image, ax, y), kWhite);
    EXPECT_EQ(at(image, ax + 2, y + 2), kWhite);
    EXPECT_EQ(at(image, ax + 1, y + 1), kBlack);
}

TEST_F(ThumbnailTest, FretLabelFollowsTheChordsOwnOctaveShift) {
    chord->voicing.positions[0] = fingering({3, 5, 5, 4, 3, 3});
    chord->octaveShift = 1;
    EXPECT_EQ(thumbnailFretLabel(*chord), 15);
    chord->octaveShift = 0;
    EXPECT_EQ(thumbnailFretLabel(*chord), 3);

    chord->octaveShift = 1;
    settings.viewChordPitch = 0; // nothing else near the label
    settings.viewChordType = 0;
    const QImage image = paint();
    // The label is "15" in the small font at (L + 24, T + 33).
    QImage expected(image.size(), QImage::Format_RGB32);
    expected.fill(kBlack);
    {
        QPainter painter(&expected);
        painter.setPen(QColor(kTeal));
        painter.setFont(sequenceFonts().small);
        drawTextAt(painter, L + 24, T + 33, QStringLiteral("15"));
    }
    int teal = 0;
    for (int y = T + 28; y < T + 52; ++y)
        for (int x = L + 18; x < L + 36; ++x) {
            ASSERT_EQ(at(image, x, y), at(expected, x, y)) << x - L << "," << y - T;
            teal += at(image, x, y) == kTeal ? 1 : 0;
        }
    EXPECT_GT(teal, 0);
}

TEST_F(ThumbnailTest, SeparationStyles) {
    settings.separation = 1; // vertical lines, the right one just outside the box
    QImage image = paint();
    EXPECT_EQ(at(image, L, T + 10), kRed);
    EXPECT_EQ(at(image, R, T + 10), kRed);
    EXPECT_EQ(at(image, R, B - 1), kRed);
    EXPECT_EQ(at(image, R, B), kMagenta);
    EXPECT_EQ(at(image, L + 50, B - 1), kBlack); // no bottom edge

    settings.separation = 2; // a bracket one pixel below the box
    image = paint();
    EXPECT_EQ(at(image, L, B - 5), kRed);
    EXPECT_EQ(at(image, L, B - 6), kBlack);
    EXPECT_EQ(at(image, L + 50, B), kRed);
    EXPECT_EQ(at(image, R, B), kRed);
    EXPECT_EQ(at(image, R, B - 4), kRed);
    EXPECT_EQ(at(image, R, B - 5), kMagenta);
    EXPECT_EQ(at(image, R - 1, T + 10), kBlack);

    settings.separation = 0;
    image = paint();
    EXPECT_FALSE(anyPixel(image, kRed, 0, 0, image.width(), image.height()));
}

TEST_F(ThumbnailTest, NamesAndNumber) {
    const QImage image = paint(false, 6);
    EXPECT_TRUE(anyPixel(image, kWhite, L + 20, T, R - 20, T + 17));      // root name
    EXPECT_TRUE(anyPixel(image, kWhite, L + 10, T + 17, R - 10, T + 31)); // type name
    EXPECT_TRUE(anyPixel(image, kBlue, L, T - 12, L + 20, T));            // number 7 above the box
    EXPECT_FALSE(anyPixel(image, kBlue, L + 20, T - 12, R, T));

    settings.viewChordPitch = 0;
    settings.viewChordType = 0;
    settings.viewChordNumber = 0;
    const QImage bare = paint(false, 6);
    EXPECT_FALSE(anyPixel(bare, kWhite, L + 20, T + 1, R - 20, T + 30));
    EXPECT_FALSE(anyPixel(bare, kBlue, 0, 0, bare.width(), bare.height()));
}

// A type name wider than the box shows as its short symbol after the root;
// one that fits, or one without a symbol, as it is.
TEST_F(ThumbnailTest, ATypeNameTooWideForTheBoxShowsItsSymbol) {
    const auto typed = [this](const char *root, const char *type) {
        chord->rootName = QString::fromLatin1(root);
        chord->typeName = QString::fromLatin1(type);
        return paint();
    };
    const struct {
        const char *root;
        const char *type;
        const char *shown;
    } cases[] = {
        {"C", "Minor 7th add 11th (m7 add11)", "m7add11"},
        {"A#\\Bb", "Triad:Major,1st revolution", "(triad)/D"},
        {"F#\\Gb", "7th aug. add #9th (7#9+)", "7#5#9"},
        {"C", "Major", "Major"},
        {"C", "A type nobody knows of, far too wide", "A type nobody knows of, far too wide"},
    };
    for (const auto &c : cases) {
        const QImage expected = typed(c.root, c.shown);
        EXPECT_EQ(typed(c.root, c.type), expected) << c.type;
    }
    // The symbol is not the name cut at the edges.
    EXPECT_NE(typed("C", "Minor 7th add 11th (m7 add11)"), typed("C", "Minor 7th add 11th (m7 add11) "));
}

TEST_F(ThumbnailTest, PositionLineTakesTheLastFontSelected) {
    // Without the small fretboard the line stands in the box.
    settings.viewPosition = 1;
    settings.viewChordNumber = 0;
    settings.viewChordThumbnail = 0;
    const auto positionInk = [this](int pitch, int type) {
        settings.viewChordPitch = pitch;
        settings.viewChordType = type;
        const QImage image = paint();
        return inkHeight(image, kBlue, L + 1, T + 37, R - 1, B + 30);
    };
    const int small = positionInk(0, 0);
    ASSERT_GT(small, 0);
    // The medium font only when the root name was drawn and the type name not.
    EXPECT_GT(positionInk(1, 0), small);
    EXPECT_EQ(positionInk(1, 1), small);
    EXPECT_EQ(positionInk(0, 1), small);
}

TEST_F(ThumbnailTest, WithTheFretboardThePositionLineStandsAboveTheBoxBesideTheNumber) {
    settings.viewPosition = 1;
    settings.viewChordNumber = 1;
    settings.viewChordThumbnail = 0;
    const int inBoxSmall = inkHeight(paint(false, 6), kBlue, L + 1, T + 37, R - 1, B + 30);
    ASSERT_GT(inBoxSmall, 0);
    settings.viewChordThumbnail = 1;
    for (const int pitch : {0, 1}) {
        SCOPED_TRACE(pitch);
        settings.viewChordPitch = pitch;
        settings.viewChordType = 0; // the medium font is the last selected with a root name
        const QImage image = paint(false, 6);
        // Nothing of it across the names or the fretboard (the number in the
        // medium font reaches a little into the box); it reads in the small
        // font right of the number 7 on the line above the box, short of the
        // next chord's number.
        EXPECT_FALSE(anyPixel(image, kBlue, L + 20, T + 5, R + 1, B + 30));
        EXPECT_EQ(inkHeight(image, kBlue, L + 20, T - 12, R, T + 5), inBoxSmall);
        EXPECT_FALSE(anyPixel(image, kBlue, R - 10, T - 12, R + 1, T + 5));
        EXPECT_TRUE(anyPixel(image, kBlue, L, T - 12, L + 10, T)); // the number keeps its place
        EXPECT_FALSE(anyPixel(image, kBlue, L + 10, T - 12, L + 20, T));
    }
}

} // namespace
