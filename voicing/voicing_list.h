// Every playable voicing of a chord in a tuning and under a capo, filtered
// as a player asks: the list behind quor-chords --all.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tuning.h"
#include "zv_chord.h"

namespace voicing {

// What a player asks of a voicing; every field left as it is lets all pass.
struct VoicingFilter {
    std::optional<int> bass;    // pitch class 0..11 of the lowest sounding note
    std::optional<int> topNote; // pitch class 0..11 of the highest sounding note
    int lowestFret = 0;         // counted from the capo
    int highestFret = 24;
    unsigned strings = 0x3F;    // bit per string, low string first: the strings that may sound
    int soundingStrings = 0;    // exactly this many sound; 0 for any number
    bool drop2 = false;         // drop 2 or drop 3 voicings only (both when both are set)
    bool drop3 = false;
    bool openStringsOnly = false; // with an open string sounding
};

// Every voicing of root (0..11, the chord that sounds) and the type with
// the capo, the stretched ones too, most playable first, that passes the
// filter (see passes; nothing lies past the end of the neck). The frets
// count from the capo, as fingeringsFor writes them. Empty for an unknown
// type or root.
std::vector<ChordPosition> listVoicings(int root, const char *typeName, const Tuning &tuning, int capo,
                                        const VoicingFilter &filter);

// The pitch class of the lowest note a voicing sounds, -1 when it sounds
// none.
int bassOf(const ChordPosition &position, const Tuning &tuning, int capo);

// The pitch class of the highest note a voicing sounds, -1 when it sounds
// none.
int topNoteOf(const ChordPosition &position, const Tuning &tuning, int capo);

// Whether the voicing passes the filter: its frets within the filter's,
// only the strings allowed sounding and as many as asked, the kind of drop
// voicing, an open string, the bass and the top note asked for, as it
// sounds in the tuning with the capo.
bool passes(const ChordPosition &position, const VoicingFilter &filter, const Tuning &tuning, int capo);

// The line that says a filter left nothing: "No voicing of C Major with E
// in the bass fits frets 0 to 4" (without a bass: "No voicing of C Major
// fits frets 0 to 4").
std::string noVoicingText(const std::string &chord, const std::string &bass, int lowestFret, int highestFret);

} // namespace voicing
