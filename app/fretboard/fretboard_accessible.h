// What a screen reader finds on the fretboard display: a table of the
// board's cells, the high string's row first, each cell named by its
// string, fret and note and whether the board lights it; the keyboard's
// focus cell is the focused child.
#pragma once

// Installs, once, the factory that gives every CFretButton its accessible
// interface.
void installFretboardAccessible();
