// Every playable voicing of a chord in a tuning and under a capo, filtered
// as a player asks: the list behind quor-chords --all.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tuning.h"
#include "zv_chord.h"

namespace voicing {

struct VoicingFilter {
    std::optional<int> bass; // pitch class 0..11 of the lowest sounding note
    int lowestFret = 0;      // counted from the capo
    int highestFret = 24;
};

// Every voicing of root (0..11, the chord that sounds) and the type with
// the capo, the stretched ones too, most playable first, that passes the
// filter: all its frets lie within the filter's frets and below the end of
// the neck, and its lowest sounding note is the bass asked for. The frets
// count from the capo, as fingeringsFor writes them. Empty for an unknown
// type or root.
std::vector<ChordPosition> listVoicings(int root, const char *typeName, const Tuning &tuning, int capo,
                                        const VoicingFilter &filter);

// The pitch class of the lowest note a voicing sounds, -1 when it sounds
// none.
int bassOf(const ChordPosition &position, const Tuning &tuning, int capo);

} // namespace voicing
