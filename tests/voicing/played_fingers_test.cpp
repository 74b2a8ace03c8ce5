#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "played_fingers.h"
#include "zv_chord.h"

namespace {

using Six = std::array<std::uint8_t, 6>;
constexpr std::uint8_t N = ZV_NO_FINGER;

// The position of root and type whose frets are these, low E first.
ChordPosition positionWith(int root, const char *type, const Six &frets) {
    ChordVoicing block{};
    GetChord(root, type, &block);
    for (const ChordPosition &p : block.positions) {
        if (p.valid != 0 && Six{p.frets[0], p.frets[1], p.frets[2], p.frets[3], p.frets[4], p.frets[5]} == frets)
            return p;
    }
    ADD_FAILURE() << "no such position";
    return {};
}

TEST(PlayedFingers, ABarreThatCameDownToTheNutLeavesTheIndexFree) {
    const struct {
        const char *what;
        int root;
        const char *type;
        Six frets;
        Six played;
    } cases[] = {
        // The moveable C and E shapes at the nut: the hand of the open chords.
        {"open C", 0, "Major", {200 - 1, 3, 2, 0, 1, 0}, {N, 3, 2, N, 1, N}},
        {"open E", 4, "Major", {0, 2, 2, 1, 0, 0}, {N, 2, 3, 1, N, N}},
        // Up the neck nothing changes: the barre is the index.
        {"E shape at the 8th fret", 0, "Major", {8, 10, 10, 9, 8, 8}, {1, 3, 4, 2, 1, 1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const ChordPosition p = positionWith(c.root, c.type, c.frets);
        EXPECT_EQ(voicing::playedFingers(p), c.played);
    }
}

TEST(PlayedFingers, AFingeringWhoseIndexStillPressesKeepsItsNumbers) {
    // x 0 2 2 2 0 with fingers 1 2 3 on the fretted strings: nothing moves.
    ChordPosition p{};
    const Six frets{200, 0, 2, 2, 2, 0};
    const Six fingers{N, N, 1, 2, 3, N};
    for (int s = 0; s < 6; ++s) {
        p.frets[s] = frets[static_cast<std::size_t>(s)];
        p.fingers[s] = fingers[static_cast<std::size_t>(s)];
    }
    p.valid = 1;
    EXPECT_EQ(voicing::playedFingers(p), fingers);
}

} // namespace
