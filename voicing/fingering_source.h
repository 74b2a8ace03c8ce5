// Where a chord's fingerings come from for a tuning and a capo, and what
// they sound. The one place frets become pitches outside standard tuning.
#pragma once

#include <array>

#include "tuning.h"
#include "zv_chord.h"

namespace voicing {

// The root of the shape that sounds soundingRoot with a capo on fret capo:
// with a capo on 2, A Major is the G shape.
inline int shapeRoot(int soundingRoot, int capo) {
    return ((soundingRoot - capo) % 12 + 12) % 12;
}

// Fills block with the fingerings that sound root (0..11) and the type with
// the capo on: the frets count from the capo. In standard tuning these are
// the library's own (GetChord of the shape's root; with no capo exactly
// GetChord(root)), in any other tuning the engine's. Returns GetChord's type
// number: 0 for a type outside the catalogue. A root outside 0..11 leaves
// the block empty. Under a capo, a shape that would pass the 24th fret is
// left out and the ones after it move up; in standard tuning, where the
// table then has none left, the engine's fill the block. The engine's
// always lie below the end of the neck.
int fingeringsFor(int root, const char *typeName, const Tuning &tuning, int capo, ChordVoicing *block);

// The sounding MIDI note of every string, 0 for a muted one; 0 and pitch
// untouched when p is not valid. In standard tuning without a capo this is
// GetAbsolutePitch.
int soundingPitches(const ChordPosition &p, const Tuning &tuning, int capo, unsigned char pitch[6]);

// The open notes with the capo: what each string sounds at fret 0.
std::array<int, kStrings> openNotes(const Tuning &tuning, int capo);

} // namespace voicing
