// The fingers a guitarist puts down for a fingering. The chord library
// keeps a moveable shape's fingers as the table has them, also where the
// shape comes down to the nut and its barre lands on fret 0; shown that way,
// the open C would read 4 3 - 2 -. Played, the open strings take no finger
// and, when the index finger has nothing left to press, every other finger
// moves down one: x 3 2 0 1 0 is fingered 3 2 - 1 -.
#pragma once

#include <array>
#include <cstdint>

#include "zv_chord.h"

namespace voicing {

// ZV_NO_FINGER where no finger presses.
std::array<std::uint8_t, 6> playedFingers(const ChordPosition &position);

} // namespace voicing
