/*
 * Hand-built fingerings are fed to the functions that read a ChordPosition: fret range, pitches,
 * root strings, intervals, barre and position count. Literal records keep these tests independent
 * of the shapes GetChord produces. GetTonicPositions fills the flags from which GetLowestTonic
 * picks the lowest root string, and GetHalftoneIntervals measures from that string. Further cases
 * fix what happens to the outputs when a record is invalid or a root is out of range.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "zv_chord.h"

namespace {

using Six = std::array<int, 6>;

ChordPosition position(Six frets, Six fingers, int valid = 1, int moveable = 1) {
    ChordPosition p;
    for (int s = 0; s < 6; ++s) {
        // The int values are narrowed to a byte, so they have to stay within 0..255; the muted
        // markers around 200 fit.
        p.frets[s] = static_cast<uint8_t>(frets[static_cast<std::size_t>(s)]);
        p.fingers[s] = static_cast<uint8_t>(fingers[static_cast<std::size_t>(s)]);
    }
    p.valid = valid;
    p.moveable = moveable;
    return p;
}

// The finger value of a string without a finger; some cases below use it as a muted fret as well.
constexpr int N = 200;
// The shape of kBarreC eight frets lower with the same fingers. Its finger 1 rests on open
// strings, which is what tells a real barre from a nominal one below.
const ChordPosition kOpenE = position({0, 2, 2, 1, 0, 0}, {1, 3, 4, 2, 1, 1});
const ChordPosition kBarreC = position({8, 10, 10, 9, 8, 8}, {1, 3, 4, 2, 1, 1});
const ChordPosition kFixedE = position({0, 7, 9, 9, 9, 7}, {N, 1, 2, 3, 4, 1}, 1, 0);
const ChordPosition kFixedA = position({200, 0, 11, 9, 10, 9}, {N, N, 3, 1, 2, 1}, 1, 0);
const ChordPosition kSecondC = position({202, 3, 5, 5, 5, 3}, {N, 1, 2, 3, 4, 1});
const ChordPosition kOpenC = position({199, 3, 2, 0, 1, 0}, {N, 4, 3, 1, 2, 1});
// Its frets read like six open strings, so the valid flag alone marks it as empty.
const ChordPosition kEmpty = position({0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, 0, 0);

Six pitches(const ChordPosition &p) {
    unsigned char out[6] = {};
    EXPECT_EQ(GetAbsolutePitch(p, out), 1);
    return {out[0], out[1], out[2], out[3], out[4], out[5]};
}

TEST(FingeringQueries, FretRangeOfADiagram) {
    struct Case {
        const char *what;
        ChordPosition p;
        int highest, lowest;
    };
    // An open string does not make the lowest fret 0: open E gives 1, its lowest pressed fret.
    // With all strings muted the marker 200 itself comes back as the lowest.
    const Case cases[] = {
        {"open E", kOpenE, 2, 1},
        {"barre C", kBarreC, 10, 8},
        {"fixed E, pressed at 7 and up", kFixedE, 9, 7},
        {"fixed A, muted and open passed over", kFixedA, 11, 9},
        {"open C", kOpenC, 3, 1},
        {"empty record", kEmpty, 1, 1},
        {"all muted", position({200, 200, 200, 200, 200, 200}, {N, N, N, N, N, N}), 1, 200},
        {"open with a pressed 6th fret", position({0, 6, 0, 0, 0, 0}, {N, 1, N, N, N, N}), 6, 1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(GetHigestFret(c.p), c.highest) << c.what;
        EXPECT_EQ(GetLowestFret(c.p), c.lowest) << c.what;
    }
}

TEST(FingeringQueries, SoundingPitchesAndRootStrings) {
    // The open strings are MIDI notes 40, 45, 50, 55, 59 and 64; adding the frets 0 2 2 1 0 0
    // gives this row.
    EXPECT_EQ(pitches(kOpenE), (Six{40, 47, 52, 56, 59, 64}));
    // A muted string reports pitch 0.
    EXPECT_EQ(pitches(kSecondC), (Six{0, 48, 55, 60, 64, 67}));

    int flags[6] = {};
    ASSERT_EQ(GetTonicPositions(kSecondC, flags, 0), 1);
    // The pitches 48 and 60 are multiples of 12, so strings 1 and 3 sound the root C.
    EXPECT_EQ((Six{flags[0], flags[1], flags[2], flags[3], flags[4], flags[5]}), (Six{0, 1, 0, 1, 0, 0}));
    EXPECT_EQ(GetLowestTonic(flags), 1);

    ASSERT_EQ(GetTonicPositions(kOpenE, flags, 4), 1);
    EXPECT_EQ((Six{flags[0], flags[1], flags[2], flags[3], flags[4], flags[5]}), (Six{1, 0, 1, 0, 0, 1}));
    EXPECT_EQ(GetLowestTonic(flags), 0);

    int intervals[6] = {};
    EXPECT_EQ(GetHalftoneIntervals(kSecondC, intervals, 0), 1);
    // Measured from 48, the lowest C: 55 - 48 = 7, 60 - 48 = 12 and so on, with 200 for the muted
    // string.
    EXPECT_EQ((Six{intervals[0], intervals[1], intervals[2], intervals[3], intervals[4], intervals[5]}),
              (Six{200, 0, 7, 12, 16, 19}));
    // A string below the lowest root string gives a negative interval.
    const ChordPosition cOverE = position({0, 3, 2, 0, 1, 0}, {N, 3, 2, N, 1, N});
    EXPECT_EQ(GetHalftoneIntervals(cOverE, intervals, 0), 1);
    // The open low E is 40 and the lowest C is 48, hence 40 - 48 = -8.
    EXPECT_EQ(intervals[0], -8);
    EXPECT_EQ(intervals[1], 0);
}

TEST(FingeringQueries, InvalidPositionsAndRootsLeaveOutputsUntouched) {
    unsigned char pitch[6] = {9, 9, 9, 9, 9, 9};
    EXPECT_EQ(GetAbsolutePitch(kEmpty, pitch), 0);
    EXPECT_EQ(pitch[0], 9);

    int flags[6] = {7, 7, 7, 7, 7, 7};
    EXPECT_EQ(GetTonicPositions(kEmpty, flags, 0), 0);
    EXPECT_EQ(GetTonicPositions(kOpenE, flags, 12), 0);
    EXPECT_EQ(flags[0], 7);
    // 11 is the highest root accepted; 12 was refused just above.
    EXPECT_EQ(GetTonicPositions(kOpenE, flags, 11), 1);

    // No root string (or no fingering): every string gets "not played".
    int intervals[6] = {};
    EXPECT_EQ(GetHalftoneIntervals(kEmpty, intervals, 0), 1);
    // Open E sounds no C#, so there is no string to measure from, yet the call still returns 1.
    EXPECT_EQ(GetHalftoneIntervals(kOpenE, intervals, 1), 1);
    for (int v : intervals)
        EXPECT_EQ(v, 200);
}

TEST(FingeringQueries, Barre) {
    struct Case {
        const char *what;
        ChordPosition p;
        int found, first, last;
    };
    const Case cases[] = {
        {"open E: the finger-1 strings are open", kOpenE, 0, -1, -1},
        {"barre C", kBarreC, 1, 0, 5},
        {"fixed E", kFixedE, 1, 1, 5},
        {"open C: the finger-1 strings are open", kOpenC, 0, -1, -1},
        {"second C", kSecondC, 1, 1, 5},
        // The frets of the two ends are not compared.
        {"shared finger at two frets", position({N, 3, 5, 1, N, N}, {N, 2, 4, 2, N, N}), 1, 1, 3},
    };
    for (const Case &c : cases) {
        // Both start at -1, so the cases without a barre also hold when GetBarre leaves its
        // outputs alone.
        int first = -1, last = -1;
        EXPECT_EQ(GetBarre(c.p, &first, &last), c.found) << c.what;
        EXPECT_EQ(first, c.first) << c.what;
        EXPECT_EQ(last, c.last) << c.what;
    }
}

TEST(FingeringQueries, CountsLeadingValidPositionsOnly) {
    ChordVoicing v;
    std::memset(&v, 0, sizeof v);
    EXPECT_EQ(GetAvailablePositions(&v), 0);
    for (ChordPosition &p : v.positions)
        p.valid = 1;
    EXPECT_EQ(GetAvailablePositions(&v), 8);
    // Records 4..7 stay valid, so a result of 3 shows that counting stops at the first gap.
    v.positions[3].valid = 0;
    EXPECT_EQ(GetAvailablePositions(&v), 3);
    EXPECT_EQ(GetAvailablePositions(nullptr), 0);

    const int none[6] = {0, 0, 0, 0, 0, 0};
    const int high[6] = {0, 0, 0, 0, 0, 1};
    // Without a root string the result is 6, one past the last string index.
    EXPECT_EQ(GetLowestTonic(none), 6);
    EXPECT_EQ(GetLowestTonic(high), 5);
}

} // namespace
