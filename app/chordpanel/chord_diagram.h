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

#include "widgets/palette.h"
#include "zv_chord.h"

class QPainter;
struct ChordDiagramStyle;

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
    // The capo's fret: the frets count from it, and "capo N" under the
    // grid says so. 0 for none.
    int capo = 0;
    // The colours and drawing objects; null for the screen's.
    const ChordDiagramStyle *style = nullptr;
    // The style's own colours, or the desktop's.
    ColourScheme scheme{};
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
// The same on white paper, for documents: black lines and texts, grey boxes.
const ChordDiagramStyle &paperDiagramStyle();

// A font by face name with the faces Linux has as fallbacks, at a pixel
// height, stretched so that its average character is avgWidth pixels wide
// (0 keeps the face's own width).
QFont makeFixedSizeFont(const QString &face, int pixelHeight, int avgWidth, int weight);

// Paints the whole diagram, background included, into the 116 x 153
// pixels at the painter's origin.
void paintChordDiagram(QPainter &painter, const ChordDiagramInput &input);

struct Picture;
// The diagram as a picture (image_export.h), on white paper unless
// screenColours; title names it in an SVG.
Picture chordDiagramPicture(ChordDiagramInput input, bool screenColours, const QString &title);
