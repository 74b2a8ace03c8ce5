// The eight colours every colour setting of the fretboard (and of the
// sequences) indexes: 0 black, 1 white, 2 red, 3 dark green, 4 blue,
// 5 light green, 6 teal, 7 ochre.
#pragma once

#include <QColor>

constexpr int kPaletteSize = 8;

// Palette colour 0..7; an index outside the palette gives black.
QColor paletteColour(int index);
