/*
 * Checks how a chord's root is read from text and how one voicing is drawn as a text diagram. The
 * diagram tests fetch a voicing with GetChord, render it and search for pieces of lines with their
 * spacing, so a shifted column fails even when the frets are right.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "chord_text.h"

namespace {

using quorchords::diagramText;
using quorchords::parseRoot;

TEST(QuorChords, ParsesRootNamesAndNumbers) {
    struct Case {
        const char *text;
        int note; // -1: refused
    };
    const Case cases[] = {
        {"C", 0},  {"c", 0},   {"C#", 1},  {"Db", 1},  {"db", 1},  {"E", 4},   {"F#", 6}, {"Gb", 6},
        {"Bb", 10}, {"B", 11}, {"0", 0},   {"11", 11}, {"7", 7},   {"12", -1}, {"-1", -1}, {"H", -1},
        {"", -1},  {"C##", -1}, {"Cx", -1}, {"1a", -1},
    };
    for (const Case &c : cases) {
        const auto root = parseRoot(c.text);
        if (c.note < 0)
            EXPECT_FALSE(root.has_value()) << c.text;
        else
            EXPECT_EQ(root.value_or(-1), c.note) << c.text;
    }
}

std::string diagram(int root, const char *type, int position) {
    ChordVoicing v;
    std::memset(&v, 0, sizeof v);
    GetChord(root, type, &v);
    // Positions count from 1 for the caller and in the diagram, but from 0 in the array.
    return diagramText(v.positions[position - 1], root, position, GetAvailablePositions(&v));
}

TEST(QuorChords, DiagramShowsBarreFingersNotesAndRoots) {
    const std::string c = diagram(0, "Major", 1);
    EXPECT_NE(c.find("barre at fret 8 from string 1 to 6"), std::string::npos) << c;
    EXPECT_NE(c.find("  fret  8    1===========1==1"), std::string::npos) << c;
    EXPECT_NE(c.find("  frets      8 10 10  9  8  8"), std::string::npos) << c;
    EXPECT_NE(c.find("  notes      C  G  C  E  G  C"), std::string::npos) << c;
    EXPECT_NE(c.find("  root       R     R        R"), std::string::npos) << c;
}

TEST(QuorChords, OpenChordStartsAtTheNutWithMutedAndOpenMarks) {
    const std::string c = diagram(0, "Major", 5); // x 3 2 0 1 0
    // The marks stand over strings 1, 4 and 6, counted from the low E; the fretted strings between
    // them stay blank.
    EXPECT_NE(c.find("             x        o     o"), std::string::npos) << c;
    EXPECT_NE(c.find("==================\n  fret  1"), std::string::npos) << c;
    EXPECT_EQ(c.find("barre"), std::string::npos) << c;
    EXPECT_NE(c.find("  frets      x  3  2  0  1  0"), std::string::npos) << c;
}

} // namespace
