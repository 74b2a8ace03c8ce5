// Pixel probes of the painted chord diagram at the coordinates of the
// diagram's layout.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <ostream>
#include <string>
#include <vector>

#include "chordpanel/chord_diagram.h"
#include "chordpanel/current_chord.h"
#include "qt_test_app.h"
#include "settings/app_state.h"
#include "widgets/pixel_shapes.h"
#include <QApplication>

namespace {

const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kGrid = qRgb(20, 80, 0);
const QRgb kBarre = qRgb(40, 190, 10);
const QRgb kDot = qRgb(140, 240, 10);
const QRgb kRoot = qRgb(50, 90, 0);
const QRgb kRed = qRgb(200, 20, 0);

QImage paint(const ChordDiagramInput &input) {
    testApp();
    QImage image(kChordDiagramSize, QImage::Format_RGB32);
    image.fill(Qt::magenta); // whatever the diagram leaves unpainted shows
    QPainter painter(&image);
    paintChordDiagram(painter, input);
    return image;
}

QRgb at(const QImage &image, int x, int y) {
    return image.pixel(x, y) | 0xFF000000u;
}

// What the diagram shows on string i in box row r (0 = above the grid):
// '.' nothing, 'o' a box, 'R' a root box, 'x' a cross.
char cellAt(const QImage &image, int i, int r) {
    const int s = 15 * i;
    const int top = 16 + 18 * r;
    const QRgb outline = at(image, 23 + s, top);
    const QRgb inside = at(image, 24 + s, top + 1);
    if (outline == kGrid && inside == kDot)
        return 'o';
    if (outline == kGrid && inside == kRoot)
        return 'R';
    if (r == 0 && inside == kGrid && at(image, 32 + s, 17) == kGrid && at(image, 28 + s, 21) == kGrid &&
        at(image, 26 + s, 17) == kBlack && at(image, 28 + s, 16) == kBlack)
        return 'x';
    if (outline == kBlack && inside == kBlack)
        return '.';
    return '?';
}

// Row by row, top to bottom: 7 strings of 6 characters, low E first.
std::vector<std::string> cells(const QImage &image) {
    std::vector<std::string> rows;
    for (int r = 0; r <= 6; ++r) {
        std::string row;
        for (int i = 0; i < 6; ++i)
            row += cellAt(image, i, r);
        rows.push_back(row);
    }
    return rows;
}

// The fret number area of row r painted on its own: the expected text in
// the expected colour at (4, 16 + 18 r).
bool fretNumberIs(const QImage &image, int r, int number, QRgb colour) {
    QImage expected(kChordDiagramSize, QImage::Format_RGB32);
    expected.fill(Qt::black);
    {
        QPainter painter(&expected);
        painter.setFont(chordDiagramStyle().labelFont);
        painter.setPen(QColor(colour));
        drawTextAt(painter, 4, 16 + 18 * r, QString::number(number));
    }
    const QRect area(0, 16 + 18 * r, 23, 14);
    return image.copy(area) == expected.copy(area);
}

std::vector<int> fretNumbersOf(const QImage &image, int from, QRgb lastColour, int redFrom) {
    std::vector<int> mismatches;
    for (int r = 1; r <= 6; ++r) {
        const int n = from + r - 1;
        if (!fretNumberIs(image, r, n, n >= redFrom ? lastColour : kGrid))
            mismatches.push_back(r);
    }
    return mismatches;
}

ChordPosition fingering(std::array<int, 6> frets, std::array<int, 6> fingers, int moveable = 1) {
    ChordPosition p{};
    for (std::size_t i = 0; i < 6; ++i) {
        p.frets[i] = static_cast<uint8_t>(frets[i]);
        p.fingers[i] = static_cast<uint8_t>(fingers[i]);
    }
    p.valid = 1;
    p.moveable = moveable;
    return p;
}

const ChordPosition kCMajor1 = fingering({8, 10, 10, 9, 8, 8}, {1, 3, 4, 2, 1, 1});
const ChordPosition kCMajor2 = fingering({202, 3, 5, 5, 5, 3}, {200, 1, 2, 3, 4, 1});
const ChordPosition kOpenE = fingering({0, 2, 2, 1, 0, 0}, {1, 3, 4, 2, 1, 1});
const ChordPosition kFixedE = fingering({0, 7, 9, 9, 9, 7}, {200, 1, 2, 3, 4, 1}, 0);

struct DiagramCase {
    const char *name;
    ChordPosition position;
    int octaveShift;
    int lowestShown;
    std::vector<std::string> cells;
};

void PrintTo(const DiagramCase &c, std::ostream *os) {
    *os << c.name;
}

class DiagramCells : public ::testing::TestWithParam<DiagramCase> {};

TEST_P(DiagramCells, BoxesCrossesAndFretNumbersSitInTheirRows) {
    const DiagramCase &c = GetParam();
    ChordDiagramInput input;
    input.position = c.position;
    input.octaveShift = c.octaveShift;
    const QImage image = paint(input);
    EXPECT_EQ(cells(image), c.cells);
    EXPECT_EQ(fretNumbersOf(image, c.lowestShown, kRed, 25), std::vector<int>{});
}

INSTANTIATE_TEST_SUITE_P(
    Chords, DiagramCells,
    ::testing::Values(
        DiagramCase{"CMajorPosition1",
                    kCMajor1,
                    0,
                    8,
                    {"......", "o...oo", "...o..", ".oo...", "......", "......", "......"}},
        // The octave shift changes the numbers only: 20 to 25, the last red.
        DiagramCase{"CMajorOctaveUp",
                    kCMajor1,
                    1,
                    20,
                    {"......", "o...oo", "...o..", ".oo...", "......", "......", "......"}},
        DiagramCase{
            "OpenE", kOpenE, 0, 1, {"o...oo", "...o..", ".oo...", "......", "......", "......", "......"}},
        DiagramCase{
            "FixedE", kFixedE, 0, 7, {"o.....", ".o...o", "......", "..ooo.", "......", "......", "......"}},
        DiagramCase{"MutedLowE",
                    kCMajor2,
                    0,
                    3,
                    {"x.....", ".o...o", "......", "..ooo.", "......", "......", "......"}},
        // No valid fingering: every string open, numbers 1 to 6.
        DiagramCase{"Empty",
                    ChordPosition{},
                    0,
                    1,
                    {"oooooo", "......", "......", "......", "......", "......", "......"}}),
    [](const ::testing::TestParamInfo<DiagramCase> &info) { return std::string(info.param.name); });

TEST(ChordDiagram, GridLinesLeaveOutTheirEndPoints) {
    const QImage image = paint({});
    for (int i = 0; i < 6; ++i) {
        const int x = 28 + 15 * i;
        EXPECT_EQ(at(image, x, 60), kGrid) << "string " << i;
        EXPECT_EQ(at(image, x, 141), kGrid) << "string " << i;
        EXPECT_EQ(at(image, x, 142), kBlack) << "string " << i;
    }
    for (int k = 0; k <= 6; ++k) {
        const int y = 30 + 18 * k;
        EXPECT_EQ(at(image, 28, y), kGrid) << "fret " << k;
        EXPECT_EQ(at(image, 103, y), kGrid) << "fret " << k;
        EXPECT_EQ(at(image, 104, y), kBlack) << "fret " << k;
        EXPECT_EQ(at(image, 60, y + 1), kBlack) << "fret " << k;
    }
    // Painted whole, on black.
    EXPECT_EQ(at(image, 0, 0), kBlack);
    EXPECT_EQ(at(image, 115, 152), kBlack);
}

// Under a capo the diagram says so beneath the grid, clear of the grid's
// last line and within the diagram; without one the band stays black.
TEST(ChordDiagram, ACapoIsNamedUnderTheGrid) {
    auto inkUnderTheGrid = [](const QImage &image, int &left, int &right) {
        int count = 0;
        left = 1000;
        right = -1;
        for (int y = 142; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (at(image, x, y) == kGrid) {
                    ++count;
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        return count;
    };
    int left = 0, right = 0;
    EXPECT_EQ(inkUnderTheGrid(paint({}), left, right), 0);
    for (const bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored);
        ChordDiagramInput input;
        input.capo = 3;
        input.mirrored = mirrored;
        const QImage image = paint(input);
        EXPECT_GT(inkUnderTheGrid(image, left, right), 10);
        EXPECT_GE(left, 20);
        EXPECT_LT(right, 112);
        for (int i = 0; i < 6; ++i) {
            const int x = mirrored ? 115 - (28 + 15 * i) : 28 + 15 * i;
            EXPECT_EQ(at(image, x, 141), kGrid) << "the strings end where they did";
        }
    }
    // The frets still count from the capo: the first row is fret 1.
    ChordDiagramInput withCapo;
    withCapo.capo = 5;
    withCapo.position.valid = 1;
    const QImage a = paint(withCapo);
    const QImage b = paint(ChordDiagramInput{withCapo.position});
    for (int y = 30; y < 142; ++y) {
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(at(a, x, y), at(b, x, y)) << "fret numbers at " << x << "," << y;
    }
}

TEST(ChordDiagram, StringNamesSitCentredOnTheirStringsAboveTheGrid) {
    for (const bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored);
        ChordDiagramInput input;
        input.mirrored = mirrored;
        const QImage image = paint(input);
        // The letters' ink, column by column, above the open-string boxes.
        std::vector<int> columns;
        int top = 1000;
        int bottom = -1;
        for (int x = 0; x < image.width(); ++x) {
            bool ink = false;
            for (int y = 0; y < 16; ++y) {
                if (at(image, x, y) == kGrid) {
                    ink = true;
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
            if (ink)
                columns.push_back(x);
        }
        // Runs of inked columns are the six letters.
        std::vector<std::pair<int, int>> letters;
        for (int x : columns) {
            if (letters.empty() || x > letters.back().second + 1)
                letters.push_back({x, x});
            else
                letters.back().second = x;
        }
        ASSERT_EQ(letters.size(), 6u);
        for (int i = 0; i < 6; ++i) {
            const int string = mirrored ? 115 - (28 + 15 * i) : 28 + 15 * i;
            const auto [first, last] = letters[static_cast<std::size_t>(mirrored ? 5 - i : i)];
            EXPECT_LE(std::abs(first + last - 2 * string), 1) << "letter " << i << ": " << first << ".." << last;
        }
        EXPECT_GE(top, 2);
        EXPECT_LT(bottom, 16); // clear of the open-string boxes
    }
}

TEST(ChordDiagram, FingerNumbersFollowTheSettingButOpenStringsAlwaysSayZero) {
    auto blackInside = [](const QImage &image, int i, int r) {
        const int s = 15 * i;
        int count = 0;
        for (int y = 18 + 18 * r; y < 26 + 18 * r; ++y)
            for (int x = 24 + s; x < 33 + s; ++x)
                count += at(image, x, y) == kBlack ? 1 : 0;
        return count;
    };
    ChordDiagramInput input;
    input.position = kFixedE;
    const QImage shown = paint(input);
    EXPECT_GT(blackInside(shown, 0, 0), 0); // "0"
    EXPECT_GT(blackInside(shown, 1, 1), 0); // finger 1
    EXPECT_GT(blackInside(shown, 3, 3), 0); // finger 3

    input.showFingering = 0;
    const QImage hidden = paint(input);
    EXPECT_GT(blackInside(hidden, 0, 0), 0);
    EXPECT_EQ(blackInside(hidden, 1, 1), 0);
    EXPECT_EQ(blackInside(hidden, 3, 3), 0);
    // Finger 1 and finger 4 are different pictures.
    EXPECT_NE(shown.copy(24 + 15, 36, 9, 8), shown.copy(24 + 60, 72, 9, 8));
}

struct BarreBox {
    int left = 1000, right = -1, top = 1000, bottom = -1, count = 0;
};

BarreBox barrePixels(const QImage &image) {
    BarreBox box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (at(image, x, y) != kBarre)
                continue;
            ++box.count;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

TEST(ChordDiagram, BarreArcSpansTheBarreOverItsRow) {
    ChordDiagramInput input;
    input.position = kCMajor1;
    EXPECT_EQ(barrePixels(paint(input)).count, 0); // off by default

    input.showBarre = 1;
    const QImage image = paint(input);
    const BarreBox box = barrePixels(image);
    // The upper halves of the ellipses in (28, 28)-(103, 38) and
    // (28, 29)-(103, 37), between the row's top line and its boxes.
    EXPECT_EQ(box.left, 28);
    EXPECT_EQ(box.right, 102);
    EXPECT_EQ(box.top, 28);
    EXPECT_LE(box.bottom, 33);
    EXPECT_EQ(at(image, 65, 28), kBarre);
    EXPECT_EQ(at(image, 65, 29), kBarre); // the flatter arc thickens it
    // The boxes stay as they were.
    EXPECT_EQ(cellAt(image, 0, 1), 'o');
    EXPECT_EQ(cellAt(image, 5, 1), 'o');

    // C major position 2: the barre from the A string over fret 3, row 1.
    input.position = kCMajor2;
    const BarreBox second = barrePixels(paint(input));
    EXPECT_EQ(second.left, 43);
    EXPECT_GE(second.right, 101);
    EXPECT_LE(second.right, 102);
    EXPECT_EQ(second.top, 28);
}

TEST(ChordDiagram, RootBoxesOfCMajorPosition2AreTheTwoCs) {
    testApp();
    AppState state(QStringLiteral("/tmp"));
    CurrentChordModel model(state);
    model.selectionChanged(0, CurrentChordModel::typeEntries().indexOf(QStringLiteral("Major")));
    model.selectPosition(1);
    state.chordPanel.chordMarkRootNote = 1;
    model.settingsChanged();
    const QImage image = paint(model.diagramInput());
    EXPECT_EQ(cells(image), (std::vector<std::string>{"x.....", ".R...o", "......", "..oRo.", "......",
                                                      "......", "......"}));

    // Open roots are marked too: open E's low and high E strings.
    model.selectionChanged(4, CurrentChordModel::typeEntries().indexOf(QStringLiteral("Major")));
    model.selectPosition(0);
    EXPECT_EQ(cells(paint(model.diagramInput()))[0], "R...oR");
}

} // namespace

namespace {

// True when the ink of one colour in an area is a half-size picture
// enlarged: every pixel of it fills its whole aligned 2 x 2 block.
bool madeOfDoubledPixels(const QImage &image, const QRect &area, QRgb colour) {
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            if (at(image, x, y) != colour)
                continue;
            ++ink;
            const int bx = x & ~1, by = y & ~1;
            for (const QPoint p : {QPoint(bx, by), QPoint(bx + 1, by), QPoint(bx, by + 1), QPoint(bx + 1, by + 1)})
                if (at(image, p.x(), p.y()) != colour)
                    return false;
        }
    EXPECT_GT(ink, 0) << "no ink to look at";
    return true;
}

} // namespace

// A zoomed diagram is drawn at the device's resolution: its arc has detail
// the plain one lacks, in the left-handed view too.
TEST(ChordDiagram, ZoomedItIsDrawnAtTheDevicesResolutionNotEnlarged) {
    for (const bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored);
        testApp();
        ChordDiagramInput input;
        input.position = kCMajor1;
        input.showBarre = 1;
        input.mirrored = mirrored;
        QImage image(kChordDiagramSize * 2, QImage::Format_RGB32);
        image.setDevicePixelRatio(2);
        image.fill(Qt::black);
        {
            QPainter painter(&image);
            paintChordDiagram(painter, input);
        }
        // The barre arc (in the left-handed view drawn apart and flipped).
        EXPECT_FALSE(madeOfDoubledPixels(image, QRect(0, 0, 232, 80), kBarre));
        // Where the plain diagram has a fret line, the zoomed one has it twice as far in.
        EXPECT_EQ(at(image, 2 * 65, 2 * 48), kGrid);
    }
}
