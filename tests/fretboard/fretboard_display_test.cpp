#include "fretboard/fretboard_display.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QGuiApplication>
#include <QRegion>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "qt_test_app.h"
#include "widgets/palette.h"
#include "zv_scale.h"

namespace {

const QColor kBlack(0, 0, 0);
const QColor kDarkGreen(0, 100, 0);
const QColor kLightGreen(80, 200, 0);

const auto &kQtApp = testAppEnvironment<QGuiApplication>();

class FretboardDisplayTest : public ::testing::Test {
protected:
    QImage paint(const FretboardInput &in) {
        QImage image(in.size, QImage::Format_RGB32);
        image.fill(QColor(1, 2, 3)); // not a palette colour: shows what the board leaves unpainted
        QPainter p(&image);
        paintFretboard(p, in);
        return image;
    }

    // The board in the normal state, filled for the chord or scale.
    FretboardInput normal(const FretFillInput &fill) {
        FretboardInput in;
        in.mode = fill.mode;
        fillFretboard(fill, in.notes, in.roots);
        in.chord = fill.block.positions[fill.position];
        in.octaveShift = fill.octaveShift;
        return in;
    }

    static FretFillInput cMajor(int mode, bool octaveShift = false) {
        FretFillInput f;
        f.mode = mode;
        f.root = 0;
        GetChord(0, "Major", &f.block);
        f.position = 0; // 8 10 10 9 8 8
        f.octaveShift = octaveShift;
        GetScale(f.scaleMask.data(), "Ionic (Major)");
        return f;
    }

    // The centre of a cell's fill, inside its outline.
    static QPoint fillPoint(int string, int fret) { return fretCellRect(string, fret).center(); }
    static QPoint outlinePoint(int string, int fret) { return fretCellRect(string, fret).topLeft(); }
};

} // namespace

TEST_F(FretboardDisplayTest, CellRectangles) {
    EXPECT_EQ(fretCellRect(0, 0), QRect(QPoint(23, 80), QPoint(33, 89)));
    EXPECT_EQ(fretCellRect(5, 24), QRect(QPoint(503, 5), QPoint(513, 14)));
}

TEST_F(FretboardDisplayTest, DefaultColoursLinesAndCells) {
    const QImage image = paint(normal(cMajor(kModeCurrentChord)));
    // Black background everywhere the board does not draw.
    EXPECT_EQ(image.pixelColor(0, 0), kBlack);
    EXPECT_EQ(image.pixelColor(539, 96), kBlack);
    EXPECT_EQ(image.pixelColor(28, 84), kBlack); // an unlit cell
    // Fret lines x = 38..518 from y 10 to 85, the end point left out.
    for (int x : {38, 58, 278, 518}) {
        EXPECT_EQ(image.pixelColor(x, 10), kDarkGreen) << x;
        EXPECT_EQ(image.pixelColor(x, 47), kDarkGreen) << x;
        EXPECT_EQ(image.pixelColor(x, 85), kDarkGreen) << x;
        EXPECT_EQ(image.pixelColor(x, 86), kBlack) << x;
        EXPECT_EQ(image.pixelColor(x, 9), kBlack) << x;
    }
    EXPECT_EQ(image.pixelColor(37, 47), kBlack);
    EXPECT_EQ(image.pixelColor(538, 47), kBlack);
    // String lines y = 10..85 from x 38 to 518.
    for (int y : {10, 25, 40, 55, 70, 85}) {
        EXPECT_EQ(image.pixelColor(38, y), kDarkGreen) << y;
        EXPECT_EQ(image.pixelColor(100, y), kDarkGreen) << y;
        EXPECT_EQ(image.pixelColor(518, y), kDarkGreen) << y;
        EXPECT_EQ(image.pixelColor(519, y), kBlack) << y;
        EXPECT_EQ(image.pixelColor(37, y), kBlack) << y;
    }
    EXPECT_EQ(image.pixelColor(100, 11), kBlack);

    // C major position 1: the roots (low E 8, D 10, high E 8) light green,
    // the others dark green, every cell outlined dark green.
    EXPECT_EQ(image.pixelColor(fillPoint(0, 8)), kLightGreen);
    EXPECT_EQ(image.pixelColor(fillPoint(2, 10)), kLightGreen);
    EXPECT_EQ(image.pixelColor(fillPoint(5, 8)), kLightGreen);
    EXPECT_EQ(image.pixelColor(outlinePoint(0, 8)), kDarkGreen);
    EXPECT_EQ(image.pixelColor(fretCellRect(0, 8).bottomRight()), kDarkGreen);
    EXPECT_EQ(image.pixelColor(fretCellRect(0, 8).bottomRight() + QPoint(1, 1)), kBlack);
    EXPECT_EQ(image.pixelColor(fillPoint(1, 10)), kDarkGreen);
    EXPECT_EQ(image.pixelColor(fillPoint(3, 9)), kDarkGreen);
    EXPECT_EQ(image.pixelColor(fillPoint(1, 9)), kBlack);
}

