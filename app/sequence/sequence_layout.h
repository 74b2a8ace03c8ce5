// Where the thumbnails of a sequence lie: columns and margin from the
// window's outer width, the box of each chord, the chord under a point,
// the scroll height and the scroll that brings a chord into view. Boxes are
// given as left, top, right, bottom with the right and bottom edges outside.
#pragma once

#include <QPoint>
#include <QRect>

// A rectangle by its four edges; right and bottom lie just outside it.
struct Bounds {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    // Left and top edges inside, right and bottom edges outside.
    bool contains(QPoint p) const { return p.x() >= left && p.x() < right && p.y() >= top && p.y() < bottom; }
    Bounds translated(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    QRect toRect() const { return QRect(left, top, right - left, bottom - top); }
    static Bounds fromRect(const QRect &r) {
        return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    }
    friend bool operator==(const Bounds &, const Bounds &) = default;
};

inline constexpr int kThumbnailWidth = 100;
inline constexpr int kThumbnailHeight = 70;
// Thumbnails are 100 apart both ways, so 30 pixels separate the rows.
inline constexpr int kThumbnailPitch = 100;
// The first row's top in document coordinates, below the three text lines.
inline constexpr int kFirstRowTop = 110;
// The scroll height of a short sequence.
inline constexpr int kMinScrollHeight = 1000;
// How far a thumbnail's drawing may reach outside its box: the chord number
// above it, and frets stored far above the lowest one below it.
inline constexpr int kThumbnailReachAbove = 12;
inline constexpr int kThumbnailReachBelow = 221 - kThumbnailHeight;

class SequenceLayout {
public:
    // Columns = (outerWidth - 50) div 100, at least 1; the margin centres them.
    static SequenceLayout fromOuterWidth(int outerWidth);

    int columns() const { return m_columns; }
    int margin() const { return m_margin; }

    // Row and column of chord index.
    int columnOf(int index) const { return index % m_columns; }
    int rowOf(int index) const { return index / m_columns; }
    int rowCount(int chordCount) const;

    // The box at (columnOffset, rowOffset), multiples of 100, moved by minus
    // the scroll position: client coordinates.
    Bounds thumbnailRect(int columnOffset, int rowOffset, QPoint scroll) const;
    // The box of chord index in document coordinates.
    Bounds chordBox(int index) const;
    // The box of chord index in client coordinates.
    Bounds chordRect(int index, QPoint scroll) const;

    // The chord whose box holds the client point p, or -1. The gaps between
    // rows and the margins belong to no chord.
    int thumbnailAt(QPoint p, QPoint scroll, int chordCount) const;

    // The height the view scrolls over: every row with the row gap below the
    // last one, and at least 1000.
    int scrollHeight(int chordCount) const;

    // The chords whose drawing can reach into document rows top..bottom-1:
    // [first, last) in chord order.
    struct Range {
        int first = 0;
        int last = 0;
    };
    Range chordsReaching(int top, int bottom, int chordCount) const;

private:
    int m_columns = 1;
    int m_margin = 0;
};

// The vertical scroll position that shows chord index inside the outer
// rectangle (client coordinates): 20 pixels below its top edge when the box
// lies above it, 20 pixels above its bottom edge when the box lies below.
// Windows of 150 pixels or less do not scroll. The caller keeps the result
// inside its scroll range.
int scrollYForChord(const SequenceLayout &layout, int index, QPoint scroll, const Bounds &outer);

// Where the pointer rests during a drag: over the vertical scroll bar's
// column, in the 10 pixels at the top or the 14 pixels at the bottom.
enum class AutoScrollZone { None, Top, Bottom };
AutoScrollZone autoScrollZone(const Bounds &outer, QPoint pointer, int scrollBarWidth);
// Pixels one auto-scroll step moves.
inline constexpr int kAutoScrollStep = 6;
