// The left-handed view: the fretboard, the chord diagram and the thumbnails
// drawn mirrored are the plain drawings flipped pixel for pixel, except that
// their texts still read left to right; the mirrored board's pointer lands on
// the cells it shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QRegion>
#include <QTest>
#include <QTimer>

#include <random>

#include "chordpanel/chord_diagram.h"
#include "core/command_dispatcher.h"
#include "data/chord.h"
#include "data/sequence_settings.h"
#include "fret_bar_fixture.h"
#include "fretboard/fret_bar.h"
#include "fretboard/fret_button.h"
#include "fretboard/fretboard_display.h"
#include "qt_test_app.h"
#include "res/ids.h"
#include "sequence/thumbnail.h"
#include "settings/view_flags_store.h"
#include "widgets/palette.h"
#include "zv_scale.h"

namespace {

// Initialised with the file's statics, ahead of the test bodies, because widgets and text painting
// need a QApplication.
const auto &kQtApp = testAppEnvironment<QApplication>();

QRgb at(const QImage &image, int x, int y) {
    return image.pixel(x, y) | 0xFF000000u;
}

// "" when a and b agree outside the masked areas, else how many pixels
// differ and where the first is.
std::string differences(const QImage &a, const QImage &b, const QRegion &masked = {}) {
    // The loops run over the size of a, so b must be at least as large. Rows are scanned from the
    // top, so the point reported is the leftmost difference in the highest row that has one.
    int count = 0;
    QPoint first;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!masked.contains(QPoint(x, y)) && at(a, x, y) != at(b, x, y)) {
                if (count++ == 0)
                    first = QPoint(x, y);
            }
    if (count == 0)
        return {};
    return std::to_string(count) + " pixels differ, the first at (" + std::to_string(first.x()) + ", " +
           std::to_string(first.y()) + ")";
}

// The pixels of one colour in an area, cropped to their bounding box: a
// text's glyphs, compared as they read.
struct Ink {
    QRect box;
    std::vector<bool> bits;
    // Only the size and the pixels count, not the place, so a letter that has moved across the
    // board still equals itself. A flipped letter differs unless its shape is symmetrical.
    bool operator==(const Ink &o) const { return box.size() == o.box.size() && bits == o.bits; }
};

// The first pass grows the box around the matching pixels, the second stores them row by row.
// Without a match the box stays null and the bits empty, and two such results are equal, so a test
// that needs a text there has to check the box as well.
Ink inkIn(const QImage &image, const QRect &area, QRgb colour) {
    Ink ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (at(image, x, y) == colour)
                ink.box |= QRect(x, y, 1, 1);
    for (int y = ink.box.top(); y <= ink.box.bottom() && !ink.box.isNull(); ++y)
        for (int x = ink.box.left(); x <= ink.box.right(); ++x)
            ink.bits.push_back(at(image, x, y) == colour);
    return ink;
}

// Runs of columns holding ink in an area: one per letter of a spaced text.
std::vector<QRect> letters(const QImage &image, const QRect &area, QRgb colour) {
    std::vector<QRect> out;
    for (int x = area.left(); x <= area.right(); ++x) {
        bool inked = false;
        for (int y = area.top(); y <= area.bottom() && !inked; ++y)
            inked = at(image, x, y) == colour;
        // A column that does not follow directly on the last run starts a new one: ink in columns
        // 5, 6, 7 and 10 gives the runs 5..7 and 10..10. Letters whose columns touch would merge
        // into one run.
        if (inked && (out.empty() || out.back().right() != x - 1))
            out.push_back(QRect(x, area.top(), 1, area.height()));
        else if (inked)
            out.back().setRight(x);
    }
    return out;
}

// ---------------------------------------------------------------------------
// The fretboard.

QImage paintBoard(FretboardInput in, bool mirrored) {
    in.mirrored = mirrored;
    QImage image(in.size, QImage::Format_RGB32);
    // A fixed fill gives pixels the board might leave unpainted the same value in both images; a
    // new QImage has undefined contents.
    image.fill(QColor(1, 2, 3));
    QPainter p(&image);
    paintFretboard(p, in);
    return image;
}

