// Fingerings of any chord in any tuning, found by search rather than read
// from the library's table. Plain C++, no state; safe from any thread.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "tuning.h"
#include "zv_chord.h"

namespace voicing {

// The highest fret a fingering presses, and how many frets one hand spans.
inline constexpr int kHighestFret = 15;
inline constexpr int kHandSpan = 4;
// A stretched hand: five frets, as the library's table allows.
inline constexpr int kWideHandSpan = 5;

// What a hand may do: Hand keeps to four frets with finger 1 as the only
// barre, on the lowest fret; Stretched also reaches five frets and lays any
// finger across adjacent strings on one fret (x 3 2 3 3 3, x 3 5 5 4 5).
enum class Reach { Hand, Stretched };

// Fills block (cleared as GetChord clears it) with up to eight fingerings of root (0..11)
// and the catalogue type in the tuning, best first, written as the library
// writes its records: frets 0..highestFret (at most 15) relative to the
// capo or nut, ZV_MUTED for a string not played, fingers 1..4 and
// ZV_NO_FINGER, valid 1, moveable 1 when no open string sounds (the shape
// slides), else 0. Every fingering sounds only chord tones and every tone
// that names the chord; a triad sounds three adjacent strings with the
// inversion's tone lowest, a power chord has the root lowest. It spans at
// most four frets, needs at most four fingers (one of them may be a barre on
// the lowest fret over pressed strings only), has at most one muted string
// between sounding ones, and its fingers follow the frets. Ranked by
// playabilityCost (playability.h); spread over the neck, no two in the same
// four frets while others are left. Returns the count, 0 for an unknown type
// or a root outside 0..11.
int findVoicings(int root, const char *typeName, const Tuning &tuning, ChordVoicing *block,
                 int highestFret = kHighestFret);

// Every fingering the rules above admit for the reach, most playable first,
// before the eight are picked, written as above. Empty for an unknown type or root.
std::vector<ChordPosition> allVoicings(int root, const char *typeName, const Tuning &tuning,
                                       int highestFret = kHighestFret, Reach reach = Reach::Hand);

// The fingers of frets (0 open, 1..24 pressed, 199..210 muted): one per
// pressed fret in fret order, low string first on the same fret, and finger
// 1 as a barre across the lowest fret when four fingers are not enough
// otherwise. False, and fingers untouched, when the frets take more than
// four fingers, or a pressed span above four frets. Stretched: where that
// fails, five frets and one finger across adjacent strings on a fret.
bool assignFingers(const std::array<std::uint8_t, 6> &frets, std::array<std::uint8_t, 6> &fingers,
                   Reach reach = Reach::Hand);

} // namespace voicing
