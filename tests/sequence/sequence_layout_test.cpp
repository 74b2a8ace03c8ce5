// Where thumbnails lie, which chord a point hits, how far the view scrolls.
#include <gtest/gtest.h>

#include "sequence/sequence_layout.h"

namespace {

TEST(SequenceLayout, ColumnsAndMarginFollowTheOuterWidth) {
    const struct {
        int width, columns, margin;
    } cases[] = {
        {560, 5, 30}, // five columns, 30 pixels either side
        {640, 5, 70}, // a printed page image
        {149, 1, 24}, // narrower than 150: still one column
        {120, 1, 10}, {650, 6, 25},
    };
    for (const auto &c : cases) {
        const SequenceLayout layout = SequenceLayout::fromOuterWidth(c.width);
        EXPECT_EQ(layout.columns(), c.columns) << c.width;
        EXPECT_EQ(layout.margin(), c.margin) << c.width;
    }
}

TEST(SequenceLayout, ChordSevenOfAFiveColumnWindow) {
    const SequenceLayout layout = SequenceLayout::fromOuterWidth(560);
    EXPECT_EQ(layout.columnOf(7), 2);
    EXPECT_EQ(layout.rowOf(7), 1);
    EXPECT_EQ(layout.chordBox(7), (Bounds{230, 210, 330, 280}));
    // Client coordinates move with the scroll position.
    EXPECT_EQ(layout.chordRect(7, QPoint(0, 150)), (Bounds{230, 60, 330, 130}));
    EXPECT_EQ(layout.thumbnailRect(200, 100, QPoint(0, 0)), layout.chordBox(7));
}

TEST(SequenceLayout, HitTestBelongsToTheBoxesOnly) {
    const SequenceLayout layout = SequenceLayout::fromOuterWidth(560);
    const struct {
        QPoint point;
        int scrollY;
        int chord;
    } cases[] = {
        {{30, 110}, 0, 0},                        // top-left corner inside
        {{129, 179}, 0, 0},                       // bottom-right pixel inside
        {{130, 110}, 0, 1},                       // the next box starts at once
        {{29, 150}, 0, -1},                       // left margin (the column would truncate to 0)
        {{60, 180}, 0, -1},                       // bottom edge is outside
        {{60, 195}, 0, -1},                       // the 30-pixel gap between rows
        {{60, 209}, 0, -1},  {{60, 210}, 0, 5},   // first pixel of the second row
        {{531, 150}, 0, -1},                      // right margin
        {{60, 60}, 150, 5},                       // scrolled: document y 210
        {{60, 105}, 0, -1},                       // above the first row
        {{240, 250}, 0, 7},  {{340, 250}, 0, -1}, // chord 8 does not exist in a sequence of 8
    };
    for (const auto &c : cases)
        EXPECT_EQ(layout.thumbnailAt(c.point, QPoint(0, c.scrollY), 8), c.chord)
            << c.point.x() << "," << c.point.y() << " scrolled " << c.scrollY;
}

TEST(SequenceLayout, ScrollHeightGrowsWithTheRows) {
    const SequenceLayout layout = SequenceLayout::fromOuterWidth(560);
    EXPECT_EQ(layout.scrollHeight(0), 1000);
    EXPECT_EQ(layout.scrollHeight(40), 1000); // eight rows fit the old height
    EXPECT_EQ(layout.scrollHeight(45), 1010); // the ninth row ends at 980
    // Thirty rows: the last box ends at 110 + 2900 + 70 and the height keeps
    // a row gap below it.
    EXPECT_EQ(layout.scrollHeight(150), 3110);
    EXPECT_GE(layout.scrollHeight(150), layout.chordBox(149).bottom);
    EXPECT_EQ(layout.scrollHeight(151), 3210);
}

TEST(SequenceLayout, ChordsReachingARangeOfRows) {
    const SequenceLayout layout = SequenceLayout::fromOuterWidth(560);
    // Rows 0..1 of 10,000 chords: the numbers above row 2 start at 298.
    SequenceLayout::Range range = layout.chordsReaching(0, 298, 10000);
    EXPECT_EQ(range.first, 0);
    EXPECT_EQ(range.last, 10);
    range = layout.chordsReaching(0, 299, 10000);
    EXPECT_EQ(range.last, 15);
    // A stray fret of row 10 may reach 221 pixels below its box top (1110).
    range = layout.chordsReaching(1330, 1400, 10000);
    EXPECT_EQ(range.first, 50);
    range = layout.chordsReaching(1331, 1400, 10000);
    EXPECT_EQ(range.first, 55);
    // Nothing past the last chord, nothing for an empty range.
    range = layout.chordsReaching(0, 100000, 12);
    EXPECT_EQ(range.last, 12);
    range = layout.chordsReaching(500, 500, 12);
    EXPECT_EQ(range.first, range.last);
}

TEST(SequenceLayout, ScrollChordIntoView) {
    const SequenceLayout layout = SequenceLayout::fromOuterWidth(560);
    const Bounds outer{-2, -2, 558, 398}; // a 400-pixel window
    // Chord 25 (row 5) lies at 610..680: below the window; its bottom comes
    // to 20 pixels above the window's bottom edge.
    const int down = scrollYForChord(layout, 25, QPoint(0, 0), outer);
    EXPECT_EQ(layout.chordRect(25, QPoint(0, down)).bottom, outer.bottom - 20);
    // Back up to chord 0: its top 20 pixels below the top edge.
    const int up = scrollYForChord(layout, 0, QPoint(0, 500), outer);
    EXPECT_EQ(layout.chordRect(0, QPoint(0, up)).top, outer.top + 20);
    // A visible chord does not scroll; a window of 150 pixels never does.
    EXPECT_EQ(scrollYForChord(layout, 3, QPoint(0, 0), outer), 0);
    EXPECT_EQ(scrollYForChord(layout, 25, QPoint(0, 0), Bounds{-2, -2, 558, 148}), 0);
}

TEST(SequenceLayout, AutoScrollZonesLieOverTheScrollBar) {
    const Bounds outer{-2, -2, 558, 398};
    const int bar = 16;
    EXPECT_EQ(autoScrollZone(outer, {550, 3}, bar), AutoScrollZone::Top);
    EXPECT_EQ(autoScrollZone(outer, {550, 8}, bar), AutoScrollZone::None); // 10 pixels from -2
    EXPECT_EQ(autoScrollZone(outer, {550, 390}, bar), AutoScrollZone::Bottom);
    EXPECT_EQ(autoScrollZone(outer, {550, 383}, bar), AutoScrollZone::None); // 14 pixels from 398
    EXPECT_EQ(autoScrollZone(outer, {540, 3}, bar), AutoScrollZone::None);   // left of the bar
    EXPECT_EQ(autoScrollZone(outer, {558, 3}, bar), AutoScrollZone::None);   // right edge is outside
}

} // namespace
