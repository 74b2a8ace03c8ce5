// The desktop's colours, light, dark and a mid grey: the diagram, the
// fretboard and the thumbnails painted in them keep every text and mark at
// 4.5:1 or more against the background it lies on, measured on the painted
// pixels.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPalette>

#include <map>
#include <set>

#include "chordpanel/chord_diagram.h"
#include "data/sequence_settings.h"
#include "fretboard/fretboard_display.h"
#include "fretboard/fretboard_model.h"
#include "sequence/sequence_painter.h"
#include "sequence/thumbnail.h"
#include "view_fixtures.h"
#include "widgets/palette.h"

namespace {

QPalette desktopPalette(QColor base, QColor text, QColor highlight) {
    QPalette palette;
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Highlight, highlight);
    return palette;
}

struct Desktop {
    const char *name;
    QPalette palette;
};

// The mid grey is the hard case. By the WCAG formula black on 128 grey has a contrast of about
// 5.3, but white only about 3.9, so light inks cannot reach 4.5 there and have to be darkened.
std::vector<Desktop> desktops() {
    return {
        {"light", desktopPalette(Qt::white, Qt::black, QColor(48, 140, 198))},
        {"dark", desktopPalette(QColor(35, 38, 41), QColor(239, 240, 241), QColor(61, 174, 233))},
        {"grey", desktopPalette(QColor(128, 128, 128), Qt::black, QColor(200, 200, 60))},
    };
}

// Every pair of neighbouring pixels where one is a background and the
// other is not: the lowest contrast among them, and how many inks touch a
// background at all.
struct InkMeasure {
    // 21 is the highest contrast there is, black on white, so a lower one found in the image
    // replaces it. With no ink at all it stays 21 and would pass, which is why the tests also
    // check the number of inks.
    double lowest = 21.0;
    std::set<QRgb> inks;
    QPoint where;
};

// A pixel whose colour is not in the backgrounds counts as ink, including blended edge pixels. The
// image has to use the exact background colours given here, or the ground itself is measured as
// ink.
InkMeasure measureInks(const QImage &image, const std::vector<QColor> &backgrounds) {
    std::set<QRgb> grounds;
    for (const QColor &b : backgrounds)
        grounds.insert(b.rgb());
    InkMeasure m;
    const auto pair = [&](QPoint a, QPoint b) {
        // The alpha bits are forced to opaque so that the values match those from QColor::rgb(),
        // which are opaque too.
        const QRgb pa = image.pixel(a) | 0xFF000000u;
        const QRgb pb = image.pixel(b) | 0xFF000000u;
        const bool groundA = grounds.count(pa) != 0;
        const bool groundB = grounds.count(pb) != 0;
        // Two backgrounds or two inks side by side are skipped. A fill enclosed by an outline
        // therefore goes unmeasured, and a test that cares about it has to sample it directly.
        if (groundA == groundB)
            return;
        const QRgb ink = groundA ? pb : pa;
        const QRgb ground = groundA ? pa : pb;
        m.inks.insert(ink);
        const double c = contrastRatio(QColor(ink), QColor(ground));
        if (c < m.lowest) {
            m.lowest = c;
            m.where = groundA ? b : a;
        }
    };
    // Looking only right and down visits each neighbouring pair once; the bounds checks keep the
    // last column and row inside the image.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (x + 1 < image.width())
                pair({x, y}, {x + 1, y});
            if (y + 1 < image.height())
                pair({x, y}, {x, y + 1});
        }
    return m;
}

// The open C chord, x 3 2 0 1 0 from the low E string up. 200 lies outside the fret and finger
// ranges and marks the muted string and the strings without a finger.
ChordPosition cMajorOpen() {
    ChordPosition p{};
    const int frets[6] = {200, 3, 2, 0, 1, 0};
    const int fingers[6] = {200, 3, 2, 200, 1, 200};
    for (int s = 0; s < 6; ++s) {
        p.frets[s] = static_cast<uint8_t>(frets[s]);
        p.fingers[s] = static_cast<uint8_t>(fingers[s]);
    }
    p.valid = 1;
    return p;
}

class DesktopColoursTest : public ::testing::Test {
protected:
    void SetUp() override { viewTestApp(); }
};

} // namespace

TEST_F(DesktopColoursTest, TheChordDiagramsTextsAndMarksStandOutFromTheBackground) {
    for (const Desktop &d : desktops()) {
        ChordDiagramInput in;
        in.position = cMajorOpen();
        in.showFingering = 1;
        in.showBarre = 1;
        in.markRootNote = 1;
        // String 1 is the A string, whose fret 3 is the C, the root of this chord.
        in.rootFlags = {0, 1, 0, 0, 0, 0};
        in.capo = 2;
        in.scheme = colourScheme(true, d.palette);
        QImage image(kChordDiagramSize, QImage::Format_RGB32);
        QPainter painter(&image);
        paintChordDiagram(painter, in);
        // The painter is ended before the pixels are read, so that the drawing is complete in the
        // image.
        painter.end();
        EXPECT_EQ(QColor(image.pixel(0, 0)), d.palette.color(QPalette::Base)) << d.name;
        const InkMeasure m = measureInks(image, {in.scheme.base});
        EXPECT_GE(m.lowest, kReadableContrast) << d.name << " at " << m.where.x() << "," << m.where.y();
        // Grid and names, the boxes, the root's box: three inks at least.
        EXPECT_GE(m.inks.size(), 3u) << d.name;
        // The root's box differs from the others.
        const QRgb root = image.pixel(23 + 15 + 1, 16 + 18 * 3 + 1);
        // Boxes are 15 pixels apart across the strings and 18 down the frets. The root on string
        // 1, fret 3 is sampled at (39, 71) and the E on string 2, fret 2 at (54, 53), one pixel in
        // from each box's corner to miss its text.
        const QRgb other = image.pixel(23 + 30 + 1, 16 + 18 * 2 + 1);
        EXPECT_NE(root, other) << d.name;
    }
}