TEST_F(FretboardDisplayTest, ColoursComeFromTheSettings) {
    FretboardInput in = normal(cMajor(kModeCurrentChord));
    FretboardSettings s;
    s.fretboardColour = 7;
    s.checkedNotesColour = 4;
    s.markedNotesColour = 2;
    s.fretboardBackgroundColour = 1;
    applyFretboardSettings(in, s);
    const QImage image = paint(in);
    EXPECT_EQ(image.pixelColor(0, 0), paletteColour(1));
    EXPECT_EQ(image.pixelColor(38, 47), paletteColour(7));
    EXPECT_EQ(image.pixelColor(fillPoint(1, 10)), paletteColour(4));
    EXPECT_EQ(image.pixelColor(fillPoint(0, 8)), paletteColour(2));
    EXPECT_EQ(image.pixelColor(outlinePoint(0, 8)), paletteColour(7));
    EXPECT_EQ(image.pixelColor(outlinePoint(1, 10)), paletteColour(7));

    // Without root marks every lit cell has the normal fill.
    s.markRootNote = 0;
    applyFretboardSettings(in, s);
    EXPECT_EQ(paint(in).pixelColor(fillPoint(0, 8)), paletteColour(4));
}

TEST_F(FretboardDisplayTest, ChordOverScaleMarksTheChordsFrets) {
    FretboardInput in = normal(cMajor(kModeAllScales));
    in.colours.checkedNotes = 4; // tell normal and marked cells apart from the lines
    QImage image = paint(in);
    // A string fret 10 (G) and 12 (A) are both in the scale; only 10 is the chord's.
    EXPECT_EQ(image.pixelColor(fillPoint(1, 10)), kLightGreen);
    EXPECT_EQ(image.pixelColor(fillPoint(1, 12)), paletteColour(4));
    EXPECT_EQ(image.pixelColor(fillPoint(1, 22)), paletteColour(4));
    // C is the key: a root cell.
    EXPECT_EQ(image.pixelColor(fillPoint(1, 3)), kLightGreen);
    // C# is not in the scale.
    EXPECT_EQ(image.pixelColor(fillPoint(1, 4)), kBlack);

    // The octave shift moves the marks 12 frets up.
    in = normal(cMajor(kModeAllScales, true));
    in.colours.checkedNotes = 4;
    image = paint(in);
    EXPECT_EQ(image.pixelColor(fillPoint(1, 10)), paletteColour(4));
    EXPECT_EQ(image.pixelColor(fillPoint(1, 22)), kLightGreen);

    // Switched off, and outside the scale modes, nothing is marked.
    in = normal(cMajor(kModeAllScales));
    in.colours.checkedNotes = 4;
    in.markChordOverScale = false;
    EXPECT_EQ(paint(in).pixelColor(fillPoint(1, 10)), paletteColour(4));
    in = normal(cMajor(kModeAllNotes));
    in.colours.checkedNotes = 4;
    EXPECT_EQ(paint(in).pixelColor(fillPoint(1, 10)), paletteColour(4));
}

