// The left-handed view: drawing mirrored left to right, through the same
// pixel rules as the plain primitives.
#pragma once

class QColor;
class QPainter;
class QString;

// Draws as given, or mirrored left to right into the pixel columns
// left..right-1 (column x lands on left + right - 1 - x) for the left-handed
// view. Texts keep reading left to right: a mirrored text starts where the
// mirror image of its end falls. Off, every call draws exactly what the
// plain primitive draws with the same coordinates.
class HorizontalMirror {
public:
    HorizontalMirror() = default;
    HorizontalMirror(bool on, int left, int right) : m_on(on), m_sum(left + right) {}

    bool on() const { return m_on; }
    // Where pixel column x lands.
    int column(int x) const { return m_on ? m_sum - 1 - x : x; }
    // Where a run of width pixels starting at column x starts.
    int runStart(int x, int width) const { return m_on ? m_sum - x - width : x; }

    // drawPixelLine and drawPixelRectangle through the mirror.
    void line(QPainter &painter, int x1, int y1, int x2, int y2) const;
    void rectangle(QPainter &painter, int left, int top, int right, int bottom) const;
    // A solid fill of width x height pixels from column x.
    void fill(QPainter &painter, int x, int y, int width, int height, const QColor &colour) const;
    // drawTextAt through the mirror.
    void text(QPainter &painter, int x, int y, const QString &text) const;

private:
    bool m_on = false;
    int m_sum = 0;
};
