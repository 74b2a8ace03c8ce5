/*
 * Holds the fingerings of the chord types as constant data and finds them by type number. Each
 * type has its own array of VoicingEntry rows; rows() pairs an array with its length,
 * kByTypeNumber puts that pair at the type's number, and voicingsOf checks a number and hands the
 * pair back. The rows are neither copied nor changed, so callers share the same read-only data.
 * Order carries meaning twice: the slot ties an array to its type number, and the row order is the
 * order in which a caller meets the fingerings.
 */
#include "voicing_table.h"

#include <iterator>

#include "catalogue.h"

// Each type lists its moveable shapes first (written for the root that the
// shift makes them, see GetChord), then its fixed voicings for E and A.
// Fret and finger columns run from the low E string to the high E string.

namespace zvchord {
namespace {

// The shift carries a shape to C, so the root as written plus the shift makes 12, or 0 for a shape
// written in C. The first row has its root F (5) at fret 1 of the low E string: 5 + 7 = 12, and 7
// frets up it reads 8 10 10 9 8 8, C major. For G (7), 7 + 7 = 14, less an octave 2, gives 3 5 5 4
// 3 3. A wrong shift still gives a playable shape, but for another root.
constexpr VoicingEntry kMajor[] = {
    moveable(7, {1, 3, 3, 2, 1, 1}, {1, 3, 4, 2, 1, 1}),
    moveable(2, {X, 1, 3, 3, 3, 1}, {N, 1, 2, 3, 4, 1}),
    moveable(9, {X, X, 1, 3, 4, 3}, {N, N, 1, 2, 4, 3}),
    moveable(4, {4, 3, 1, 1, 1, 4}, {3, 2, 1, 1, 1, 4}),
    moveable(11, {X, 4, 3, 1, 2, 1}, {N, 4, 3, 1, 2, 1}),
    fixedOn(kRootE, {0, 7, 9, 9, 9, 7}, {N, 1, 2, 3, 4, 1}),
    fixedOn(kRootE, {0, 7, 6, 4, 5, 4}, {N, 4, 3, 1, 2, 1}),
    fixedOn(kRootE, {0, 2, 2, 4, 5, 4}, {N, 1, 1, 2, 4, 3}),
    fixedOn(kRootA, {0, 0, 7, 9, 10, 9}, {N, N, 1, 2, 4, 3}),
    fixedOn(kRootA, {0, 0, 7, 6, 5, 5}, {N, N, 3, 2, 1, 1}),
    fixedOn(kRootA, {X, 0, 11, 9, 10, 9}, {N, N, 3, 1, 2, 1}),
};

// The lowest pressed fret of every moveable shape in the table is 1, which leaves room for a move
// of -1. For E (4) the first row needs 7 + 4 = 11, which is -1 an octave lower: 0 2 2 0 0 0, open
// E minor. A shape written with a 0 would go below the nut there, and uint8_t would hold 255.
constexpr VoicingEntry kMinor[] = {
    moveable(7, {1, 3, 3, 1, 1, 1}, {1, 3, 4, 1, 1, 1}),
    moveable(2, {X, 1, 3, 3, 2, 1}, {N, 1, 3, 4, 2, 1}),
    moveable(9, {X, X, 1, 3, 4, 2}, {N, N, 1, 3, 4, 2}),
    moveable(4, {4, 2, 1, 1, X, X}, {3, 2, 1, 1, N, N}),
    moveable(11, {X, 4, 2, 1, 2, X}, {N, 4, 2, 1, 3, N}),
    fixedOn(kRootE, {0, 7, 9, 9, 8, 7}, {N, 1, 3, 4, 2, 1}),
    fixedOn(kRootE, {0, 7, 5, 4, 5, 0}, {N, 4, 2, 1, 3, N}),
    fixedOn(kRootE, {0, 2, 2, 4, 5, 3}, {N, 1, 1, 3, 4, 2}),
};

// A ChordVoicing has eight positions, so the moveable rows plus the fixed rows of any single root
// must not exceed eight. Here E uses 5 + 3 = 8 and is full, A uses 5 + 2 = 7, and the other roots
// use 5. A new moveable row counts for all twelve roots, a fixed row for one.
constexpr VoicingEntry kMinor7th[] = {
    moveable(7, {1, 3, 1, 1, 1, 1}, {1, 3, 1, 1, 1, 1}),
    moveable(2, {X, 1, 3, 1, 2, 1}, {N, 1, 3, 1, 2, 1}),
    moveable(9, {X, X, 1, 3, 2, 2}, {N, N, 1, 4, 2, 3}),
    moveable(5, {X, X, 5, 3, 3, 1}, {N, N, 4, 2, 3, 1}),
    moveable(10, {X, 5, 3, 2, 1, X}, {N, 4, 3, 2, 1, N}),
    fixedOn(kRootE, {0, 2, 2, 0, 3, 0}, {N, 1, 2, N, 3, N}),
    fixedOn(kRootE, {0, 7, 9, 7, 8, 7}, {N, 1, 3, 1, 2, 1}),
    fixedOn(kRootE, {0, 2, 5, 4, 3, 0}, {N, 1, 4, 3, 2, N}),
    fixedOn(kRootA, {X, 0, 5, 5, 5, 5}, {N, N, 1, 1, 1, 1}),
    fixedOn(kRootA, {X, 0, 10, 9, 8, 8}, {N, N, 3, 2, 1, 1}),
};

// The shift depends on where the root lies, not on the rest of the shape. The first and fifth rows
// both have F at fret 1 of the low E string, so both carry 7.
constexpr VoicingEntry kMajor7th[] = {
    moveable(7, {1, 3, 2, 2, 1, 1}, {1, 4, 2, 3, 1, 1}),
    moveable(2, {X, 1, 3, 2, 3, 1}, {N, 1, 3, 2, 4, 1}),
    moveable(9, {X, X, 1, 3, 3, 3}, {N, N, 1, 4, 4, 4}),
    moveable(4, {4, 3, 5, 1, X, X}, {3, 2, 4, 1, N, N}),
    moveable(7, {1, 3, 3, 5, 5, 5}, {1, 2, 3, 4, 4, 4}),
    moveable(6, {X, X, 4, 3, 2, 1}, {N, N, 4, 3, 2, 1}),
    fixedOn(kRootE, {0, 7, 9, 8, 9, 7}, {N, 1, 3, 2, 4, 1}),
    fixedOn(kRootE, {0, 7, 6, 4, 4, 4}, {N, 4, 3, 1, 1, 1}),
    fixedOn(kRootA, {0, 0, 7, 6, 5, 4}, {N, N, 4, 3, 2, 1}),
};

// The fifth row is written in C, hence the shift 0: 3 2 3 1 on the middle strings is C E A# C.
// Both outer strings are muted, so no open string stands in the way of moving it.
constexpr VoicingEntry kSeventh[] = {
    moveable(7, {1, 3, 1, 2, 1, 1}, {1, 3, 1, 2, 1, 1}),
    moveable(2, {X, 1, 3, 1, 3, 1}, {N, 1, 3, 1, 4, 1}),
    moveable(9, {X, X, 1, 3, 2, 3}, {N, N, 1, 3, 2, 4}),
    moveable(4, {4, 3, 4, 1, X, X}, {3, 2, 4, 1, N, N}),
    moveable(0, {X, 3, 2, 3, 1, X}, {N, 3, 2, 4, 1, N}),
    fixedOn(kRootE, {0, 7, 9, 7, 9, 7}, {N, 1, 3, 1, 4, 1}),
    fixedOn(kRootE, {0, 7, 6, 7, 5, 0}, {N, 3, 2, 4, 1, N}),
    fixedOn(kRootE, {0, 2, 2, 4, 3, 4}, {N, 1, 1, 3, 2, 4}),
    fixedOn(kRootA, {0, 0, 7, 9, 8, 9}, {N, N, 1, 3, 2, 4}),
    fixedOn(kRootA, {0, 0, 7, 6, 5, 3}, {N, N, 4, 3, 2, 1}),
    fixedOn(kRootA, {X, 0, 11, 9, 8, 9}, {N, N, 4, 2, 1, 3}),
};

// The notes lie three semitones apart (first row: F# C D# A), so any of them could serve as the
// root. The shift still has to follow one: F# is 6, and 6 + 6 = 12. Eight moveable rows already
// fill all positions for every root, so a further row would have no place.
constexpr VoicingEntry kDiminished[] = {
    moveable(6, {2, 3, 1, 2, X, X}, {2, 4, 1, 3, N, N}), moveable(1, {X, 2, 3, 1, 3, X}, {N, 2, 3, 1, 4, N}),
    moveable(9, {X, X, 1, 2, 1, 2}, {N, N, 1, 3, 2, 4}), moveable(6, {2, X, 1, 2, 1, X}, {2, N, 1, 3, 1, N}),
    moveable(7, {1, 2, 3, 1, 3, 1}, {1, 2, 3, 1, 4, 1}), moveable(0, {X, 3, 1, 2, 1, 2}, {N, 4, 1, 2, 1, 3}),
    moveable(1, {X, 2, 3, 1, 3, 1}, {N, 2, 3, 1, 4, 1}), moveable(6, {2, X, 1, 2, 1, 2}, {2, N, 1, 3, 1, 4}),
};

// The E voicing is the second shape moved up 6 frets with the open low E added. An open string
// cannot move along with a shape, which is why such a voicing has to be fixed to its root.
constexpr VoicingEntry kAdd9th[] = {
    moveable(7, {1, 3, 5, 2, 1, 1}, {1, 3, 4, 2, 1, 1}),
    moveable(2, {X, 1, 3, 5, 3, 1}, {N, 1, 2, 4, 3, 1}),
    moveable(4, {4, 3, 1, 3, 1, X}, {4, 2, 1, 3, 1, N}),
    moveable(11, {X, 4, 3, 1, 4, 1}, {N, 3, 2, 1, 4, 1}),
    fixedOn(kRootE, {0, 7, 9, 11, 9, 7}, {N, 1, 2, 4, 3, 1}),
};

// These are the moveable shapes of kAdd9th with the third one fret lower. Where that table repeats
// the third at fret 1 of a higher string, the minor third would need fret 0, so the third and
// fourth rows mute that string instead.
constexpr VoicingEntry kMinorAdd9th[] = {
    moveable(7, {1, 3, 5, 1, 1, 1}, {1, 2, 4, 1, 1, 1}),
    moveable(2, {X, 1, 3, 5, 2, 1}, {N, 1, 3, 4, 2, 1}),
    moveable(4, {4, 2, 1, 3, X, X}, {4, 2, 1, 3, N, N}),
    moveable(11, {X, 4, 2, 1, 4, X}, {N, 3, 2, 1, 4, N}),
    fixedOn(kRootE, {0, 7, 9, 11, 8, 7}, {N, 1, 3, 4, 2, 1}),
};

// A muted string may lie inside a shape, as the A string does in the first row. X in the frets
// goes with N in the fingers at the same string. The mark survives a move: 200 + 10 = 210 still
// counts as muted and still fits uint8_t.
constexpr VoicingEntry kAugmented[] = {
    moveable(7, {1, X, 3, 2, 2, X}, {1, N, 4, 2, 3, N}),
    moveable(2, {X, 1, X, 3, 3, 2}, {N, 1, N, 3, 4, 2}),
    moveable(7, {X, X, 3, 2, 2, 1}, {N, N, 4, 2, 3, 1}),
    moveable(0, {X, 3, 2, 1, 1, X}, {N, 4, 3, 1, 2, N}),
    fixedOn(kRootE, {0, 7, 6, 5, 5, 0}, {N, 4, 3, 1, 2, N}),
    fixedOn(kRootA, {X, 0, 3, 2, 2, 1}, {N, N, 4, 2, 3, 1}),
};

// The first row sounds F A# D# G# C G: root, 11th, 7th, minor third, fifth and 9th. The second row
// also stands in kMinor7thAdd11th, so a correction there belongs in both tables.
constexpr VoicingEntry kMinor11th[] = {
    moveable(7, {1, 1, 1, 1, 1, 3}, {1, 1, 1, 1, 1, 3}),
    moveable(5, {3, X, 3, 3, 1, X}, {2, N, 3, 4, 1, N}),
    moveable(5, {3, 1, 3, 2, 1, 1}, {3, 1, 4, 2, 1, 1}),
    moveable(0, {X, 3, 1, 3, 3, 1}, {N, 2, 1, 3, 4, 1}),
};

// A single moveable row gives each root one position; for C it is 8 8 8 9 10 11.
constexpr VoicingEntry k13thSharp9th[] = {
    moveable(7, {1, 1, 1, 2, 3, 4}, {1, 1, 1, 2, 3, 4}),
};

// Each row stacks root, minor third and flat fifth upwards, such as A C D# in the first: A is 9,
// and 9 + 3 = 12.
constexpr VoicingEntry kTriadDiminished[] = {
    moveable(3, {5, 3, 1, X, X, X}, {4, 2, 1, N, N, N}),
    moveable(10, {X, 5, 3, 1, X, X}, {N, 4, 2, 1, N, N}),
    moveable(6, {X, X, 4, 2, 1, X}, {N, N, 4, 2, 1, N}),
    moveable(1, {X, X, X, 4, 3, 1}, {N, N, N, 3, 2, 1}),
};

// The other types: forms rooted on the 6th, 5th and 4th strings first, then
// shells and top-string voicings. Triads take the string sets 6-5-4, 5-4-3,
// 4-3-2 and 3-2-1 in that order, one chord tone per string. After the
// moveable shapes come the open-position voicings players know for single
// roots, where a moved shape does not give them already.

constexpr VoicingEntry kSus4th[] = {
    moveable(7, {1, 3, 3, 3, 1, 1}, {1, 2, 3, 4, 1, 1}),
    moveable(2, {X, 1, 3, 3, 4, 1}, {N, 1, 2, 3, 4, 1}),
    moveable(9, {X, X, 1, 3, 4, 4}, {N, N, 1, 2, 3, 4}),
    moveable(7, {X, X, 3, 3, 1, X}, {N, N, 3, 4, 1, N}),
    fixedOn(kRootC, {X, 3, 3, 0, 1, 1}, {N, 3, 4, N, 1, 1}),
    fixedOn(kRootG, {3, 3, 0, 0, 1, 3}, {2, 3, N, N, 1, 4}),
};

// The root need not be the lowest note. In the last row the D string sounds the 7th, F#, and the
// root G# (8) lies at fret 1 of the G string: 8 + 4 = 12. Taking the shift from the lowest string
// would give the wrong chord.
constexpr VoicingEntry kSeventhAdd6th[] = {
    moveable(7, {1, 3, 1, 2, 3, 1}, {1, 3, 1, 2, 4, 1}), moveable(7, {1, X, 1, 2, 3, X}, {1, N, 2, 3, 4, N}),
    moveable(2, {X, 1, 3, 1, 3, 3}, {N, 1, 2, 1, 3, 4}), moveable(2, {X, 1, X, 1, 3, 3}, {N, 1, N, 2, 3, 4}),
    moveable(4, {X, X, 4, 1, 1, 1}, {N, N, 4, 1, 1, 1}),
};

// The E voicing is not the first shape moved to E: that would give 0 2 0 0 0 2, while this one
// doubles the root on the D string and has the 7th on the B string.
constexpr VoicingEntry kMinor9th[] = {
    moveable(7, {1, 3, 1, 1, 1, 3}, {1, 3, 1, 1, 1, 4}),
    moveable(0, {X, 3, 1, 3, 3, X}, {N, 2, 1, 3, 4, N}),
    moveable(7, {X, X, 3, 1, 4, 3}, {N, N, 2, 1, 4, 3}),
    moveable(5, {3, 1, 3, 2, X, X}, {3, 1, 4, 2, N, N}),
    fixedOn(kRootE, {0, 2, 2, 0, 3, 2}, {N, 1, 2, N, 4, 3}),
    fixedOn(kRootA, {X, 0, 2, 4, 1, 3}, {N, N, 2, 4, 1, 3}),
};

constexpr VoicingEntry kNinth[] = {
    moveable(7, {1, 3, 1, 2, 1, 3}, {1, 3, 1, 2, 1, 4}),
    moveable(1, {X, 2, 1, 2, 2, 2}, {N, 2, 1, 3, 3, 3}),
    moveable(8, {X, X, 2, 1, 3, 2}, {N, N, 2, 1, 4, 3}),
    moveable(6, {2, 1, 2, 1, X, X}, {2, 1, 3, 1, N, N}),
    fixedOn(kRootG, {3, X, 0, 2, 0, 1}, {3, N, N, 2, N, 1}),
    fixedOn(kRootA, {X, 0, 2, 4, 2, 3}, {N, N, 1, 3, 1, 2}),
};

// In the D voicing the open B and high E strings supply the 6th and the 9th, so those two notes
// would stay behind if the shape were moved.
constexpr VoicingEntry kSixthAdd9th[] = {
    moveable(7, {1, 3, 3, 2, 3, 3}, {1, 3, 3, 2, 4, 4}),
    moveable(1, {X, 2, 1, 1, 2, 2}, {N, 2, 1, 1, 3, 3}),
    moveable(8, {X, X, 2, 1, 2, 2}, {N, N, 2, 1, 3, 3}),
    moveable(6, {2, 1, 1, 1, 2, 2}, {2, 1, 1, 1, 3, 4}),
    fixedOn(kRootD, {X, 5, 4, 2, 0, 0}, {N, 4, 3, 1, N, N}),
    fixedOn(kRootG, {3, X, 0, 2, 0, 0}, {2, N, N, 1, N, N}),
    fixedOn(kRootA, {X, 0, 2, 4, 2, 2}, {N, N, 1, 3, 1, 1}),
};

// Strings that share a finger number form a barre, which GetBarre looks for, so the finger columns
// matter beyond display. In the second row finger 1 presses one string only, and finger 3 covers
// strings 2 to 5.
constexpr VoicingEntry kSixth[] = {
    moveable(7, {1, 3, 3, 2, 3, 1}, {1, 3, 3, 2, 4, 1}),
    moveable(2, {X, 1, 3, 3, 3, 3}, {N, 1, 3, 3, 3, 3}),
    moveable(9, {X, X, 1, 3, 1, 3}, {N, N, 1, 3, 1, 4}),
    moveable(6, {2, X, 1, 3, 2, X}, {2, N, 1, 4, 3, N}),
    fixedOn(kRootG, {3, 2, 0, 0, 0, 0}, {2, 1, N, N, N, N}),
};

// Row by row these are the moveable shapes of kSixth with the third one fret lower, so the shifts
// are the same: 7, 2, 9, 6.
constexpr VoicingEntry kMinor6th[] = {
    moveable(7, {1, 3, 3, 1, 3, 1}, {1, 3, 3, 1, 4, 1}),
    moveable(2, {X, 1, 3, 3, 2, 3}, {N, 1, 3, 3, 2, 4}),
    moveable(9, {X, X, 1, 3, 1, 2}, {N, N, 1, 3, 1, 2}),
    moveable(6, {2, X, 1, 2, 2, X}, {2, N, 1, 3, 4, N}),
};

// The A voicing differs from the one in kMinor9th by a single fret: the high E string sounds the
// 6th, F#, at fret 2 instead of the 7th, G, at fret 3.
constexpr VoicingEntry kMinor6thAdd9th[] = {
    moveable(0, {X, 3, 1, 2, 3, 3}, {N, 3, 1, 2, 4, 4}),
    moveable(6, {2, X, 1, 2, 2, 4}, {2, N, 1, 3, 3, 4}),
    moveable(7, {X, X, 3, 1, 3, 3}, {N, N, 2, 1, 3, 4}),
    moveable(5, {3, 1, 2, 2, 3, X}, {3, 1, 2, 2, 4, N}),
    fixedOn(kRootE, {0, 2, 2, 0, 2, 2}, {N, 1, 2, N, 3, 4}),
    fixedOn(kRootA, {X, 0, 2, 4, 1, 2}, {N, N, 2, 4, 1, 3}),
};

constexpr VoicingEntry kEleventh[] = {
    moveable(0, {X, 3, 2, 3, 1, 1}, {N, 3, 2, 4, 1, 1}),
    moveable(7, {1, 1, 1, 2, 1, 1}, {1, 1, 1, 2, 1, 1}),
    moveable(9, {X, X, 1, 1, 2, 3}, {N, N, 1, 1, 2, 3}),
    moveable(2, {X, 1, 1, 1, 3, 1}, {N, 1, 1, 1, 3, 1}),
};

// The second row presses all six strings at one fret. For E it moves by -1 and lands on the six
// open strings, E A D G B E.
constexpr VoicingEntry kMinor7thAdd11th[] = {
    moveable(2, {X, 1, 1, 1, 2, 1}, {N, 1, 1, 1, 2, 1}),
    moveable(7, {1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}),
    moveable(9, {X, X, 1, 1, 2, 2}, {N, N, 1, 1, 2, 3}),
    moveable(5, {3, X, 3, 3, 1, X}, {2, N, 3, 4, 1, N}),
    fixedOn(kRootB, {X, 2, 0, 2, 0, 0}, {N, 1, N, 2, N, N}),
};

// The third, fourth and fifth rows also stand in kSeventhAdd6th, with the same shifts and fingers;
// a change to one copy does not reach the other.
constexpr VoicingEntry kThirteenth[] = {
    moveable(7, {1, X, 1, 2, 3, 3}, {1, N, 2, 3, 4, 4}), moveable(1, {X, 2, 1, 2, 2, 4}, {N, 2, 1, 3, 3, 4}),
    moveable(2, {X, 1, X, 1, 3, 3}, {N, 1, N, 2, 3, 4}), moveable(4, {X, X, 4, 1, 1, 1}, {N, N, 4, 1, 1, 1}),
    moveable(7, {1, 3, 1, 2, 3, 1}, {1, 3, 1, 2, 4, 1}),
};

// The fourth row has its root on the G string: fret 2 there is A (9), and 9 + 3 = 12.
constexpr VoicingEntry kMinor7thFlat5th[] = {
    moveable(2, {X, 1, 2, 1, 2, X}, {N, 1, 3, 2, 4, N}),
    moveable(6, {2, X, 2, 2, 1, X}, {2, N, 3, 4, 1, N}),
    moveable(9, {X, X, 1, 2, 2, 2}, {N, N, 1, 2, 2, 2}),
    moveable(3, {X, X, 1, 2, 1, 3}, {N, N, 1, 3, 2, 4}),
    fixedOn(kRootE, {0, 1, 2, 0, 3, 0}, {N, 1, 2, N, 4, N}),
    fixedOn(kRootB, {X, 2, 0, 2, 0, 1}, {N, 2, N, 3, N, 1}),
};

constexpr VoicingEntry kSeventhAugmented[] = {
    moveable(7, {1, X, 1, 2, 2, X}, {1, N, 2, 3, 4, N}),
    moveable(2, {X, 1, X, 1, 3, 2}, {N, 1, N, 2, 4, 3}),
    moveable(7, {1, 4, 1, 2, 2, 1}, {1, 4, 1, 2, 3, 1}),
    moveable(9, {X, X, 1, 4, 2, 3}, {N, N, 1, 4, 2, 3}),
    fixedOn(kRootG, {3, 2, 1, 0, 0, 1}, {4, 3, 1, N, N, 2}),
    fixedOn(kRootA, {X, 0, 3, 0, 2, 1}, {N, N, 3, N, 2, 1}),
};

// The last two rows share a shift because they share a root, F# (6). The fourth drops it from the
// low E string and takes it at fret 2 of the high E string.
constexpr VoicingEntry kNinthAugmented[] = {
    moveable(1, {X, 2, 1, 2, 2, 3}, {N, 2, 1, 3, 3, 4}),
    moveable(7, {1, X, 1, 2, 2, 3}, {1, N, 2, 3, 3, 4}),
    moveable(6, {2, 1, 2, 1, 3, X}, {2, 1, 3, 1, 4, N}),
    moveable(6, {X, 1, 2, 1, 3, 2}, {N, 1, 2, 1, 4, 3}),
};

constexpr VoicingEntry kSeventhFlat5th[] = {
    moveable(2, {X, 1, 2, 1, 3, X}, {N, 1, 2, 1, 4, N}),
    moveable(6, {2, X, 2, 3, 1, X}, {2, N, 3, 4, 1, N}),
    moveable(9, {X, X, 1, 2, 2, 3}, {N, N, 1, 2, 3, 4}),
    moveable(7, {1, 2, 1, 2, X, X}, {1, 2, 1, 3, N, N}),
};

// Each moveable row is the matching row of kSeventhFlat5th with the 7th one fret higher, so both
// tables keep the same shifts in the same order.
constexpr VoicingEntry kMajor7thFlat5th[] = {
    moveable(2, {X, 1, 2, 2, 3, X}, {N, 1, 2, 3, 4, N}),
    moveable(6, {2, X, 3, 3, 1, X}, {2, N, 3, 4, 1, N}),
    moveable(9, {X, X, 1, 2, 3, 3}, {N, N, 1, 2, 3, 4}),
    moveable(7, {1, 2, 2, 2, X, X}, {1, 2, 3, 4, N, N}),
    fixedOn(kRootF, {1, X, 3, 2, 0, 0}, {1, N, 3, 2, N, N}),
};

// Both a major third and the raised 9th sound, and the latter has the pitch of a minor third. The
// first row is B D# A D, where D# and D are both intended.
constexpr VoicingEntry kSeventhSharp9th[] = {
    moveable(1, {X, 2, 1, 2, 3, X}, {N, 2, 1, 3, 4, N}),
    moveable(6, {2, 1, 2, 2, X, X}, {2, 1, 3, 4, N, N}),
    moveable(7, {1, 3, 1, 2, 1, 4}, {1, 3, 1, 2, 1, 4}),
    moveable(8, {X, X, 2, 1, 3, 3}, {N, N, 2, 1, 3, 4}),
};

// The first two rows are those of kSeventhSharp9th with the raised fifth added at fret 3 of the
// next higher string.
constexpr VoicingEntry kSeventhAugmentedSharp9th[] = {
    moveable(1, {X, 2, 1, 2, 3, 3}, {N, 2, 1, 3, 4, 4}),
    moveable(6, {2, 1, 2, 2, 3, X}, {2, 1, 3, 3, 4, N}),
    moveable(7, {1, X, 1, 2, 2, 4}, {1, N, 2, 3, 3, 4}),
    moveable(5, {3, 1, 1, 4, 4, 1}, {2, 1, 1, 3, 3, 1}),
};

constexpr VoicingEntry k13thFlat9th[] = {
    moveable(1, {X, 2, 1, 2, 1, 4}, {N, 2, 1, 3, 1, 4}),
    moveable(7, {1, X, 1, 2, 3, 2}, {1, N, 2, 3, 4, 3}),
    moveable(4, {4, X, 4, 2, 1, 1}, {3, N, 4, 2, 1, 1}),
    moveable(7, {1, 3, 1, 2, 3, 2}, {1, 3, 1, 2, 4, 2}),
};

constexpr VoicingEntry kSeventhFlat9th[] = {
    moveable(1, {X, 2, 1, 2, 1, 2}, {N, 2, 1, 3, 1, 4}),
    moveable(2, {X, 1, 3, 4, 3, 4}, {N, 1, 2, 3, 2, 4}),
    moveable(8, {X, X, 2, 1, 3, 1}, {N, N, 2, 1, 3, 1}),
    moveable(5, {3, 2, 3, 1, X, X}, {3, 2, 4, 1, N, N}),
    fixedOn(kRootE, {0, 2, 0, 1, 0, 1}, {N, 3, N, 1, N, 2}),
};

// The first three rows are those of kSeventh with the third raised one fret to the fourth.
constexpr VoicingEntry kSeventhSus4th[] = {
    moveable(7, {1, 3, 1, 3, 1, 1}, {1, 3, 1, 4, 1, 1}),
    moveable(2, {X, 1, 3, 1, 4, 1}, {N, 1, 3, 1, 4, 1}),
    moveable(9, {X, X, 1, 3, 2, 4}, {N, N, 1, 3, 2, 4}),
    moveable(0, {X, 3, 3, 3, 1, 1}, {N, 2, 3, 4, 1, 1}),
    fixedOn(kRootG, {3, 3, 0, 0, 1, 1}, {3, 4, N, N, 1, 1}),
};

constexpr VoicingEntry kTriadMajor[] = {
    moveable(4, {4, 3, 1, X, X, X}, {4, 3, 1, N, N, N}),
    moveable(11, {X, 4, 3, 1, X, X}, {N, 4, 3, 1, N, N}),
    moveable(7, {X, X, 3, 2, 1, X}, {N, N, 3, 2, 1, N}),
    moveable(2, {X, X, X, 3, 3, 1}, {N, N, N, 2, 3, 1}),
};

// The third is the lowest note, so the shift follows a higher string. The first row is G A# D#
// with the root D# (3) on the D string: 3 + 9 = 12, whereas the bass note G would suggest 5.
constexpr VoicingEntry kTriadMajor1stInversion[] = {
    moveable(9, {3, 1, 1, X, X, X}, {3, 1, 1, N, N, N}),
    moveable(4, {X, 3, 1, 1, X, X}, {N, 3, 1, 1, N, N}),
    moveable(11, {X, X, 3, 1, 2, X}, {N, N, 3, 1, 2, N}),
    moveable(7, {X, X, X, 2, 1, 1}, {N, N, N, 2, 1, 1}),
};

// The fifth is the lowest note and the root comes next: F# B D# in the first row, with B (11) on
// the A string, 11 + 1 = 12.
constexpr VoicingEntry kTriadMajor2ndInversion[] = {
    moveable(1, {2, 2, 1, X, X, X}, {2, 3, 1, N, N, N}),
    moveable(8, {X, 2, 2, 1, X, X}, {N, 2, 3, 1, N, N}),
    moveable(4, {X, X, 1, 1, 1, X}, {N, N, 1, 1, 1, N}),
    moveable(11, {X, X, X, 1, 2, 1}, {N, N, N, 1, 2, 1}),
};

constexpr VoicingEntry kTriadMinor[] = {
    moveable(4, {4, 2, 1, X, X, X}, {4, 2, 1, N, N, N}),
    moveable(11, {X, 4, 2, 1, X, X}, {N, 4, 2, 1, N, N}),
    moveable(7, {X, X, 3, 1, 1, X}, {N, N, 3, 1, 1, N}),
    moveable(2, {X, X, X, 3, 2, 1}, {N, N, N, 3, 2, 1}),
};

constexpr VoicingEntry kTriadMinor1stInversion[] = {
    moveable(9, {2, 1, 1, X, X, X}, {2, 1, 1, N, N, N}),
    moveable(4, {X, 2, 1, 1, X, X}, {N, 2, 1, 1, N, N}),
    moveable(11, {X, X, 2, 1, 2, X}, {N, N, 2, 1, 3, N}),
    moveable(7, {X, X, X, 1, 1, 1}, {N, N, N, 1, 1, 1}),
};

constexpr VoicingEntry kTriadMinor2ndInversion[] = {
    moveable(0, {3, 3, 1, X, X, X}, {3, 4, 1, N, N, N}),
    moveable(7, {X, 3, 3, 1, X, X}, {N, 3, 4, 1, N, N}),
    moveable(3, {X, X, 2, 2, 1, X}, {N, N, 2, 3, 1, N}),
    moveable(10, {X, X, X, 2, 3, 1}, {N, N, N, 2, 3, 1}),
};

constexpr VoicingEntry kTriadDiminished1stInversion[] = {
    moveable(8, {3, 1, 2, X, X, X}, {3, 1, 2, N, N, N}),
    moveable(3, {X, 3, 1, 2, X, X}, {N, 3, 1, 2, N, N}),
    moveable(10, {X, X, 3, 1, 3, X}, {N, N, 2, 1, 3, N}),
    moveable(6, {X, X, X, 2, 1, 2}, {N, N, N, 2, 1, 3}),
};

constexpr VoicingEntry kTriadDiminished2ndInversion[] = {
    moveable(0, {2, 3, 1, X, X, X}, {2, 3, 1, N, N, N}),
    moveable(7, {X, 2, 3, 1, X, X}, {N, 2, 3, 1, N, N}),
    moveable(3, {X, X, 1, 2, 1, X}, {N, N, 1, 2, 1, N}),
    moveable(10, {X, X, X, 1, 3, 1}, {N, N, N, 1, 3, 1}),
};

// An augmented triad divides the octave into three equal steps, so this table and its two
// inversions use the same four shapes and fingers and differ only in the shift. The shape 3 2 1
// sounds G B D#: with G as root the shift is 5, with D# it is 9, with B it is 1. A change to a
// shape here applies to all three tables.
constexpr VoicingEntry kTriadAugmented[] = {
    moveable(5, {3, 2, 1, X, X, X}, {3, 2, 1, N, N, N}),
    moveable(0, {X, 3, 2, 1, X, X}, {N, 3, 2, 1, N, N}),
    moveable(8, {X, X, 2, 1, 1, X}, {N, N, 2, 1, 1, N}),
    moveable(3, {X, X, X, 2, 2, 1}, {N, N, N, 2, 3, 1}),
};

constexpr VoicingEntry kTriadAugmented1stInversion[] = {
    moveable(9, {3, 2, 1, X, X, X}, {3, 2, 1, N, N, N}),
    moveable(4, {X, 3, 2, 1, X, X}, {N, 3, 2, 1, N, N}),
    moveable(0, {X, X, 2, 1, 1, X}, {N, N, 2, 1, 1, N}),
    moveable(7, {X, X, X, 2, 2, 1}, {N, N, N, 2, 3, 1}),
};

constexpr VoicingEntry kTriadAugmented2ndInversion[] = {
    moveable(1, {3, 2, 1, X, X, X}, {3, 2, 1, N, N, N}),
    moveable(8, {X, 3, 2, 1, X, X}, {N, 3, 2, 1, N, N}),
    moveable(4, {X, X, 2, 1, 1, X}, {N, N, 2, 1, 1, N}),
    moveable(11, {X, X, X, 2, 2, 1}, {N, N, N, 2, 3, 1}),
};

constexpr VoicingEntry kSeventhAugmentedFlat9th[] = {
    moveable(1, {X, 2, 1, 2, 1, 3}, {N, 2, 1, 3, 1, 4}),
    moveable(2, {X, 1, 4, 4, 3, 4}, {N, 1, 3, 3, 2, 4}),
    moveable(7, {1, 4, 1, 2, 2, 2}, {1, 3, 1, 2, 2, 2}),
    moveable(6, {2, 1, 2, 3, 3, 3}, {2, 1, 3, 4, 4, 4}),
};

// Root, fifth and octave only. The octave is at fret 3 in the first two rows but at fret 4 in the
// third, because the B string is tuned four semitones above the G string, not five.
constexpr VoicingEntry kNo3rd[] = {
    moveable(7, {1, 3, 3, X, X, X}, {1, 3, 4, N, N, N}),
    moveable(2, {X, 1, 3, 3, X, X}, {N, 1, 3, 4, N, N}),
    moveable(9, {X, X, 1, 3, 4, X}, {N, N, 1, 3, 4, N}),
    moveable(4, {X, X, X, 1, 4, 4}, {N, N, N, 1, 3, 4}),
};

// Taking the array by reference lets the compiler deduce n, so the count follows when rows are
// added or removed, and a bare pointer does not compile. The result points into the array, which
// must therefore outlive it; the arrays here have static storage.
template <std::size_t n> constexpr TypeVoicings rows(const VoicingEntry (&entries)[n]) {
    return {entries, static_cast<int>(n)};
}

// The count of 0 keeps a caller's loop from touching the null pointer. Slots of kByTypeNumber left
// without an initializer would get the same value, while more initializers than kTypeCount + 1 do
// not compile.
constexpr TypeVoicings kNone = {nullptr, 0};

// By type number; index 0 is "no type".
constexpr TypeVoicings kByTypeNumber[kTypeCount + 1] = {
    kNone,                              // 0: not in the catalogue
    rows(kMajor),                       // 1 "Major"
    rows(kMinor),                       // 2 "Minor (m)"
    rows(kMinor7th),                    // 3 "Minor 7th (m7)"
    rows(kMajor7th),                    // 4 "Major 7th (maj7)"
    rows(kSeventh),                     // 5 "7th (7)"
    rows(kDiminished),                  // 6 "Diminished (dim)"
    rows(kAdd9th),                      // 7 "Add 9th (add9)"
    rows(kMinorAdd9th),                 // 8 "Minor add 9th (m add9)"
    rows(kAugmented),                   // 9 "Augmented (5+)"
    rows(kSus4th),                      // 10 "Sustained 4th (sus4)"
    rows(kSeventhAdd6th),               // 11 "7th add 6th (7/6)"
    rows(kMinor9th),                    // 12 "Minor 9th (m9)"
    rows(kNinth),                       // 13 "9th (9)"
    rows(kSixthAdd9th),                 // 14 "6th add 9th (6/9)"
    rows(kSixth),                       // 15 "6th (6)"
    rows(kMinor6th),                    // 16 "Minor 6th (m6)"
    rows(kMinor6thAdd9th),              // 17 "Minor 6th add 9th (m6/9)"
    rows(kEleventh),                    // 18 "11th (11)"
    rows(kMinor11th),                   // 19 "Minor 11th (m11)"
    rows(kMinor7thAdd11th),             // 20 "Minor 7th add 11th (m7 add11)"
    rows(kThirteenth),                  // 21 "13th (13)"
    rows(kMinor7thFlat5th),             // 22 "Minor 7th b5th (m7b5)"
    rows(kSeventhAugmented),            // 23 "7th augmented (7+)"
    rows(kNinthAugmented),              // 24 "9th augmented (9+)"
    rows(kSeventhFlat5th),              // 25 "7th b5th (7b5)"
    rows(kMajor7thFlat5th),             // 26 "Major 7th b5th (maj7b5)"
    rows(kSeventhSharp9th),             // 27 "7th add #9th (7#9)"
    rows(kSeventhAugmentedSharp9th),    // 28 "7th aug. add #9th (7#9+)"
    rows(k13thFlat9th),                 // 29 "13th b9th (13b9)"
    rows(kSeventhFlat9th),              // 30 "7th b9th (7b9)"
    rows(kSeventhSus4th),               // 31 "7th sus. 4th (7sus4)"
    rows(k13thSharp9th),                // 32 "13th #9th (13#9)"
    rows(kTriadMajor),                  // 33 "Triad:Major"
    rows(kTriadMajor1stInversion),      // 34 "Triad:Major,1st revolution"
    rows(kTriadMajor2ndInversion),      // 35 "Triad:Major,2nd revolution"
    rows(kTriadMinor),                  // 36 "Triad:Minor"
    rows(kTriadMinor1stInversion),      // 37 "Triad:Minor,1st revolution"
    rows(kTriadMinor2ndInversion),      // 38 "Triad:Minor,2nd revolution"
    rows(kTriadDiminished),             // 39 "Triad:Diminished"
    rows(kTriadDiminished1stInversion), // 40 "Triad:Diminished,1st rev."
    rows(kTriadDiminished2ndInversion), // 41 "Triad:Diminished,2nd rev."
    rows(kTriadAugmented),              // 42 "Triad:Augmented"
    rows(kTriadAugmented1stInversion),  // 43 "Triad:Augmented,1st rev."
    rows(kTriadAugmented2ndInversion),  // 44 "Triad:Augmented,2nd rev."
    rows(kSeventhAugmentedFlat9th),     // 45 "7th aug. add b9th (7b9+)"
    rows(kNo3rd),                       // 46 "No 3rd (5)"
};

} // namespace

// Gives a small pointer and count pair by value; the rows behind it stay valid for the whole run,
// and the caller has nothing to free.
TypeVoicings voicingsOf(int typeNumber) {
    // The bound comes from the array itself, so it follows kTypeCount. With 46 types, 46 is the
    // last number accepted and 47 gets kNone. The cast keeps the comparison signed.
    if (typeNumber < 0 || typeNumber >= static_cast<int>(std::size(kByTypeNumber)))
        return kNone;
    // Number 0 passes the check above and finds kNone in its own slot.
    return kByTypeNumber[typeNumber];
}

} // namespace zvchord