TEST_F(FretboardDisplayTest, ChordNotesOutsideTheScaleAreNotShown) {
    FretFillInput f = cMajor(kModeAllScales);
    GetChord(1, "Major", &f.block); // C# major over C major
    const QImage image = paint(normal(f));
    const ChordPosition &p = f.block.positions[0];
    for (int s = 0; s < 6; ++s) {
        if (p.frets[s] < 25 && fretNote(s, p.frets[s]) == 1) {
            EXPECT_EQ(image.pixelColor(fillPoint(s, p.frets[s])), kBlack) << s;
        }
    }
}

TEST_F(FretboardDisplayTest, FreeConfigurationShowsCheckedCellsOnly) {
    FretboardInput in;
    in.freeMode = true;
    in.colours.checkedNotes = 4;
    // The note layer does not count in free configuration mode.
    in.notes[0][0] = 1;
    in.checked[3][5] = 1;
    in.checked[2][7] = 1;
    in.marked[2][7] = 1;
    in.marked[4][4] = 1; // marked but not checked
    QImage image = paint(in);
    EXPECT_EQ(image.pixelColor(fillPoint(0, 0)), kBlack);
    EXPECT_EQ(image.pixelColor(fillPoint(3, 5)), paletteColour(4));
    EXPECT_EQ(image.pixelColor(fillPoint(2, 7)), kLightGreen);
    EXPECT_EQ(image.pixelColor(fillPoint(4, 4)), kBlack);

    // A marked cell that is unchecked disappears; checked again it is marked.
    in.checked[2][7] = 0;
    EXPECT_EQ(paint(in).pixelColor(fillPoint(2, 7)), kBlack);
    in.checked[2][7] = 1;
    EXPECT_EQ(paint(in).pixelColor(fillPoint(2, 7)), kLightGreen);
}

TEST_F(FretboardDisplayTest, BackgroundImageIsStretchedUnderTheBoard) {
    QImage picture(4, 2, QImage::Format_RGB32);
    picture.fill(QColor(10, 20, 30));
    picture.setPixelColor(3, 1, QColor(200, 150, 100));
    FretboardInput in = normal(cMajor(kModeCurrentChord));
    in.background = picture;
    in.showBackgroundImage = true;
    QImage image = paint(in);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(10, 20, 30));
    EXPECT_EQ(image.pixelColor(539, 96), QColor(200, 150, 100)); // the corner pixel, stretched
    EXPECT_EQ(image.pixelColor(410, 60), QColor(200, 150, 100));
    EXPECT_EQ(image.pixelColor(38, 47), kDarkGreen);           // lines over the image
    EXPECT_EQ(image.pixelColor(fillPoint(0, 8)), kLightGreen); // and cells

    in.showBackgroundImage = false;
    EXPECT_EQ(paint(in).pixelColor(0, 0), kBlack);
    // Shown but nothing loaded: the background colour.
    in.showBackgroundImage = true;
    in.background = QImage();
    EXPECT_EQ(paint(in).pixelColor(0, 0), kBlack);
}

TEST_F(FretboardDisplayTest, StringNamesLeftOfTheNut) {
    FretboardInput in = normal(cMajor(kModeCurrentChord));
    in.colours.stringNames = 4;
    auto namePixels = [](const QImage &image, int top) {
        int n = 0;
        for (int y = top; y < top + 10; ++y) {
            for (int x = 4; x < 16; ++x) {
                n += image.pixelColor(x, y) == paletteColour(4) ? 1 : 0;
            }
        }
        return n;
    };
    QImage image = paint(in);
    EXPECT_EQ(namePixels(image, 5), 0);
    in.showStringNames = true;
    image = paint(in);
    for (int top : {80, 65, 50, 35, 20, 5}) {
        EXPECT_GT(namePixels(image, top), 3) << top;
    }
    // Nothing right of the nut's cells is written.
    EXPECT_EQ(image.pixelColor(100, 84), kBlack);
}

