// How readily a guitarist plays a fingering the search admits: the one place
// the engine's ranking weights live.
#pragma once

#include <array>
#include <cstdint>

#include "chord_formula.h"
#include "tuning.h"

namespace voicing {

// The kinds of compact four-string voicing of a four-tone chord: close
// position raised from its lowest note, as jazz players name them.
enum class FourStringKind { None, Drop2, Drop3 };

// Four sounding strings with four different tones that, with the lowest
// note an octave up, lie within one octave: drop 2 when that note lands
// second from the top, drop 3 when second from the bottom; on four
// adjacent strings (drop 2) or the lowest string, one muted, three adjacent
// (drop 3).
FourStringKind fourStringKind(const std::array<std::uint8_t, 6> &frets, const Tuning &tuning);

// Points against a fingering (frets as the search writes them, fingers as
// assignFingers gives them) of the formula's chord on root: lower is
// played first. Open strings and the strings under a shape's barre count
// for it, each finger, a barre, a wide stretch, the hand's distance from
// the nut, muted strings (most of all between sounding ones), a bass other
// than the root and a chord tone left out count against it.
// Picking the eight: each one already picked of the same kind (with open
// strings, or moveable) within four frets of the hand, and each picked one
// that differs on one string only, count against a candidate, so that the
// eight spread along the neck and show different shapes while the best near
// the nut still come first. An open chord does not crowd the barre shape
// next to it: players look for both.
inline constexpr int kCrowdedStretchCost = 25;
inline constexpr int kVariantCost = 10;

int playabilityCost(const std::array<std::uint8_t, 6> &frets, const std::array<std::uint8_t, 6> &fingers,
                    const ChordFormula &formula, int root, const Tuning &tuning);

} // namespace voicing