// The notes come from the scale while the chord is the first C major position, so one board shows
// both and the flip is tested on the two together.
FretboardInput cMajorOverItsScale() {
    FretFillInput fill;
    fill.mode = kModeAllScales;
    GetChord(0, "Major", &fill.block);
    GetScale(fill.scaleMask.data(), "Ionic (Major)");
    FretboardInput in;
    in.mode = fill.mode;
    fillFretboard(fill, in.notes, in.roots);
    in.chord = fill.block.positions[0];
    return in;
}

// An image no flip maps onto itself, of a size that does not divide the board's.
QImage asymmetricBackground() {
    QImage image(37, 23, QImage::Format_RGB32);
    // The fixed seed gives the same picture on each run. Green and blue grow with x and y, and
    // qRgb keeps the low eight bits, so at x = 36 the green 288 wraps to 32.
    std::mt19937 random(7);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(static_cast<int>(random() % 256), 8 * x, 10 * y));
    return image;
}

TEST(LeftHandedFretboard, IsThePlainBoardFlipped) {
    FretboardInput scale = cMajorOverItsScale();
    FretboardInput free;
    free.freeMode = true;
    // The cells include two opposite corners of the board, open low string and fret 24 of the high
    // one. Cell (1, 3) is both checked and marked, and (4, 7) is marked without being checked.
    free.checked[0][0] = free.checked[1][3] = free.checked[5][24] = free.checked[2][12] = 1;
    free.marked[1][3] = free.marked[4][7] = 1;
    FretboardInput pictured = scale;
    pictured.showBackgroundImage = true;
    pictured.background = asymmetricBackground();
    for (const FretboardInput *in : {&scale, &free, &pictured}) {
        const QImage plain = paintBoard(*in, false);
        const QImage mirrored = paintBoard(*in, true);
        // The mirrored board is flipped back before the comparison, so the differences are
        // reported in the plain board's coordinates.
        EXPECT_EQ(differences(mirrored.mirrored(true, false), plain), "");
        // A picture that is its own mirror image would pass the first check even if the flag did
        // nothing; this one rules that out.
        EXPECT_NE(differences(mirrored, plain), "") << "the board did move";
    }
}

TEST(LeftHandedFretboard, StringNamesSitAtTheNutAndStillRead) {
    FretboardInput in;
    in.showStringNames = true;
    const QImage plain = paintBoard(in, false);
    const QImage mirrored = paintBoard(in, true);
    const QRgb ink = paletteColour(in.colours.stringNames).rgb() | 0xFF000000u;
    QRegion names;
    for (int s = 0; s < 6; ++s) {
        // The low E is string 0 at the bottom: its band starts at y = 80, and string 5's at 80 -
        // 75 = 5.
        const QRect band(0, 80 - 15 * s, 38, 12);
        const Ink left = inkIn(plain, band, ink);
        const Ink right = inkIn(mirrored, QRect(540 - 38, band.top(), 38, band.height()), ink);
        SCOPED_TRACE(s);
        ASSERT_FALSE(left.box.isNull());
        EXPECT_EQ(right, left) << "the letter reads the same way";
        EXPECT_GT(right.box.left(), 519 - 38) << "right of the nut";
        EXPECT_LT(right.box.right(), 540 - 4);
        names += left.box;
        // The mirrored letter's box is brought back by x -> 539 - x, so a right edge at 530
        // becomes a left edge at 9. Both boxes are masked because the flipped-back image shows the
        // letter reversed there, which is no error of the board.
        names += QRect(539 - right.box.right(), right.box.top(), right.box.width(), right.box.height());
    }
    EXPECT_EQ(differences(mirrored.mirrored(true, false), plain, names), "");
}

