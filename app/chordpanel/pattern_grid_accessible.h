// What a screen reader finds in the pattern dialog's grid: a table with a
// row per string (string 1, the high E, on top) and a column per step,
// each cell saying whether it sounds. The list's own keys drive it: the
// arrows move, Space switches the cell.
#pragma once

#include <QString>

// "String 1, step 3, on".
QString patternCellAccessibleName(int row, int step, bool on);

// Installs, once, the factory that gives every PatternGridList its
// accessible interface.
void installPatternGridAccessible();
