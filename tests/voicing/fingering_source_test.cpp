/*
 * Checks where fingeringsFor takes its voicings from and how they sound. In standard tuning the
 * block must equal GetChord's byte for byte; in another tuning it must equal what findVoicings
 * finds. A capo lowers the root that is looked up, and soundingPitches adds the capo back, so the
 * frets in a block count from the capo.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "fingering_source.h"
#include "voicing_search.h"

namespace {

using voicing::fingeringsFor;

std::string typeName(int index) {
    char name[50] = {};
    GetTypeName(index, name);
    return name;
}

TEST(FingeringSource, StandardTuningWithoutCapoIsTheLibrarysOwn) {
    const voicing::Tuning standard = voicing::standardTuning();
    for (int type = 0; type < GetKnownChordTypes(); ++type) {
        const std::string name = typeName(type);
        for (int root = 0; root < 12; ++root) {
            ChordVoicing table, ours;
            // Both blocks start with the same nonzero filler, so bytes that neither call writes
            // still compare equal, while a byte written by only one of them shows up.
            std::memset(&table, 0x11, sizeof table);
            std::memset(&ours, 0x11, sizeof ours);
            const int number = GetChord(root, name.c_str(), &table);
            EXPECT_EQ(fingeringsFor(root, name.c_str(), standard, 0, &ours), number);
            EXPECT_EQ(std::memcmp(&table, &ours, sizeof table), 0) << name << " root " << root;
            for (int i = 0; i < GetAvailablePositions(&table); ++i) {
                unsigned char a[6] = {}, b[6] = {};
                GetAbsolutePitch(table.positions[i], a);
                voicing::soundingPitches(table.positions[i], standard, 0, b);
                EXPECT_EQ(std::memcmp(a, b, 6), 0);
            }
        }
    }
}

TEST(FingeringSource, ACapoPlaysTheShapeOfTheRootBelow) {
    EXPECT_EQ(voicing::shapeRoot(9, 2), 7); // A with capo 2: the G shape
    // 0 - 3 wraps round the octave to 9.
    EXPECT_EQ(voicing::shapeRoot(0, 3), 9); // C with capo 3: the A shape
    EXPECT_EQ(voicing::shapeRoot(4, 0), 4);
    // A capo of 12 lowers the root by a whole octave, which leaves the same root.
    EXPECT_EQ(voicing::shapeRoot(4, 12), 4);

    const voicing::Tuning standard = voicing::standardTuning();
    ChordVoicing g, aWithCapo;
    std::memset(&g, 0, sizeof g);
    std::memset(&aWithCapo, 0, sizeof aWithCapo);
    GetChord(7, "Major", &g);
    EXPECT_EQ(fingeringsFor(9, "Major", standard, 2, &aWithCapo), 1);
    EXPECT_EQ(std::memcmp(&g, &aWithCapo, sizeof g), 0) << "every table voicing of the shape";
    // The open G shape with the capo on 2 sounds A C# E A C# A.
    for (int i = 0; i < GetAvailablePositions(&aWithCapo); ++i) {
        const ChordPosition &p = aWithCapo.positions[i];
        // Compared as six raw bytes because the open strings are zeros, which would end a string
        // comparison early.
        if (std::memcmp(p.frets, "\x03\x02\x00\x00\x00\x03", 6) != 0)
            continue;
        unsigned char pitch[6] = {};
        ASSERT_EQ(voicing::soundingPitches(p, standard, 2, pitch), 1);
        // Open string + fret + capo: 40 + 3 + 2 = 45 on the low string, 64 + 3 + 2 = 69 on the
        // high one.
        EXPECT_EQ(std::vector<int>(pitch, pitch + 6), (std::vector<int>{45, 49, 52, 57, 61, 69}));
        return;
    }
    // Reached only when no position matched; without it the test would pass with no pitch checked.
    ADD_FAILURE() << "the G shape block has no open G";
}

TEST(FingeringSource, UnderACapoNoShapePassesTheEndOfTheNeck) {
    for (const voicing::Tuning &tuning : {voicing::Tuning{}, *voicing::parseTuning("Drop D")}) {
        for (int capo : {0, 5, 12}) {
            for (int root = 0; root < 12; ++root) {
                ChordVoicing block{};
                voicing::fingeringsFor(root, "Major", tuning, capo, &block);
                int valid = 0;
                for (const ChordPosition &p : block.positions) {
                    if (p.valid == 0)
                        continue;
                    ++valid;
                    for (int s = 0; s < 6; ++s) {
                        // Values above 24 mark a string that is not played, so they are no fret to
                        // measure. With a capo on 12, a shape may itself reach fret 12 at most.
                        if (p.frets[s] <= 24) {
                            EXPECT_LE(p.frets[s] + capo, 24) << tuning.name << " capo " << capo << " root " << root;
                        }
                    }
                }
                // Keeps the check above from passing merely because every position was dropped.
                EXPECT_GT(valid, 0) << tuning.name << " capo " << capo << " root " << root;
            }
        }
    }
}

TEST(FingeringSource, OtherTuningsTakeTheEngine) {
    const voicing::Tuning dropD = *voicing::parseTuning("Drop D");
    ChordVoicing ours, engine;
    std::memset(&ours, 0, sizeof ours);
    std::memset(&engine, 0, sizeof engine);
    EXPECT_EQ(fingeringsFor(2, "Major", dropD, 0, &ours), 1);
    voicing::findVoicings(2, "Major", dropD, &engine);
    EXPECT_EQ(std::memcmp(&ours, &engine, sizeof ours), 0);
    unsigned char pitch[6] = {};
    ASSERT_EQ(voicing::soundingPitches(ours.positions[0], dropD, 0, pitch), 1);
    EXPECT_EQ(pitch[0], 38) << "the open low D";
    // With a capo on 2 in Drop D, E Major is the D shape.
    EXPECT_EQ(fingeringsFor(4, "Major", dropD, 2, &ours), 1);
    // The engine block still holds root 2 from above, while ours was refilled for root 4 with capo
    // 2: 4 - 2 = 2, so the two must match.
    EXPECT_EQ(std::memcmp(&ours, &engine, sizeof ours), 0);
    ASSERT_EQ(voicing::soundingPitches(ours.positions[0], dropD, 2, pitch), 1);
    // The open low string at 38, raised two frets by the capo.
    EXPECT_EQ(pitch[0], 40);

    // The filler shows that a refused type name still leaves a block with no positions, not the
    // old bytes.
    std::memset(&ours, 0x33, sizeof ours);
    EXPECT_EQ(fingeringsFor(0, "Majr", dropD, 0, &ours), 0);
    EXPECT_EQ(GetAvailablePositions(&ours), 0);
    // A known type returns 1 even when the root is out of range and the block is empty, so callers
    // must count the positions as well.
    EXPECT_EQ(fingeringsFor(12, "Major", dropD, 0, &ours), 1);
    EXPECT_EQ(GetAvailablePositions(&ours), 0);

    ChordPosition invalid{};
    // A marker value: for a position that is not valid, the output must stay untouched.
    pitch[0] = 99;
    EXPECT_EQ(voicing::soundingPitches(invalid, dropD, 0, pitch), 0);
    EXPECT_EQ(pitch[0], 99);
}

} // namespace