TEST(LeftHandedFretboard, EveryPixelOfACellHitsWhatThePlainBoardHits) {
    for (int s = 0; s < kFretboardStrings; ++s) {
        for (int f = 0; f < kFretboardFrets; ++f) {
            // The cell is drawn in the mirrored box...
            FretboardInput in;
            in.freeMode = true;
            // One checked cell per board, so its colour at the centre of the mirrored box can come
            // from no other cell.
            in.checked[static_cast<std::size_t>(s)][static_cast<std::size_t>(f)] = 1;
            const QImage mirrored = paintBoard(in, true);
            const QRect box = mirroredFretCellRect(s, f);
            ASSERT_EQ(at(mirrored, box.center().x(), box.center().y()),
                      paletteColour(in.colours.checkedNotes).rgb() | 0xFF000000u);
            // ...and a pointer over it names the cell, where a pointer over
            // the plain box would.
            const QRect plainBox = fretCellRect(s, f);
            for (int dy = 0; dy < box.height(); ++dy) {
                for (int dx = 0; dx < box.width(); ++dx) {
                    // dx runs leftwards from the right edge here and rightwards from the left edge
                    // in the plain box, so each pair of points is one pixel and its reflection.
                    // kBoardOrigin moves them from the board's to the panel's coordinates.
                    const QPoint over = QPoint(box.right() - dx, box.top() + dy) + kBoardOrigin;
                    const QPoint plainOver = QPoint(plainBox.left() + dx, plainBox.top() + dy) + kBoardOrigin;
                    EXPECT_EQ(hitTest(boardPoint(over, true)), hitTest(plainOver)) << s << " " << f;
                    EXPECT_EQ(tracingText(boardPoint(over, true)), tracingText(plainOver));
                }
            }
            // The loop only shows that both boards agree, which two misses would satisfy as well;
            // this shows that the centre really hits the cell.
            EXPECT_EQ(hitTest(boardPoint(box.center() + kBoardOrigin, true)), (BoardCell{s, f}));
        }
    }
    // Mirroring twice returns the same point, so one function serves for both directions.
    EXPECT_EQ(mirroredPanelPoint(mirroredPanelPoint(QPoint(17, 40))), QPoint(17, 40));
    // The point used when the menu is opened from the keyboard must not be mirrored onto a cell,
    // or the menu would act on it as if it were pointed at.
    EXPECT_FALSE(hitTest(boardPoint(kKeyboardMenuPoint, true)).has_value())
        << "Shift+F10 stays off the board";
}

// The panel reads the pointer through the mirror: the tracing, a
// double-click's Check and the context menu's cell.
TEST(LeftHandedFretboard, ThePanelsPointerNamesTheCellUnderIt) {
    FretBarFixture f;
    f.state.view().setLeftHanded(1);
    CFretBar &bar = f.bar();
    CommandDispatcher &commands = f.commands;
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    QWidget *panel = bar.board()->parentWidget();
    ASSERT_TRUE(commands.sendCommand(ID_FRET_LOCK_CONFIG));
    ASSERT_TRUE(commands.sendCommand(ID_FRET_NEW_CONFIG));

    // String A, fret 3 (a C), where the mirrored board draws it.
    const QPoint over = mirroredFretCellRect(1, 3).center() + kBoardOrigin;
    // The event is built by hand and sent directly, so it has been handled when sendEvent returns
    // and the tracing can be read at once.
    QMouseEvent move(QEvent::MouseMove, over, panel->mapToGlobal(over), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(panel, &move);
    const auto tracing = bar.findChildren<QLineEdit *>();
    EXPECT_TRUE(std::any_of(tracing.begin(), tracing.end(),
                            [](QLineEdit *e) { return e->text() == "str: A - fr: 3 - note: C"; }));

    // The double-click checks the cell under the mirrored pointer; the count of 1 then shows that
    // no plain counterpart was checked along with it.
    QTest::mouseDClick(panel, Qt::LeftButton, Qt::NoModifier, over);
    EXPECT_NE(bar.model().config.checked[1][3], 0);
    EXPECT_EQ(bar.model().checkedCellCount(), 1);

    // The menu opens at the pointer; its Check acts on the cell shown there.
    QStringList items;
    // Queued before the menu opens because the menu holds showContextMenu in its own event loop.
    // The timer fires inside that loop, copies the texts and closes the menu; queued afterwards it
    // would never get its turn. Separators appear as empty texts.
    QTimer::singleShot(0, [&items] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            for (QAction *a : menu->actions())
                items << a->text();
            menu->close();
        }
    });
    bar.showContextMenu(over);
    // hitTest takes the stored pointer without another mirroring, so the model keeps it in the
    // plain board's coordinates.
    EXPECT_EQ(hitTest(bar.model().lastPointer()), (BoardCell{1, 3}));
    EXPECT_TRUE(bar.model().pointerChecked());
    EXPECT_EQ(items, (QStringList{"&Freeze configuration", "", "&Check", "&Mark", "&Name this chord...", "",
                                  "&Fretboard", "", "Copy as image", "Copy as image in screen colours"}));
}

