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

// The lowest note a fingering sounds in the tuning with the capo, as a MIDI
// note; -1 for a record that is not valid or sounds nothing.
int soundingBass(const ChordPosition &position, const voicing::Tuning &tuning, int capo);

// Which position of block (the new root's) a fingering takes when its chord
// moves by semitones, so that the hand stays where it was. An open
// fingering takes the block's open fingering whose bass lies nearest its
// own bass moved by semitones. A moveable one, and an open one where the
// block has no open fingering, takes its own frets moved by semitones where
// the shape stays on its octave of the neck (its lowest note on the 1st to
// the 12th fret, nothing past the end of the neck); else the same shape 12
// frets the other way.
// Where the block lacks that shape it is put in: in the first free record,
// or in place of the one whose bass lies nearest. Failing those, the
// position whose bass lies nearest; the lower index on a tie; 0 when none
// is valid.
int transposedPosition(const ChordPosition &old, int semitones, ChordVoicing &block,
                       const voicing::Tuning &tuning = voicing::standardTuning(), int capo = 0);

// Moves one chord by semitones (-11..-1 up to 1..11; 12 and more and 0 do
// nothing): it keeps its type and takes the block of the new root in the
// tuning with the capo (with the moved shape put in, see
// transposedPosition), the root entry's name, the position
// transposedPosition picks, and its octave shift where that position is a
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
