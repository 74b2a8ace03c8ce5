// The cell the keyboard is on: the arrows walk the board as it is drawn
// (the low string at the bottom, the nut at the left, or at the right in
// the left-handed view), Home and End go to the nut and the last fret.
#pragma once

#include <QPoint>

#include <optional>

#include "fretboard/fretboard_model.h"

// The cell a key moves the focus to, or nullopt for a key that does not
// move it. At the board's edge the focus stays where it is.
std::optional<BoardCell> movedFocusCell(BoardCell cell, int key, bool mirrored);

// The panel point at the middle of a cell of the plain board: what a click
// on the cell hands the hit test and the note player.
QPoint cellPanelPoint(BoardCell cell);

// What a screen reader says of a cell: the tracing text (string, fret and
// note in the tuning in force), then whether the board lights it.
QString fretCellAccessibleName(BoardCell cell, const OpenNotes &open, bool lit, bool root, bool freeMode,
                               bool marked);