TEST_F(DesktopColoursTest, TheFretboardsNamesNumbersLinesAndCellsStandOutFromTheBackground) {
    for (const Desktop &d : desktops()) {
        FretboardInput in;
        in.showStringNames = true;
        in.fretMarkers = true;
        in.capo = 1;
        FretFillInput fill;
        fill.mode = kModeAllNotes;
        fill.root = 0;
        GetChord(0, "Major", &fill.block);
        fillFretboard(fill, in.notes, in.roots);
        // A focused cell is included so that the focus mark is measured with the rest.
        in.focusCell = BoardCell{2, 7};
        in.scheme = colourScheme(true, d.palette);
        QImage image(in.size, QImage::Format_RGB32);
        QPainter painter(&image);
        paintFretboard(painter, in);
        painter.end();
        const InkMeasure m = measureInks(image, {in.scheme.base});
        EXPECT_GE(m.lowest, kReadableContrast) << d.name << " at " << m.where.x() << "," << m.where.y();
        // The neck's lines (which outline the cells) and the string names.
        EXPECT_GE(m.inks.size(), 2u) << d.name;
        // The cells' fills inside their outlines: a C and a root C.
        ASSERT_NE(in.notes[1][3], 0);
        // These checks make sure that the two sampled cells are what the colours below are judged
        // for: the A string's fret 3 is a C and a root, its fret 7 an E and no root.
        ASSERT_NE(in.roots[1][3], 0);
        ASSERT_NE(in.notes[1][7], 0); // E
        ASSERT_EQ(in.roots[1][7], 0);
        // The cell's outline lies between its fill and the background, so measureInks does not
        // compare those two; the centre pixel is compared here instead.
        for (const QRect cell : {fretCellRect(1, 3), fretCellRect(1, 7)}) {
            const QColor fill(image.pixel(cell.center()));
            EXPECT_GE(contrastRatio(fill, in.scheme.base), kReadableContrast) << d.name << " " << qPrintable(fill.name());
        }
        EXPECT_NE(image.pixel(fretCellRect(1, 3).center()), image.pixel(fretCellRect(1, 7).center()))
            << d.name << ": the root stands apart";
    }
}

TEST_F(DesktopColoursTest, ThumbnailsAndTitlesStandOutFromTheBackgroundAndTheSelection) {
    for (const Desktop &d : desktops()) {
        // Declared before the document so that it is destroyed after it.
        const SequenceSettings defaults; // the document keeps a reference
        CQuorDoc doc(defaults);
        doc.OnNewDocument();
        doc.title = QStringLiteral("Blues in A");
        doc.author = QStringLiteral("Anon");
        for (int i = 0; i < 4; ++i)
            doc.chords.push_back(makeChord(QStringLiteral("C"), 4));
        doc.settings.viewPosition = 1;
        doc.selected = 1;
        SequenceViewInput in;
        in.doc = &doc;
        in.outer = Bounds{0, 0, 500, 300};
        in.scheme = colourScheme(true, d.palette);
        QImage image(500, 300, QImage::Format_RGB32);
        image.fill(in.scheme.background(doc.settings.backgroundColour));
        QPainter painter(&image);
        paintSequenceView(painter, in);
        painter.end();
        // The selected thumbnail has a ground of its own, so its texts are measured against the
        // selection colour as well as the base.
        const QColor selection = in.scheme.selection(paletteColour(doc.settings.selectionColour));
        const InkMeasure m = measureInks(image, {in.scheme.base, selection});
        EXPECT_GE(m.lowest, kReadableContrast) << d.name << " at " << m.where.x() << "," << m.where.y();
        // Names, grid, separators, texts.
        EXPECT_GE(m.inks.size(), 4u) << d.name;
    }
}

TEST_F(DesktopColoursTest, OffTheProgramsOwnColoursAreDrawn) {
    // The scheme of the program's own look leaves the paint as it always was.
    ChordDiagramInput in;
    in.position = cMajorOpen();
    // The image starts with undefined pixels, so the comparison at the end also relies on the
    // paint covering the whole diagram.
    QImage plain(kChordDiagramSize, QImage::Format_RGB32);
    QImage own(kChordDiagramSize, QImage::Format_RGB32);
    {
        QPainter p(&plain);
        paintChordDiagram(p, in);
    }
    // The light desktop's palette is passed but switched off. If it were used, the corner pixel
    // would be white instead of black.
    in.scheme = colourScheme(false, desktops()[0].palette);
    {
        QPainter p(&own);
        paintChordDiagram(p, in);
    }
    EXPECT_EQ(plain, own);
    EXPECT_EQ(QColor(own.pixel(0, 0)), QColor(Qt::black));
}