namespace {

// The boards the marker switch must leave alone when off: the chord, a
// scale with the chord over it, both mirrored, and a free configuration.
std::vector<std::pair<const char *, FretboardInput>> boardsWithoutText() {
    std::vector<std::pair<const char *, FretboardInput>> boards;
    const auto filled = [](int mode) {
        FretFillInput f;
        f.mode = mode;
        f.root = 0;
        GetChord(0, "Major", &f.block);
        f.position = 0;
        GetScale(f.scaleMask.data(), "Ionic (Major)");
        FretboardInput in;
        in.mode = mode;
        fillFretboard(f, in.notes, in.roots);
        in.chord = f.block.positions[0];
        return in;
    };
    boards.push_back({"chord", filled(kModeCurrentChord)});
    boards.push_back({"scale", filled(kModeAllScales)});
    FretboardInput mirrored = filled(kModeAllScales);
    mirrored.mirrored = true;
    boards.push_back({"scale mirrored", mirrored});
    FretboardInput free;
    free.freeMode = true;
    for (int f = 0; f < kFretboardFrets; f += 3) {
        free.checked[f % 6][f] = 1;
        free.marked[f % 6][f] = f % 2;
    }
    free.colours = {6, 4, 2, 7, 1};
    boards.push_back({"free", free});
    return boards;
}

QByteArray digest(const QImage &image) {
    return QCryptographicHash::hash(QByteArrayView(image.constBits(), image.sizeInBytes()),
                                    QCryptographicHash::Sha1)
        .toHex();
}

} // namespace

TEST_F(FretboardDisplayTest, WithMarkersOffTheBoardIsDrawnExactlyAsBefore) {
    // Digests of these boards as drawn before the markers existed.
    const std::map<std::string, QByteArray> before = {
        {"chord", "6e39b5d941465ef10e2fcb1d94cc7ff62aabd449"},
        {"scale", "1e9aa24bd8f3cf2f5c08d9bf96d3e76075a4aabb"},
        {"scale mirrored", "f5b130e2737d7d9055425f50b52e68fc9e9c7abd"},
        {"free", "651280123d104b5d1a24eb0634a7d4d5074b0524"},
    };
    for (auto [name, in] : boardsWithoutText()) {
        SCOPED_TRACE(name);
        in.fretMarkers = false;
        EXPECT_EQ(digest(paint(in)), before.at(name));
    }
}

// The ink of one colour in a rectangle of the board, as a set of points
// relative to the rectangle's left edge.
std::vector<QPoint> inkIn(const QImage &image, const QRect &area, const QColor &colour) {
    std::vector<QPoint> ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) == colour)
                ink.push_back(QPoint(x - area.left(), y));
    return ink;
}

