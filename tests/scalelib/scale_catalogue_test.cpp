/*
 * Checks the scale catalogue from index to name, and from name to number, note mask and comment
 * text. The helpers put telltale values in their buffers before a call, so that anything the
 * catalogue leaves unwritten shows up in the comparison. The loops get each name by index through
 * scaleName and hand it on to the lookup by name. A mask has twelve entries, semitones above the
 * root, where 0 marks a note of the scale and 1 a note outside it. A name the catalogue does not
 * know gives the number 1000.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "zv_scale.h"

namespace {

using Mask = std::array<int, 12>;

// An index outside the catalogue leaves the buffer alone while the call still returns 1, so only
// the text "untouched" tells the two outcomes apart.
std::string scaleName(int index) {
    char buffer[40] = "untouched";
    EXPECT_EQ(GetScaleNames(index, buffer), 1);
    return buffer;
}

Mask maskOf(const char *name, int *number = nullptr) {
    Mask m;
    // -7 is neither of the two values a mask may hold, so an entry that was not written fails the
    // comparison.
    m.fill(-7);
    const int n = GetScale(m.data(), name);
    if (number != nullptr)
        *number = n;
    return m;
}

// Builds an expected mask from the notes it holds: everything starts outside the scale, and each
// listed semitone, 0 to 11, is set to 0.
Mask maskFromSemitones(std::initializer_list<int> semitones) {
    Mask m;
    m.fill(1);
    for (int k : semitones)
        m[static_cast<std::size_t>(k)] = 0;
    return m;
}

std::string comment(const char *name, int *number = nullptr) {
    // Filled with a visible character instead of zeros, so the text ends where GetComments ended
    // it. 500 bytes leave room for the longest comment, 313 characters and its terminator.
    std::vector<char> buffer(500, '#');
    const int n = GetComments(name, buffer.data());
    if (number != nullptr)
        *number = n;
    return buffer.data();
}

TEST(ScaleCatalogue, NamesByIndex) {
    EXPECT_EQ(GetScalesKnown(), 29);
    EXPECT_EQ(scaleName(0), "Ionic (Major)");
    EXPECT_EQ(scaleName(12), "Diminished ('Fuga')");
    EXPECT_EQ(scaleName(28), "Superlocrian 7b");
    EXPECT_EQ(scaleName(29), "untouched");
    EXPECT_EQ(scaleName(-1), "untouched");
    for (int i = 0; i < 29; ++i) {
        const std::string name = scaleName(i);
        EXPECT_LE(name.size(), 23u);
        // Finding its own index again also shows that no two names are equal when case is ignored.
        EXPECT_EQ(GetScaleNumber(name.c_str()), i) << name;
    }
}

TEST(ScaleCatalogue, LookupIgnoresCaseButTrimsNothing) {
    struct Case {
        const char *name;
        int number;
    };
    const Case cases[] = {
        {"Ionic (Major)", 0}, {"IONIC (MAJOR)", 0},  {"ionic (major)", 0}, {"Ionic (Major) ", 1000},
        {"Ionic", 1000},      {"", 1000},            {"doric 2B", 16},     {"superlocrian 7B", 28},
        {"Doric ", 1000},     {"Mixolydian 4#", 18},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetScaleNumber(c.name), c.number) << '"' << c.name << '"';
    // A null name counts as unknown and gives the same 1000.
    EXPECT_EQ(GetScaleNumber(nullptr), 1000);
}

TEST(ScaleCatalogue, MasksHoldTheScaleNotes) {
    struct Case {
        const char *name;
        Mask mask;
        int number;
    };
    const Case cases[] = {
        {"Ionic (Major)", {0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0}, 0},
        {"Diminished ('Fuga')", {0, 1, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1}, 12},
        {"Chromatic", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 14},
        {"Pentatonic minor (pos1)", maskFromSemitones({0, 3, 5, 7, 10}), 7},
        {"Esatonal ('Debussy')", maskFromSemitones({0, 2, 4, 6, 8, 10}), 13},
        {"Harmonic minor", maskFromSemitones({0, 2, 3, 5, 7, 8, 11}), 22},
        {"Superlydian", maskFromSemitones({0, 3, 4, 6, 7, 9, 11}), 27},
        {"Superlocrian 7b", maskFromSemitones({0, 1, 3, 4, 6, 8, 9}), 28},
        {"Unknown", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 1000},
    };
    // The first mask has its zeros at 0, 2, 4, 5, 7, 9 and 11, the major scale. The unknown name
    // still fills all twelve entries, with 1.
    for (const Case &c : cases) {
        int number = -1;
        EXPECT_EQ(maskOf(c.name, &number), c.mask) << c.name;
        EXPECT_EQ(number, c.number) << c.name;
    }
}

TEST(ScaleCatalogue, EverySevenNoteModeHoldsTheRootAndSevenNotes) {
    for (int i = 0; i < 29; ++i) {
        const Mask m = maskOf(scaleName(i).c_str());
        EXPECT_EQ(m[0], 0) << scaleName(i);
        int notes = 0;
        for (int v : m) {
            EXPECT_TRUE(v == 0 || v == 1);
            notes += v == 0;
        }
        // Not every scale has seven notes: index 12 has four, 13 six, 14 all twelve, and 7 to 11
        // are the pentatonic ones with five. A scale inserted before index 15 shifts these
        // numbers.
        const int expected = i == 12 ? 4 : i == 13 ? 6 : i == 14 ? 12 : (i >= 7 && i <= 11) ? 5 : 7;
        EXPECT_EQ(notes, expected) << scaleName(i);
    }
}

TEST(ScaleCatalogue, Comments) {
    int number = -1;
    EXPECT_EQ(comment("no such scale", &number), "Unknown scale");
    EXPECT_EQ(number, 1000);
    const std::string pentatonic = comment("Pentatonic major", &number);
    EXPECT_EQ(number, 8);
    // The stored text ends in a blank and is returned as it stands, untrimmed.
    EXPECT_EQ(pentatonic.back(), ' ');
    EXPECT_EQ(comment("Superlocrian 7b"), "7th grade of a harmonic minor scale,it's a locrian scale with the 4b and the 7b'");
    std::size_t longest = 0;
    for (int i = 0; i < 29; ++i)
        longest = std::max(longest, comment(scaleName(i).c_str()).size());
    // A caller's buffer therefore needs at least 314 bytes; a longer comment added to the
    // catalogue fails here first.
    EXPECT_EQ(longest, 313u);
    EXPECT_EQ(comment("Ionic (Major)").size(), 313u);
}

} // namespace
