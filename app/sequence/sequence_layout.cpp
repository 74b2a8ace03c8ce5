/*
 * Computes where a sequence's thumbnails lie and answers questions about that grid. fromOuterWidth
 * fixes the column count and margin, and the other methods derive everything from these two and
 * the constants in the header, so a layout holds no chord data and must be built again when the
 * width changes. Drawing and hit testing share thumbnailRect, so a click lands on the box that is
 * painted. The two free functions at the end serve scrolling: one finds the position that shows a
 * chord, the other tells whether a drag rests in a scroll zone.
 */
#include "sequence/sequence_layout.h"

#include <algorithm>

SequenceLayout SequenceLayout::fromOuterWidth(int outerWidth) {
    SequenceLayout layout;
    // A width of 800 gives 750 / 100 = 7 columns and a margin of (800 - 700) / 2 = 50. The minimum
    // of one column keeps the divisions by m_columns valid; below a width of 100 the margin turns
    // negative.
    layout.m_columns = std::max(1, (outerWidth - 50) / kThumbnailPitch);
    layout.m_margin = (outerWidth - kThumbnailPitch * layout.m_columns) / 2;
    return layout;
}

int SequenceLayout::rowCount(int chordCount) const {
    // Rounds up: 15 chords in 7 columns give 21 / 7 = 3 rows.
    return chordCount <= 0 ? 0 : (chordCount + m_columns - 1) / m_columns;
}

Bounds SequenceLayout::thumbnailRect(int columnOffset, int rowOffset, QPoint scroll) const {
    const int left = columnOffset + m_margin;
    const int top = rowOffset + kFirstRowTop;
    return Bounds{left, top, left + kThumbnailWidth, top + kThumbnailHeight}.translated(-scroll.x(),
                                                                                        -scroll.y());
}

Bounds SequenceLayout::chordBox(int index) const {
    return chordRect(index, QPoint(0, 0));
}

Bounds SequenceLayout::chordRect(int index, QPoint scroll) const {
    return thumbnailRect(kThumbnailPitch * columnOf(index), kThumbnailPitch * rowOf(index), scroll);
}

int SequenceLayout::thumbnailAt(QPoint p, QPoint scroll, int chordCount) const {
    const int x = p.x() + scroll.x();
    const int y = p.y() + scroll.y();
    // Divisions truncate toward zero: a point just left of the margin still
    // gives column 0, and the box test below rejects it.
    const int column = (x - m_margin) / kThumbnailPitch;
    const int row = (y - kFirstRowTop) / kThumbnailPitch;
    if (column < 0 || column >= m_columns || row < 0)
        return -1;
    // Computed in 64 bits, because a point far down makes row times columns large before the
    // comparison with chordCount.
    const long long index = static_cast<long long>(row) * m_columns + column;
    if (index >= chordCount)
        return -1;
    // Rejects the 30 pixel gap under each box, and also the points above the first row, which the
    // truncating division has put into row 0.
    if (!thumbnailRect(kThumbnailPitch * column, kThumbnailPitch * row, scroll).contains(p))
        return -1;
    return static_cast<int>(index);
}

int SequenceLayout::scrollHeight(int chordCount) const {
    const int rows = rowCount(chordCount);
    // 8 rows need 910 and get the minimum of 1000; 9 rows give 1010.
    return std::max(kMinScrollHeight, kFirstRowTop + kThumbnailPitch * rows);
}

SequenceLayout::Range SequenceLayout::chordsReaching(int top, int bottom, int chordCount) const {
    if (chordCount <= 0 || bottom <= top)
        return {};
    const int rows = rowCount(chordCount);
    // Row r draws from its box top - 12 to its box top + 221.
    const auto rowTop = [](int r) { return kFirstRowTop + kThumbnailPitch * r; };
    // The division gives an estimate that is never too late, and the loop moves it on. With top
    // 400, 69 / 100 gives row 0, whose drawing ends at 331, so first becomes 1, whose drawing ends
    // at 431.
    int first = std::max(0, (top - kFirstRowTop - kThumbnailHeight - kThumbnailReachBelow) / kThumbnailPitch);
    while (first < rows && rowTop(first) + kThumbnailHeight + kThumbnailReachBelow <= top)
        ++first;
    // An estimate again, one past the last row. With bottom 498 it gives 5, but row 4 starts
    // drawing at 498, just outside, so last drops to 4.
    int last = std::max(0, (bottom - kFirstRowTop + kThumbnailReachAbove) / kThumbnailPitch + 1);
    last = std::min(last, rows);
    while (last > first && rowTop(last - 1) - kThumbnailReachAbove >= bottom)
        --last;
    if (first >= last)
        return {};
    return {first * m_columns, std::min(chordCount, last * m_columns)};
}

int scrollYForChord(const SequenceLayout &layout, int index, QPoint scroll, const Bounds &outer) {
    const Bounds box = layout.chordRect(index, scroll);
    int y = scroll.y();
    if (outer.height() <= 150)
        return y;
    // A box 70 high cannot stick out at both ends of a window taller than 150, so at most one of
    // the two corrections applies. A box top at -30 under an outer top of 0 changes y by -50,
    // which puts the box at 20.
    if (box.top < outer.top)
        y += box.top - outer.top - 20;
    if (box.bottom > outer.bottom)
        y += box.bottom - outer.bottom + 20;
    return y;
}

AutoScrollZone autoScrollZone(const Bounds &outer, QPoint p, int scrollBarWidth) {
    // The comparisons are strict on both sides, so a pointer exactly on an edge of the window is
    // in no zone.
    if (!(outer.right - scrollBarWidth < p.x() && p.x() < outer.right))
        return AutoScrollZone::None;
    if (outer.top < p.y() && p.y() < outer.top + 10)
        return AutoScrollZone::Top;
    if (outer.bottom - 14 < p.y() && p.y() < outer.bottom)
        return AutoScrollZone::Bottom;
    return AutoScrollZone::None;
}
