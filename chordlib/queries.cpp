/*
 * Answers questions about a stored fingering: its fret range, pitches, root strings, intervals and
 * barre, and how many records of a block are filled. The pitch questions go through pitchesOf,
 * which converts all six strings at once, and soundsRoot, which tests one pitch against the root.
 * Positions arrive by value and no state is kept between calls.
 */
#include "zv_chord.h"

#include <array>
#include <cstddef>

#include "byte_lanes.h"

using namespace zvchord;

namespace {

// Open-string pitches 40, 45, 50, 55, 59, 64 as byte lanes, low E first.
constexpr std::uint64_t kOpenPitches = 0x0000403b37322d28ULL;

// The exports below share these, so that GetHalftoneIntervals computes the
// pitches once: fret + open pitch for frets below 30, else 0.
inline void pitchesOf(const ChordPosition &p, unsigned char pitch[6]) {
    const std::uint64_t frets = loadSix(p.frets);
    // Fret 3 on the low E string gives 40 + 3 = 43; a muted 200 is at least 30, so the mask clears
    // its lane to 0.
    storeSix(pitch, addLanes(frets, kOpenPitches) & ~lanesAtLeast(frets, 30));
}

// A string sounds the root when its pitch lies 0, 12, .. 60 semitones above
// MIDI note 36 + root; a muted string (pitch 0) never does.
constexpr auto kRootOctaves = [] {
    std::array<bool, 256> octaves{};
    for (int above = 0; above <= 60; above += 12)
        octaves[static_cast<std::size_t>(above)] = true;
    return octaves;
}();

inline bool soundsRoot(unsigned char pitch, int root) {
    const int above = pitch - (root + 36);
    // Pitch 48 with root 0 is 12 above 36 and matches. The mask keeps the index inside the table,
    // and the sign test rejects differences that wrapped.
    return kRootOctaves[static_cast<std::size_t>(above & 0xFF)] && above >= 0;
}

} // namespace

extern "C" {

int GetHigestFret(ChordPosition p) {
    int highest = 1;
    for (uint8_t fret : p.frets) {
        if (fret < 40 && fret > highest)
            highest = fret;
    }
    return highest;
}

int GetLowestFret(ChordPosition p) {
    int lowest = p.frets[0];
    for (uint8_t fret : p.frets) {
        if (fret < lowest)
            lowest = fret;
    }
    if (lowest != 0)
        return lowest;
    // With open strings the diagram starts at the nut, unless a pressed
    // fret lies at the 7th fret or higher.
    if (GetHigestFret(p) < 7)
        return 1;
    // 50 is never returned: a highest fret of 7 or more means some fret in 7..39 replaces it.
    // Frets 0 7 9 9 0 0 give 7.
    lowest = 50;
    for (uint8_t fret : p.frets) {
        if (fret != 0 && fret < lowest)
            lowest = fret;
    }
    return lowest;
}

int GetAbsolutePitch(ChordPosition p, unsigned char pitch[6]) {
    if (p.valid == 0 || pitch == nullptr)
        return 0;
    pitchesOf(p, pitch);
    return 1;
}

int GetTonicPositions(ChordPosition p, int flags[6], int root) {
    if (root > 11 || flags == nullptr || p.valid == 0)
        return 0;
    unsigned char pitch[ZV_STRINGS];
    pitchesOf(p, pitch);
    for (int s = 0; s < ZV_STRINGS; ++s)
        flags[s] = soundsRoot(pitch[s], root) ? 1 : 0;
    return 1;
}

int GetBarre(ChordPosition p, int *first, int *last) {
    for (int i = 0; i < ZV_STRINGS; ++i) {
        const uint8_t finger = p.fingers[i];
        if (p.frets[i] == 0 || finger >= 30)
            continue;
        // Searching from the high end finds the widest span: fingers 1 3 4 2 1 1 give first 0 and
        // last 5.
        for (int j = ZV_STRINGS - 1; j >= 0; --j) {
            if (j != i && p.fingers[j] == finger) {
                if (first != nullptr)
                    *first = i;
                if (last != nullptr)
                    *last = j;
                return 1;
            }
        }
    }
    return 0;
}

int GetAvailablePositions(const ChordVoicing *block) {
    if (block == nullptr)
        return 0;
    int count = 0;
    // Stops at the first empty record, which is enough because GetChord fills a block from the
    // front without gaps.
    while (count < ZV_POSITIONS && block->positions[count].valid != 0)
        ++count;
    return count;
}

int GetLowestTonic(const int flags[6]) {
    if (flags == nullptr)
        return ZV_STRINGS;
    for (int s = 0; s < ZV_STRINGS; ++s) {
        if (flags[s] != 0)
            return s;
    }
    return ZV_STRINGS;
}

int GetHalftoneIntervals(ChordPosition p, int out[6], int root) {
    if (out == nullptr)
        return 1;
    unsigned char pitch[ZV_STRINGS];
    int lowestRoot = ZV_STRINGS;
    if (p.valid != 0 && root <= 11) {
        pitchesOf(p, pitch);
        for (int s = 0; s < ZV_STRINGS; ++s) {
            if (soundsRoot(pitch[s], root)) {
                lowestRoot = s;
                break;
            }
        }
    }
    // Also covers an invalid position or a root above 11, where pitch was never filled and must
    // not be read.
    if (lowestRoot == ZV_STRINGS) {
        for (int s = 0; s < ZV_STRINGS; ++s)
            out[s] = 200;
        return 1;
    }
    const int reference = pitch[lowestRoot];
    // Frets 200 3 2 0 1 0 with root 0 have reference 48 and give 200 0 4 7 12 16. A string
    // sounding below the reference gets a negative interval.
    for (int s = 0; s < ZV_STRINGS; ++s)
        out[s] = p.frets[s] >= 28 ? 200 : pitch[s] - reference;
    return 1;
}

} // extern "C"
