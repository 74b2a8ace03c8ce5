// What a screen reader hears of the chord diagram: a graphic named by the
// chord, the position and the fingering it shows, told again whenever the
// chord changes.
#pragma once

#include <QString>

#include "zv_chord.h"

// "C Major, position 1 of 5: x 3 2 0 1 0, fingers 3 2 - 1 -": the frets
// low string first ("x" muted), and the finger of every string that sounds
// ("-" open or without a finger). Root names stored as "C#\Db" read
// "C#/Db". Without a valid fingering: "C Major, no fingering".
QString chordDiagramAccessibleName(const QString &rootName, const QString &typeName, int position,
                                   int positionCount, const ChordPosition &fingering, int capo);

// Installs, once, the factory that gives every CChordButton its
// accessible interface.
void installChordDiagramAccessible();