// ---------------------------------------------------------------------------
// The chord diagram.

ChordDiagramInput diagramOf(int root, const char *type, int position) {
    ChordVoicing block{};
    GetChord(root, type, &block);
    ChordDiagramInput in;
    in.position = block.positions[position];
    in.showBarre = 1;
    in.markRootNote = 1;
    // The root flags depend on the chosen position, so they are worked out after it has been
    // copied.
    GetTonicPositions(in.position, in.rootFlags.data(), root);
    return in;
}

QImage paintDiagram(ChordDiagramInput in, bool mirrored) {
    in.mirrored = mirrored;
    QImage image(kChordDiagramSize, QImage::Format_RGB32);
    QPainter p(&image);
    paintChordDiagram(p, in);
    return image;
}

QRgb rgb(const QColor &c) {
    return c.rgb() | 0xFF000000u;
}

TEST(LeftHandedDiagram, IsThePlainDiagramFlippedWithTextsThatStillRead) {
    const ChordDiagramStyle &style = chordDiagramStyle();
    ChordDiagramInput shifted = diagramOf(0, "Major", 0); // 8 10 10 9 8 8, barre over the first row
    // The shift adds 12 to the fret numbers: the lowest fret 8 gives 8 + 12 = 20 in the first row
    // and 25 in the sixth, the one number above 24 and so drawn in the other colour.
    shifted.octaveShift = 1;                              // fret numbers 20..25, the last one red
    const ChordDiagramInput cases[] = {
        diagramOf(0, "Major", 0),   shifted,
        diagramOf(0, "Major", 4), // x 3 2 0 1 0: a muted string, open strings
        diagramOf(4, "Major", 0), // 0 2 2 1 0 0
        diagramOf(9, "7th (7)", 6),
    };
    const int W = kChordDiagramSize.width();
    const QFontMetrics label(style.labelFont);
    for (const ChordDiagramInput &in : cases) {
        SCOPED_TRACE(testing::Message()
                     << int(in.position.frets[0]) << " " << int(in.position.frets[1]) << " "
                     << int(in.position.frets[2]) << " " << int(in.position.frets[3]));
        const QImage plain = paintDiagram(in, false);
        const QImage mirrored = paintDiagram(in, true);

        // Where texts are, in the plain diagram's coordinates.
        QRegion texts(QRect(0, 0, W, 2 + label.height()));
        const int lowest = GetLowestFret(in.position);
        for (int r = 1; r <= 6; ++r) {
            const int n = lowest + r - 1 + (in.octaveShift != 0 ? 12 : 0);
            const QRect number(4, 16 + 18 * r, label.horizontalAdvance(QString::number(n)), label.height());
            texts += number;
            const QRgb ink = rgb(n > 24 ? style.highFretColour : style.gridColour);
            const Ink left = inkIn(plain, number, ink);
            // An area is reflected by x -> W - 1 - x, so its right edge becomes the new left edge,
            // W - 1 - right.
            const Ink right = inkIn(
                mirrored, QRect(W - number.right() - 1, number.top(), number.width(), number.height()), ink);
            EXPECT_EQ(right, left) << "fret number " << n;
        }
        for (int i = 0; i < 6; ++i) {
            const int f = in.position.frets[i];
            if (f >= 30)
                continue;
            // Row 0 is for open strings; otherwise the lowest fret is row 1. In 8 10 10 9 8 8 the
            // A string's 10 lands in row 10 - 8 + 1 = 3.
            const int r = f == 0 ? 0 : f - lowest + 1;
            // The box's inside, where its text is.
            const QRect inside(24 + 15 * i, 17 + 18 * r, 9, 9);
            // Only the inside is masked, so the box's outline still has to match in the flipped
            // comparison.
            texts += inside;
            const Ink left = inkIn(plain, inside, rgb(style.fingerTextColour));
            const Ink right =
                inkIn(mirrored, QRect(W - inside.right() - 1, inside.top(), inside.width(), inside.height()),
                      rgb(style.fingerTextColour));
            EXPECT_EQ(right, left) << "the text on string " << i;
        }
        EXPECT_EQ(differences(mirrored.mirrored(true, false), plain, texts), "");

        // The string names: one letter over each string, low E on the right.
        const QRect band(0, 0, W, 2 + label.height());
        const std::vector<QRect> plainLetters = letters(plain, band, rgb(style.gridColour));
        const std::vector<QRect> mirroredLetters = letters(mirrored, band, rgb(style.gridColour));
        // Exactly six runs are needed, since the loop below pairs them by index.
        ASSERT_EQ(plainLetters.size(), 6u);
        ASSERT_EQ(mirroredLetters.size(), 6u);
        for (std::size_t j = 0; j < 6; ++j) {
            const QRect &m = mirroredLetters[j];
            // The order of the strings is reversed, so the mirrored letter j from the left is the
            // plain letter 5 - j.
            const QRect &p = plainLetters[5 - j];
            EXPECT_EQ(inkIn(mirrored, m, rgb(style.gridColour)), inkIn(plain, p, rgb(style.gridColour)))
                << "letter " << j;
            // Left plus right is twice a letter's centre, which avoids halves. The allowed 2 is
            // thus one pixel of the centre, room for a width that does not divide evenly about the
            // string.
            EXPECT_LE(std::abs((m.left() + m.right()) - (2 * (W - 1) - p.left() - p.right())), 2)
                << "letter " << j << " sits where its string is: " << m.left() << ".." << m.right()
                << " against " << p.left() << ".." << p.right();
        }
    }
}

