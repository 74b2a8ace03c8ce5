// The chord diagram: six strings, six fret spaces, fret numbers at the
// left, a box on every pressed string, "0" above open strings, a cross
// above muted ones, and optionally finger numbers, the barre arc and
// darker boxes on the strings that sound the root. Coordinates are those
// of the 116 x 153 pixel display button, x to the right and y down.
#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPen>
#include <QSize>
#include <QString>

#include <array>

#include "zv_chord.h"

class QPainter;

constexpr QSize kChordDiagramSize{116, 153};

// What one paint shows. The fingering is the one already chosen (the
// current position, or position 1 when that one is not valid).
struct ChordDiagramInput {
    ChordPosition position{};
    int octaveShift = 0;
    int showFingering = 1;
    int showBarre = 0;
    int markRootNote = 0;
    // Strings that sound the root; read only while markRootNote is on.
    std::array<int, 6> rootFlags{};
    // The left-handed view: the low E string on the right, the fret numbers
    // at the right; the texts still read left to right.
    bool mirrored = false;
    // Another tuning's string names, low string first; empty names draw
    // standard tuning's "E  A  D  G  B  E".
    std::array<QString, 6> stringNames{};
};

// The drawing objects of the diagram, made once per run.
struct ChordDiagramStyle {
    QColor background{0, 0, 0};
    QColor gridColour{20, 80, 0};
    QColor barreColour{40, 190, 10};
    QColor dotColour{140, 240, 10};
    QColor rootColour{50, 90, 0};
    QColor highFretColour{200, 20, 0};
    QColor fingerTextColour{0, 0, 0};
    QPen gridPen;
    QPen barrePen;
    QBrush dotBrush;
    QBrush rootBrush;
    // "MS Sans Serif" 8 px high; also the fretboard's string-name font.
    QFont labelFont;
    // "Arial" 8 px high, bold.
    QFont fingerFont;
};

// Needs a QGuiApplication; the objects are built on the first call.
const ChordDiagramStyle &chordDiagramStyle();

// A font by face name with the faces Linux has as fallbacks, at a pixel
// height, stretched so that its average character is avgWidth pixels wide
// (0 keeps the face's own width).
QFont makeFixedSizeFont(const QString &face, int pixelHeight, int avgWidth, int weight);

// Text drawn with its top-left corner at (x, y), as the diagram places it.
void drawTextAt(QPainter &painter, int x, int y, const QString &text);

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

    // gdiLine and gdiRectangle through the mirror.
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

// Paints the whole diagram, background included, into the 116 x 153
// pixels at the painter's origin.
void paintChordDiagram(QPainter &painter, const ChordDiagramInput &input);
