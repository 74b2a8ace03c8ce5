#include "played_fingers.h"

namespace voicing {

std::array<std::uint8_t, 6> playedFingers(const ChordPosition &p) {
    std::array<std::uint8_t, 6> fingers{};
    bool fingerOnOpenString = false;
    bool indexPresses = false;
    for (int s = 0; s < 6; ++s) {
        const bool open = p.frets[s] == 0;
        // A muted string's fret is 200 moved with the shape: above any fret.
        const bool pressed = !open && p.frets[s] <= 24 && p.fingers[s] < ZV_NO_FINGER;
        fingerOnOpenString = fingerOnOpenString || (open && p.fingers[s] < ZV_NO_FINGER);
        indexPresses = indexPresses || (pressed && p.fingers[s] == 1);
        fingers[static_cast<std::size_t>(s)] = open ? static_cast<std::uint8_t>(ZV_NO_FINGER) : p.fingers[s];
    }
    // Only a barre that came down to the nut renumbers the hand.
    if (fingerOnOpenString && !indexPresses) {
        for (std::uint8_t &f : fingers) {
            if (f >= 2 && f <= 4)
                --f;
        }
    }
    return fingers;
}

} // namespace voicing
