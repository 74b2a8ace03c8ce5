/*
 * GetChord is compared with written-out fret and finger patterns: shapes moved to a root, the
 * octave drop near the nut, voicings fixed to E or A, position counts and the clearing of the
 * caller's block. A Block calls GetChord in its constructor, and the tests then compare its
 * records as whole six-string arrays, lowest string first. Muted strings hold a marker near 200
 * instead of a fret, and that marker moves with the shape.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "zv_chord.h"

namespace {

using Frets = std::array<int, 6>;

// Pitch classes counted from C = 0, the form in which GetChord takes its root.
constexpr int kC = 0, kD = 2, kE = 4, kFSharp = 6, kG = 7, kA = 9;

struct Block {
    ChordVoicing v;
    int result;
    Block(int root, const char *name) {
        std::memset(&v, 0, sizeof v);
        result = GetChord(root, name, &v);
    }
    // Takes position numbers 1..8 as the tests write them; 0 would read before the array.
    const ChordPosition &at(int position) const { return v.positions[position - 1]; }
};

// A std::array lets EXPECT_EQ compare the six strings at once, and int elements print as numbers
// in a failure.
Frets fretsOf(const ChordPosition &p) {
    Frets f{};
    for (int s = 0; s < 6; ++s)
        f[static_cast<std::size_t>(s)] = p.frets[s];
    return f;
}

Frets fingersOf(const ChordPosition &p) {
    Frets f{};
    for (int s = 0; s < 6; ++s)
        f[static_cast<std::size_t>(s)] = p.fingers[s];
    return f;
}

TEST(GetChord, ShiftsMoveableShapesToTheRootOfC) {
    const Block c(kC, "Major");
    EXPECT_EQ(c.result, 1);
    EXPECT_EQ(GetAvailablePositions(&c.v), 5);
    // Seen as a shape starting at fret 1, this one moves by 0 + 7 = 7: its fret 1 lands on 8 and
    // its fret 3 on 10.
    EXPECT_EQ(fretsOf(c.at(1)), (Frets{8, 10, 10, 9, 8, 8}));
    EXPECT_EQ(fretsOf(c.at(2)), (Frets{202, 3, 5, 5, 5, 3})); // muted marker carries the offset
    EXPECT_EQ(fretsOf(c.at(3)), (Frets{209, 209, 10, 12, 13, 12}));
    EXPECT_EQ(fretsOf(c.at(4)), (Frets{8, 7, 5, 5, 5, 8}));
    // 0 + 11 > 10: the shape drops an octave, its first-fret entries open.
    EXPECT_EQ(fretsOf(c.at(5)), (Frets{199, 3, 2, 0, 1, 0}));
    // Fingers do not take part in the shift: the muted string keeps 200 here while its fret marker
    // became 199.
    EXPECT_EQ(fingersOf(c.at(5)), (Frets{200, 4, 3, 1, 2, 1}));
    for (int pos = 1; pos <= 5; ++pos) {
        EXPECT_EQ(c.at(pos).valid, 1);
        EXPECT_EQ(c.at(pos).moveable, 1);
    }
    for (int pos = 6; pos <= 8; ++pos)
        EXPECT_EQ(c.at(pos).valid, 0);
}

TEST(GetChord, OffsetRuleAtItsBoundaries) {
    struct Case {
        int root;
        const char *name;
        int position;
        Frets frets;
    };
    // The cases sit on both sides of the limit. A sum of 10 is kept, so the lowest fret is 1 + 10
    // = 11; a sum of 11 drops by 12 to -1, which turns fret 1 into an open string.
    const Case cases[] = {
        {kE, "Major", 1, {0, 2, 2, 1, 0, 0}},                // v = -1: open E
        {kA, "Major", 2, {199, 0, 2, 2, 2, 0}},              // open A, muted marker 199
        {kG, "Major", 4, {3, 2, 0, 0, 0, 3}},                // 7 + 4 = 11 -> v = -1
        {kFSharp, "Major", 4, {14, 13, 11, 11, 11, 14}},     // 6 + 4 = 10 stays
        {kD, "Minor (m)", 3, {199, 199, 0, 2, 3, 1}},        // open D minor
        {11, "Major", 1, {7, 9, 9, 8, 7, 7}},                // 11 + 7 = 18 -> v = 6
    };
    for (const Case &c : cases) {
        const Block b(c.root, c.name);
        EXPECT_EQ(fretsOf(b.at(c.position)), c.frets) << c.name << " root " << c.root << " pos " << c.position;
    }
}

TEST(GetChord, FixedVoicingsFollowTheMoveableOnesForEAndAOnly) {
    const Block e(kE, "Major");
    EXPECT_EQ(GetAvailablePositions(&e.v), 8);
    EXPECT_EQ(fingersOf(e.at(1)), (Frets{1, 3, 4, 2, 1, 1})); // open strings keep the shape's finger
    EXPECT_EQ(fretsOf(e.at(6)), (Frets{0, 7, 9, 9, 9, 7}));
    EXPECT_EQ(fretsOf(e.at(8)), (Frets{0, 2, 2, 4, 5, 4}));
    // These voicings ring with an open low string, which cannot move along the neck, so they are
    // not marked moveable.
    for (int pos = 6; pos <= 8; ++pos)
        EXPECT_EQ(e.at(pos).moveable, 0);

    const Block a(kA, "Major");
    EXPECT_EQ(fretsOf(a.at(6)), (Frets{0, 0, 7, 9, 10, 9}));
    EXPECT_EQ(fretsOf(a.at(8)), (Frets{200, 0, 11, 9, 10, 9}));
    EXPECT_EQ(fingersOf(a.at(8)), (Frets{200, 200, 3, 1, 2, 1}));

    // Fixed voicings of the other root are skipped without leaving a gap.
    const Block aug(kA, "Augmented (5+)");
    // Four moveable shapes and one voicing for A make 5, with the fixed one directly at position
    // 5.
    EXPECT_EQ(GetAvailablePositions(&aug.v), 5);
    EXPECT_EQ(fretsOf(aug.at(5)), (Frets{200, 0, 3, 2, 2, 1}));
}

TEST(GetChord, PositionCountsOfTheListedTypes) {
    struct Case {
        const char *name;
        // Expected counts: onE for root 4, onA for root 9, other for the remaining ten roots.
        // "Minor (m)" gains three positions on E and none on A.
        int other, onE, onA;
    };
    const Case cases[] = {
        {"Major", 5, 8, 8},           {"Minor (m)", 5, 8, 5},        {"Minor 7th (m7)", 5, 8, 7},
        {"Major 7th (maj7)", 6, 8, 7}, {"7th (7)", 5, 8, 8},          {"Diminished (dim)", 8, 8, 8},
        {"Add 9th (add9)", 4, 5, 4},  {"Minor add 9th (m add9)", 4, 5, 4}, {"Augmented (5+)", 4, 5, 5},
        {"Minor 11th (m11)", 4, 4, 4}, {"13th #9th (13#9)", 1, 1, 1}, {"Triad:Diminished", 4, 4, 4},
    };
    for (const Case &c : cases) {
        for (int root = 0; root < 12; ++root) {
            const int expected = root == kE ? c.onE : root == kA ? c.onA : c.other;
            const Block b(root, c.name);
            EXPECT_EQ(GetAvailablePositions(&b.v), expected) << c.name << " root " << root;
        }
    }
    // This type reaches 8 positions on each root with moveable shapes alone.
    for (int root = 0; root < 12; ++root) {
        const Block dim(root, "Diminished (dim)");
        for (int pos = 1; pos <= 8; ++pos)
            EXPECT_EQ(dim.at(pos).moveable, 1);
    }
}

// Open chords players look for first are in the block of their root, as a
// moved shape or a fixed voicing.
TEST(GetChord, OpenPositionChordsOfTheOtherTypes) {
    constexpr int x = 200; // compared as muted, whatever the marker
    struct Case {
        int root;
        const char *name;
        Frets frets;
    };
    const Case cases[] = {
        {kG, "7th sus. 4th (7sus4)", {3, 3, 0, 0, 1, 1}}, {kC, "9th (9)", {x, 3, 2, 3, 3, 3}},
        {kE, "7th b9th (7b9)", {0, 2, 0, 1, 0, 1}},      {kE, "13th (13)", {0, x, 0, 1, 2, 2}},
        {kA, "Minor 9th (m9)", {x, 0, 2, 4, 1, 3}},      {kG, "6th (6)", {3, 2, 0, 0, 0, 0}},
        {kC, "Sustained 4th (sus4)", {x, 3, 3, 0, 1, 1}}, {kA, "9th (9)", {x, 0, 2, 4, 2, 3}},
        {11, "Minor 7th b5th (m7b5)", {x, 2, 0, 2, 0, 1}},
    };
    for (const Case &c : cases) {
        const Block b(c.root, c.name);
        // The chord may be at any position of the block; the test fixes that it is there, not
        // where.
        bool found = false;
        for (int pos = 1; pos <= GetAvailablePositions(&b.v); ++pos) {
            Frets f = fretsOf(b.at(pos));
            for (int &fret : f)
                fret = fret > 24 ? x : fret;
            found = found || f == c.frets;
        }
        EXPECT_TRUE(found) << c.name << " root " << c.root;
    }
}

TEST(GetChord, ClearsTheWholeBlockFirst) {
    ChordVoicing v;
    // 0xAB makes the fields non-zero, so a record that GetChord skipped would count as valid.
    std::memset(&v, 0xAB, sizeof v);
    GetChord(kE, "Major", &v);
    ASSERT_EQ(GetAvailablePositions(&v), 8);
    // The same block goes from 8 positions to 4, so records 4..7 of the E chord would survive if
    // GetChord wrote only the positions it needs.
    EXPECT_EQ(GetChord(kC, "Add 9th (add9)", &v), 7);
    EXPECT_EQ(GetAvailablePositions(&v), 4);
    for (int i = 4; i < 8; ++i) {
        EXPECT_EQ(v.positions[i].valid, 0);
        EXPECT_EQ(fretsOf(v.positions[i]), (Frets{}));
        EXPECT_EQ(fingersOf(v.positions[i]), (Frets{}));
    }
}

TEST(GetChord, UnknownNameOrRootLeavesAnEmptyBlock) {
    ChordVoicing v;
    for (const char *name : {"", "Maj", "Major "}) {
        // Refilled on each turn, because the call before has already cleared the block.
        std::memset(&v, 0x11, sizeof v);
        EXPECT_EQ(GetChord(kC, name, &v), 0) << '"' << name << '"';
        EXPECT_EQ(GetAvailablePositions(&v), 0);
        for (const ChordPosition &p : v.positions)
            EXPECT_EQ(fretsOf(p), (Frets{}));
    }
    for (int root : {-1, 12, 1000}) {
        std::memset(&v, 0x11, sizeof v);
        // The type number comes from the name alone: a root outside 0..11 still returns 1 but
        // gives no positions.
        EXPECT_EQ(GetChord(root, "Major", &v), 1);
        EXPECT_EQ(GetAvailablePositions(&v), 0) << root;
    }
    // With a null block the call is a plain lookup of the type number.
    EXPECT_EQ(GetChord(kC, "Major", nullptr), 1);
}

} // namespace
