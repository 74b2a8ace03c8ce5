// The look of the fretboard colours page: its colour pickers' entries and
// the small board that previews the chosen colours.
#pragma once

#include <QPainter>
#include <QRect>

#include "settings/fretboard_settings.h"

// The page's working copy of the five colour indices.
struct FretColourSet {
    int background = 0;
    int checkedNotes = 3;
    int fretboard = 3;
    int markedNotes = 5;
    int stringNames = 4;
    bool operator==(const FretColourSet &) const = default;
};

// What "Restore defaults" picks: the colours of a first run.
constexpr FretColourSet kDefaultFretColours{};

FretColourSet fretColoursOf(const FretboardSettings &settings);
void storeFretColours(const FretColourSet &colours, FretboardSettings &settings);

// One picker entry: palette colour index as a box two pixels inside rect,
// outlined white, or dark green while the entry gains or loses the focus.
void paintColourPickerEntry(QPainter &painter, const QRect &rect, int index, bool focus);

// The preview in area (page pixels): background, the string letters, fret
// and string lines, and rows of note boxes, every third one marked.
void paintFretColorsPreview(QPainter &painter, const QRect &area, const FretColourSet &colours);
