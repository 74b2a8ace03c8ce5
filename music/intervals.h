// Intervals: semitone counts by name, the names the chord info dialog gives
// them, and the degrees of the chord formulas ("1", "3b", "5#", "7bb", "13").
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "notes.h"

namespace music {

// Semitones above the root, by the degree a chord formula gives them.
namespace semitones {
inline constexpr int kRoot = 0;
inline constexpr int kFlatNinth = 1;
inline constexpr int kNinth = 2;
inline constexpr int kSharpNinth = 3;
inline constexpr int kMinorThird = 3;
inline constexpr int kMajorThird = 4;
inline constexpr int kEleventh = 5;
inline constexpr int kFlatFifth = 6;
inline constexpr int kFifth = 7;
inline constexpr int kSharpFifth = 8;
inline constexpr int kSixth = 9;
inline constexpr int kThirteenth = 9;
inline constexpr int kDiminishedSeventh = 9;
inline constexpr int kMinorSeventh = 10;
inline constexpr int kMajorSeventh = 11;
inline constexpr int kOctave = 12;
} // namespace semitones

// The name of an interval of 0..23 semitones, "Tonic", "2b" ... "Octave",
// "9b" ... "14 (7)"; other counts are first brought into 0..23 by whole
// octaves.
std::string_view intervalName(int semitones);

// Semitones above the root of one degree as the formulas spell it: "1" 0,
// "3b" 3, "5#" 8, "7bb" 9, "9" 14, "13" 21. Nothing for anything else.
std::optional<int> degreeSemitones(std::string_view degree);

// The degree's number: "11#" gives 11, "3b" 3; 0 without one.
int degreeNumber(std::string_view degree);

// The note a degree names above a spelled root: the letter counts up from
// the root's by the degree's number, the accidentals make up the semitones
// ("3" above Bb is D, "3" above F# is A#, "7bb" above C is Bbb).
SpelledNote spellDegree(const SpelledNote &root, std::string_view degree);

// A degree as players label it, the accidental first: "7b" gives "b7",
// "5#" "#5", "3b" "b3", "7bb" "bb7", "13" "13".
std::string degreeLabel(std::string_view degree);
// The label of a note 0..11 semitones above a scale's tonic (others are
// brought into 0..11): "1", "b2", "2", "b3", "3", "4", "b5", "5", "b6", "6",
// "b7", "7".
std::string_view scaleDegreeLabel(int semitones);
// The label of a note above a chord's root: the chord's own degree where
// its formula (the catalogue's spelling, "1 , 3 , 5 , 7b , 9") has one for
// that note, else the scale degree.
std::string chordDegreeLabel(std::string_view formula, int semitones);

} // namespace music