// At 150 % and 200 % the numbers keep all their ink inside the board: a
// board taller than the widget shows none below its last row.
TEST_F(FretboardDisplayTest, FretNumbersAreWholeAtEveryZoom) {
    for (const qreal ratio : {1.0, 1.25, 1.5, 2.0}) {
        SCOPED_TRACE(ratio);
        FretboardInput in = normal(cMajor(kModeAllScales));
        in.colours.fretboard = 6;
        in.fretMarkers = true;
        const QColor grid = paletteColour(6);
        const auto numberInk = [&](int logicalHeight) {
            QImage image(QSize(540 * ratio, logicalHeight * ratio), QImage::Format_RGB32);
            image.setDevicePixelRatio(ratio);
            image.fill(QColor(1, 2, 3));
            QPainter p(&image);
            paintFretboard(p, in);
            p.end();
            int ink = 0;
            for (int y = static_cast<int>(kFretNumberTop * ratio); y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    ink += image.pixelColor(x, y) == grid ? 1 : 0;
            return ink;
        };
        const int inBoard = numberInk(97);
        EXPECT_GT(inBoard, 0);
        EXPECT_EQ(inBoard, numberInk(120)) << "part of a number falls below the board";
    }
}

TEST_F(FretboardDisplayTest, MarkersAreNumbersUnderTheNeckAndDotsInTheGridColour) {
    for (const bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored);
        FretboardInput in = normal(cMajor(kModeAllScales));
        in.colours.fretboard = 6; // the grid colour, whatever it is
        in.mirrored = mirrored;
        FretboardInput off = in;
        in.fretMarkers = true;
        const QImage with = paint(in);
        const QImage without = paint(off);
        const QColor grid = paletteColour(6);
        const auto column = [mirrored](int fret) {
            return mirrored ? 539 - fretMarkerColumn(fret) : fretMarkerColumn(fret);
        };

        QRegion markers;
        for (int fret = 0; fret < kFretboardFrets; ++fret) {
            SCOPED_TRACE(fret);
            const bool marked = std::find(kFretMarkerFrets.begin(), kFretMarkerFrets.end(), fret) !=
                                kFretMarkerFrets.end();
            const std::vector<int> rows = !marked                ? std::vector<int>{}
                                          : isDoubleDotFret(fret) ? std::vector<int>{32, 62}
                                                                  : std::vector<int>{47};
            for (int y : {32, 47, 62}) {
                const bool dot = std::find(rows.begin(), rows.end(), y) != rows.end();
                EXPECT_EQ(with.pixelColor(column(fret), y) == grid, dot) << "dot row " << y;
                if (dot) {
                    // Round: full across the middle, corners left out, the same both sides.
                    EXPECT_EQ(with.pixelColor(column(fret) - 2, y), grid);
                    EXPECT_EQ(with.pixelColor(column(fret) + 2, y), grid);
                    EXPECT_EQ(with.pixelColor(column(fret), y - 2), grid);
                    EXPECT_EQ(with.pixelColor(column(fret), y + 2), grid);
                    EXPECT_NE(with.pixelColor(column(fret) - 2, y - 2), grid);
                    EXPECT_NE(with.pixelColor(column(fret) + 2, y + 2), grid);
                    markers += QRect(column(fret) - 2, y - 2, 5, 5);
                }
            }
            // The number: what it adds lies under the lowest cells, centred on the fret.
            const QRect band(column(fret) - 9, 80, 19, 17);
            std::vector<QPoint> ink;
            for (const QPoint &p : inkIn(with, band, grid))
                if (without.pixelColor(p + QPoint(band.left(), 0)) != grid)
                    ink.push_back(p);
            if (!marked) {
                EXPECT_TRUE(ink.empty());
                continue;
            }
            ASSERT_FALSE(ink.empty());
            int left = 100, right = -1, top = 100;
            for (const QPoint &p : ink) {
                left = std::min(left, p.x());
                right = std::max(right, p.x());
                top = std::min(top, p.y());
            }
            EXPECT_GE(top, kFretNumberTop);
            // Within a pixel: hinted glyphs do not always fall as their outlines say.
            EXPECT_LE(std::abs(band.left() + left + band.left() + right - 2 * column(fret)), 2)
                << left << ".." << right;
            markers += band;
        }
        // The plain and mirrored numbers carry the same ink: they still read.
        if (mirrored) {
            FretboardInput plain = in;
            plain.mirrored = false;
            const QImage p = paint(plain);
            for (int fret : kFretMarkerFrets) {
                const QRect band(fretMarkerColumn(fret) - 9, kFretNumberTop, 19, 97 - kFretNumberTop);
                const QRect mirroredBand(539 - fretMarkerColumn(fret) - 9, kFretNumberTop, 19, 97 - kFretNumberTop);
                std::vector<QPoint> a = inkIn(p, band, grid), b = inkIn(with, mirroredBand, grid);
                // Compare the shapes, each from its own left edge.
                const auto normalise = [](std::vector<QPoint> &v) {
                    int l = 100;
                    for (const QPoint &q : v)
                        l = std::min(l, q.x());
                    for (QPoint &q : v)
                        q.rx() -= l;
                };
                normalise(a);
                normalise(b);
                EXPECT_EQ(a, b) << "fret " << fret;
            }
        }
        // Nothing else changes: the lines and every cell are drawn over the markers as before.
        for (int y = 0; y < with.height(); ++y) {
            for (int x = 0; x < with.width(); ++x) {
                if (!markers.contains(QPoint(x, y))) {
                    ASSERT_EQ(with.pixel(x, y), without.pixel(x, y)) << x << "," << y;
                }
            }
        }
    }
}

