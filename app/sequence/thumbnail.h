// One chord of a sequence as a 100 x 70 thumbnail: the box in the
// sequence's separation style, the small fretboard of the chord's stored
// fingering with its fret label, the root and type names, the position line
// and the chord's number above the box, all in the sequence's colours.
#pragma once

#include <QFont>
#include <QString>

#include "sequence/sequence_layout.h"
#include "widgets/palette.h"

class CChord;
class QPainter;
struct SequenceSettings;

// The view's three fonts: 38, 20 and 14 pixels high, thin.
struct SequenceFonts {
    QFont large;
    QFont medium;
    QFont small;
};
// Needs a QGuiApplication; made on the first call.
const SequenceFonts &sequenceFonts();

// How far below its box a chord's function line reaches.
inline constexpr int kFunctionLineReach = 16;

struct ThumbnailInput {
    // The chord's index; its number is index + 1.
    int index = 0;
    // The box, normally 100 x 70.
    Bounds box;
    const CChord *chord = nullptr;
    const SequenceSettings *settings = nullptr;
    bool selected = false;
    // The left-handed view: the small fretboard and its fret label mirrored
    // inside the box, the low E string on the right. The names, the position
    // line and the number stay where they are.
    bool mirrored = false;
    // The chord's function in the sequence's key, drawn centred under the
    // box in the small font; empty for none.
    QString function;
    // The sequence's own colours, or the desktop's.
    ColourScheme scheme{};
};

// The label of the fretboard: the first fret shown for the stored position,
// 12 more when the chord was taken an octave up.
int thumbnailFretLabel(const CChord &chord);

// How far below its box's top a thumbnail of chord draws: the box and the
// separator line below it, or a stored fret far above the lowest one.
int thumbnailReachBelow(const CChord &chord);

// Where the position line goes. Across the small fretboard it cannot be
// read, so while the fretboard shows it stands above the box on the line of
// the chord's number, right-aligned a little short of the next chord's
// number, in the small font; without the
// fretboard it is centred in the box from T + 37 in the font selected last.
struct PositionLinePlace {
    Bounds box;
    bool aboveTheBox = false;
};
PositionLinePlace positionLinePlace(const Bounds &box, const SequenceSettings &settings);

// Paints one thumbnail over whatever lies below it; nothing is erased
// first and nothing is clipped (a stored fret far above the first one
// lands below the box).
void paintThumbnail(QPainter &painter, const ThumbnailInput &input);
// The same without saving and restoring the painter's state around it, for
// a caller that paints many and restores once: a printed page then does not
// write the whole state again for every chord. Pen, brush, font, background
// and hints are left changed.
void paintThumbnailLeavingState(QPainter &painter, const ThumbnailInput &input);
