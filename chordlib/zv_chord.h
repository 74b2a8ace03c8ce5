/* ZV_CHORD: the chord-type catalogue, the fingering table and the queries
 * over one fingering. Plain C exports; the library allocates nothing, keeps
 * no state and may be called from any thread. */
#pragma once

#include <stdint.h>

#if defined(ZV_CHORD_BUILDING)
#define ZV_CHORD_API __attribute__((visibility("default")))
#else
#define ZV_CHORD_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Frets of a string that is not played: 200 in fixed voicings, 200 plus the
 * shape's offset (199..210) in moveable shapes. Every consumer treats
 * 199..210 as muted and 0..24 as played. */
enum { ZV_MUTED = 200, ZV_NO_FINGER = 200, ZV_STRINGS = 6, ZV_POSITIONS = 8 };

/* One fingering, string 0 = low E .. string 5 = high E. */
typedef struct ChordPosition {
    uint8_t frets[6];   /* 0 open, 1..24 pressed, 199..210 muted */
    uint8_t fingers[6]; /* 1..4 index..little finger, 200 none */
    int32_t valid;      /* 1 when the record holds a fingering */
    int32_t moveable;   /* 1 moveable shape, 0 fixed voicing */
} ChordPosition;

/* Positions 1..8 (index 0..7); the valid ones form a leading run. */
typedef struct ChordVoicing {
    ChordPosition positions[8];
} ChordVoicing;

/* Number of catalogue types: 46. */
ZV_CHORD_API int GetKnownChordTypes(void);

/* Copies the name of catalogue index 0..45 (at most 29 characters plus NUL)
 * into name and returns 1; any other index gives "Out of range!" and 0.
 * name must hold at least 40 bytes. */
ZV_CHORD_API int GetTypeName(int index, char *name);

/* Copies the degree formula ("1 , 3 , 5") of the named type into text
 * (at least 40 bytes) and returns 1. A name outside the catalogue gives
 * the text "Unknown chord type". The name is matched ignoring letter case,
 * with nothing trimmed. */
ZV_CHORD_API int GetAlchemy(const char *typeName, char *text);

/* Clears all eight records of block, then fills the fingerings of root
 * (0..11, C = 0) and the named type from position 1 upwards. Returns the
 * type number: 1 "Major", 2 "Minor (m)", index + 1 for the others, 0 for a
 * name outside the catalogue. A root outside 0..11 leaves the block empty
 * (the type number is still returned). */
ZV_CHORD_API int GetChord(int root, const char *typeName, ChordVoicing *block);

/* Highest played fret (muted strings ignored), at least 1. */
ZV_CHORD_API int GetHigestFret(ChordPosition p);

/* The first fret a chord diagram shows. */
ZV_CHORD_API int GetLowestFret(ChordPosition p);

/* Sounding MIDI pitch of every string, 0 for a muted one. Returns 0 and
 * leaves pitch untouched when p is not valid. */
ZV_CHORD_API int GetAbsolutePitch(ChordPosition p, unsigned char pitch[6]);

/* flags[i] = 1 when string i sounds the root note. Returns 0 and leaves
 * flags untouched when root is above 11 or p is not valid. */
ZV_CHORD_API int GetTonicPositions(ChordPosition p, int flags[6], int root);

/* Finds the barre: the lowest pressed string whose finger another string
 * shares, and the highest string with that finger. Returns 1 and sets
 * first and last, or returns 0 and leaves them untouched. */
ZV_CHORD_API int GetBarre(ChordPosition p, int *first, int *last);

/* Number of leading valid positions, 0..8. */
ZV_CHORD_API int GetAvailablePositions(const ChordVoicing *block);

/* Index of the lowest string whose flag is set, 6 when none is. */
ZV_CHORD_API int GetLowestTonic(const int flags[6]);

/* Semitones from the lowest string sounding the root to each string, 200
 * for a string not played. Returns 1. When p is not valid or no string
 * sounds the root, every string gets 200. */
ZV_CHORD_API int GetHalftoneIntervals(ChordPosition p, int out[6], int root);

#ifdef __cplusplus
}
static_assert(sizeof(ChordPosition) == 20, "ChordPosition must be 20 bytes");
static_assert(sizeof(ChordVoicing) == 160, "ChordVoicing must be 8 positions");
#endif