// The board is the whole neck: the capo's bar sits on its fret and that
// fret's number stands under the neck in the bar's colour, with the fret
// markers on or off.
TEST_F(FretboardDisplayTest, TheCapoSaysItsFretUnderTheNeck) {
    for (const bool markers : {false, true}) {
        SCOPED_TRACE(markers);
        for (const int capo : {2, 5}) {
            SCOPED_TRACE(capo);
            FretboardInput in = normal(cMajor(kModeAllScales));
            in.colours.stringNames = 4;
            in.colours.fretboard = 6;
            in.fretMarkers = markers;
            FretboardInput none = in;
            in.capo = capo;
            const QImage with = paint(in);
            const QImage without = paint(none);
            const QColor capoColour = paletteColour(4);
            const QRect band(fretMarkerColumn(capo) - 9, kFretNumberTop, 19, 97 - kFretNumberTop);
            EXPECT_FALSE(inkIn(with, band, capoColour).empty()) << "the capo's number";
            EXPECT_TRUE(inkIn(without, band, capoColour).empty());
            // Away from the capo the numbers are as they were.
            const QRect elsewhere(fretMarkerColumn(12) - 9, kFretNumberTop, 19, 97 - kFretNumberTop);
            EXPECT_EQ(inkIn(with, elsewhere, paletteColour(6)), inkIn(without, elsewhere, paletteColour(6)));
        }
    }
}

// C major position 1 (8 10 10 9 8 8): C E G C E G. The degrees from the
// chord's root, from its formula; in a scale mode from the scale's tonic.
TEST_F(FretboardDisplayTest, DegreesLabelTheLitCellsInWiderBoxes) {
    const FretFillInput fill = cMajor(kModeCurrentChord);
    const CellLabels chord = degreeLabels(fill, "1 , 3 , 5");
    EXPECT_EQ(chord[0], "1");
    EXPECT_EQ(chord[4], "3");
    EXPECT_EQ(chord[7], "5");
    EXPECT_EQ(chord[10], "b7") << "a note outside the chord takes its scale degree";
    const CellLabels ninth = degreeLabels(fill, "1 , 3 , 5 , 7b , 9");
    EXPECT_EQ(ninth[2], "9");
    FretFillInput scale = cMajor(kModeAllScales);
    scale.key = 9; // A: C is its b3
    EXPECT_EQ(degreeLabels(scale, "1 , 3 , 5")[0], "b3");
    EXPECT_EQ(degreeLabels(scale, "1 , 3 , 5")[9], "1");

    FretboardInput plain = normal(fill);
    FretboardInput labelled = plain;
    labelled.labels = chord;
    const QImage without = paint(plain);
    const QImage with = paint(labelled);
    // The root cell on the low E, fret 8: the wider box in the root colour,
    // its label drawn in the background colour inside it.
    const QRect wide = labelledCellRect(0, 8);
    EXPECT_TRUE(wide.contains(fretCellRect(0, 8)));
    EXPECT_EQ(with.pixelColor(wide.left() + 1, wide.top() + 1), kLightGreen);
    EXPECT_EQ(without.pixelColor(wide.left() + 1, wide.top() + 1), kBlack);
    int ink = 0;
    for (int y = wide.top() + 1; y < wide.bottom(); ++y)
        for (int x = wide.left() + 1; x < wide.right(); ++x)
            ink += with.pixelColor(x, y) == kBlack;
    EXPECT_GT(ink, 3) << "the label's ink";
    // Unlit cells stay as they were.
    EXPECT_EQ(with.pixelColor(fillPoint(1, 9)), kBlack);
    // Labels for notes only: no label, the plain box, pixel for pixel.
    labelled.labels = {};
    EXPECT_EQ(paint(labelled), without);
}
