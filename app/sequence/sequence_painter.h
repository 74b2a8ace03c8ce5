// The whole sequence as the view shows it: the title, subtitle and author
// lines centred at the top, then every chord's thumbnail, row by row.
#pragma once

#include <climits>

#include "sequence/sequence_key.h"
#include "sequence/sequence_layout.h"
#include "widgets/palette.h"

class CQuorDoc;
class QPainter;
struct SequenceSettings;

struct SequenceViewInput {
    const CQuorDoc *doc = nullptr;
    // The outer rectangle the layout and the text lines follow (the window's
    // in client coordinates, or the page's when printing).
    Bounds outer;
    // Document rows to draw: only thumbnails whose drawing reaches into
    // them are painted.
    int exposedTop = INT_MIN / 2;
    int exposedBottom = INT_MAX / 2;
    bool drawTexts = true;
    // Only the thumbnails of these rows (a printed page's share).
    int firstRow = 0;
    int rowLimit = INT_MAX;
    // The left-handed view: every thumbnail's fretboard mirrored.
    bool mirrored = false;
    // Colours and display flags to use instead of the document's (a print
    // on white paper); null for the document's own.
    const SequenceSettings *settings = nullptr;
    // The selection is the screen's: paper shows none.
    bool showSelection = true;
    // Each chord's function under its thumbnail, when a style is given.
    ChordFunctionOptions functions;
    // The sequence's own colours, or the desktop's (the screen's only).
    ColourScheme scheme{};
};

// The chord shown selected: the selected index, or the first chord when
// nothing is selected and the sequence has chords.
int shownSelection(const CQuorDoc &doc);

// Paints in document coordinates (the caller has moved the painter by the
// scroll position) over whatever is there: the background is the caller's.
void paintSequenceView(QPainter &painter, const SequenceViewInput &input);