// ---------------------------------------------------------------------------
// The thumbnails.

TEST(LeftHandedThumbnail, TheSmallFretboardIsMirroredInItsBoxAndTheNamesStay) {
    constexpr int L = 50, T = 50, R = 150, B = 120;
    CChord chord;
    GetChord(0, "Major", &chord.voicing);
    chord.position = 4; // x 3 2 0 1 0
    chord.rootName = QStringLiteral("C");
    chord.typeName = QStringLiteral("Major");
    SequenceSettings settings;
    // The names and the number are switched off first so that the box holds just the small board,
    // which can then be compared as a whole.
    settings.viewPosition = 0;
    settings.viewChordPitch = 0;
    settings.viewChordType = 0;
    settings.viewChordNumber = 0;
    // settings is captured by reference, so the flags changed further down take effect in the
    // later calls.
    const auto paint = [&](bool mirrored) {
        QImage image(200, 200, QImage::Format_RGB32);
        image.fill(qRgb(255, 0, 255));
        QPainter p(&image);
        ThumbnailInput in{0, Bounds{L, T, R, B}, &chord, &settings, false};
        in.mirrored = mirrored;
        paintThumbnail(p, in);
        return image;
    };
    const QImage plain = paint(false);
    const QImage mirrored = paint(true);

    // The fret label reads the same, at the right of the small board.
    const QRect label(L + 20, T + 33, 16, 16);
    const QRgb grid = rgb(paletteColour(settings.thumbnailColour));
    const Ink left = inkIn(plain, label, grid);
    // The area is reflected inside the thumbnail box: columns 70..85 become 200 - 85 - 1 = 114 up
    // to 129.
    const Ink right =
        inkIn(mirrored, QRect(L + R - label.right() - 1, label.top(), label.width(), label.height()), grid);
    ASSERT_FALSE(left.box.isNull());
    EXPECT_EQ(right, left);

    // The box is the plain one flipped about its middle.
    QImage flipped = mirrored;
    // Only the box is flipped, so pixels outside it must already be equal. The source is the
    // mirrored image and not the copy being written, or the second half would read pixels the
    // first had overwritten.
    for (int y = T; y < B; ++y)
        for (int x = L; x < R; ++x)
            flipped.setPixel(x, y, mirrored.pixel(L + R - 1 - x, y));
    // The label is left out because the flip reverses it; its reading was checked just above.
    EXPECT_EQ(differences(flipped, plain, QRegion(label)), "");
    EXPECT_NE(differences(mirrored, plain), "") << "the board did move";

    // The names and the number read as they do without the mirror.
    settings.viewChordPitch = 1;
    settings.viewChordType = 1;
    settings.viewChordNumber = 1;
    // The mask covers the image from y = 81 down, where the mirrored board differs. What is left
    // to compare is the part above it, which has to be the same with and without the mirror.
    EXPECT_EQ(differences(paint(true), paint(false), QRegion(QRect(0, T + 31, 200, 200))), "");
}

} // namespace
