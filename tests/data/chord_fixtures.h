// Chords as the chord panel takes them, for the file tests.
#pragma once

#include <QString>

#include "data/archive.h"
#include "data/chord.h"
#include "zv_chord.h"

// GetChord fills the voicing from the root number and type name alone; rootName is just stored, so
// callers pass one that fits root. The position counts from 0.
inline CChord takeChord(int root, const QString &rootName, const QString &typeName, int position) {
    CChord chord;
    GetChord(root, typeName.toLatin1().constData(), &chord.voicing);
    chord.patternLength = 8;
    for (int r = 0; r < kPatternRows; ++r) {
        for (int s = 0; s < kPatternSteps; ++s) {
            // Gives a pattern with both values: row 1 holds 0 at step 1 and 1 at step 2.
            chord.pattern.setCell(r, s, (r + s) % 3 == 0 ? 1 : 0);
        }
    }
    chord.typeName = typeName;
    chord.rootName = rootName;
    chord.octaveShift = 0;
    chord.position = position;
    return chord;
}

inline QByteArray storedBytes(const CChord &chord) {
    ArchiveWriter ar;
    chord.Serialize(ar);
    return ar.take();
}
