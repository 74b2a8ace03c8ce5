// Transposing chords of a sequence by semitones. No widgets: the dialog,
// the view and the command line call these.
#pragma once

#include <QString>

#include "tuning.h"
#include "zv_chord.h"

class CChord;
class CQuorDoc;

inline constexpr int kMaxTransposeSemitones = 11;

// Note number 0..11 of a stored root name: one of the chord panel's root
// entries ("C", "C#\Db", ...), or the first entry that starts with the name
// ("C#" is C#\Db); -1 for any other text.
int rootOfName(const QString &rootName);

// Where a fingering sits on the neck: its lowest played fret, an open
// string counting as 0; -1 for a record that is not valid.
int neckFret(const ChordPosition &position);

// Index of the valid position of block whose neck fret is nearest fret,
// the lower index on a tie; 0 when none is valid.
int nearestPosition(const ChordVoicing &block, int fret);

// Moves one chord by semitones (-11..-1 up to 1..11; 12 and more and 0 do
// nothing): it keeps its type and takes the block of the new root in the
// tuning with the capo, the root entry's name, the position nearest on the
// neck to the old one, and its octave shift where that position is a
// moveable shape. Returns false and leaves the chord as it is when its root
// or type is unknown or the new block has no fingering.
bool transposeChord(CChord &chord, int semitones, const voicing::Tuning &tuning = voicing::standardTuning(),
                    int capo = 0);

struct TransposeResult {
    int transposed = 0;
    int skipped = 0; // chords whose root or type is unknown
};

// The selected chords, or every chord, moved as above. Marks the document
// modified when a chord changed.
TransposeResult transposeSequence(CQuorDoc &doc, int semitones, bool selectedOnly,
                                  const voicing::Tuning &tuning = voicing::standardTuning(), int capo = 0);
