#include "zv_chord.h"

namespace {

constexpr unsigned char kOpenPitch[ZV_STRINGS] = {40, 45, 50, 55, 59, 64};

// The exports below share these, so that GetHalftoneIntervals computes the
// pitches once.
inline void pitchesOf(const ChordPosition &p, unsigned char pitch[6]) {
    for (int s = 0; s < ZV_STRINGS; ++s)
        pitch[s] = p.frets[s] < 30 ? static_cast<unsigned char>(p.frets[s] + kOpenPitch[s]) : 0;
}

// A string sounds the root when its pitch lies 0, 12, .. 60 semitones above
// MIDI note 36 + root; a muted string (pitch 0) never does.
inline bool soundsRoot(unsigned char pitch, int root) {
    const int above = pitch - (root + 36);
    return above >= 0 && above <= 60 && above % 12 == 0;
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
    unsigned char pitch[ZV_STRINGS] = {};
    int lowestRoot = ZV_STRINGS;
    if (p.valid != 0 && root <= 11) {
        pitchesOf(p, pitch);
        for (int s = 0; s < ZV_STRINGS && lowestRoot == ZV_STRINGS; ++s) {
            if (soundsRoot(pitch[s], root))
                lowestRoot = s;
        }
    }
    for (int s = 0; s < ZV_STRINGS; ++s) {
        if (p.frets[s] >= 28 || lowestRoot == ZV_STRINGS)
            out[s] = 200;
        else
            out[s] = pitch[s] - pitch[lowestRoot];
    }
    return 1;
}

} // extern "C"
