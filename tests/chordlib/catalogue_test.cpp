/*
 * The chord type catalogue is pinned here: its 46 names and their order, the type numbers GetChord
 * returns, the name lookup and the degree text of GetAlchemy. Small helpers wrap the C calls, so
 * most cases read as name in, value out. Several tests feed the names listed by GetTypeName back
 * into the other calls, which ties listing and lookup together.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "zv_chord.h"

namespace {

std::string typeName(int index, int *result = nullptr) {
    char buffer[50];
    // Filled with '#' instead of zeros, so the text ends correctly only when GetTypeName writes
    // its own NUL.
    std::memset(buffer, '#', sizeof buffer);
    const int r = GetTypeName(index, buffer);
    if (result != nullptr)
        *result = r;
    return buffer;
}

std::string alchemy(const char *name) {
    char buffer[40];
    // The result is 1 for unknown names too, since the "No such chord" case also passes through
    // here.
    EXPECT_EQ(GetAlchemy(name, buffer), 1);
    return buffer;
}

int typeNumber(const char *name) {
    ChordVoicing block;
    std::memset(&block, 0, sizeof block);
    // The type number is the return value; the voicings written to block are ignored.
    return GetChord(0, name, &block);
}

TEST(ChordCatalogue, ListsFortySixDistinctNamesWithMinorFirst) {
    EXPECT_EQ(GetKnownChordTypes(), 46);
    EXPECT_EQ(typeName(0), "Minor (m)");
    EXPECT_EQ(typeName(1), "Major");
    EXPECT_EQ(typeName(45), "No 3rd (5)");
    for (int i = 0; i < 46; ++i) {
        int result = 0;
        const std::string name = typeName(i, &result);
        EXPECT_EQ(result, 1);
        EXPECT_LE(name.size(), 29u) << name;
        // Case is ignored because lookup ignores it: of two names differing only in case, one
        // could not be found.
        for (int j = 0; j < i; ++j)
            EXPECT_NE(strcasecmp(name.c_str(), typeName(j).c_str()), 0) << name;
    }
}

TEST(ChordCatalogue, IndexOutsideTheCatalogueGivesOutOfRange) {
    // The last value is the smallest int, written as a difference because 2147483648 does not fit
    // an int before the minus applies.
    for (int index : {46, -1, 1000, -2147483647 - 1}) {
        int result = 1;
        EXPECT_EQ(typeName(index, &result), "Out of range!") << index;
        EXPECT_EQ(result, 0);
    }
}

TEST(ChordCatalogue, TypeNumbersCrossMajorAndMinorOnly) {
    // Every catalogue name has index + 1, except the first two, which swap.
    for (int i = 0; i < 46; ++i) {
        const int expected = i == 0 ? 2 : i == 1 ? 1 : i + 1;
        EXPECT_EQ(typeNumber(typeName(i).c_str()), expected) << typeName(i);
    }
    EXPECT_EQ(typeNumber("Minor 7th (m7)"), 3);
    EXPECT_EQ(typeNumber("Minor 11th (m11)"), 19);
    EXPECT_EQ(typeNumber("13th #9th (13#9)"), 32);
    EXPECT_EQ(typeNumber("Triad:Diminished"), 39);
    EXPECT_EQ(typeNumber("No 3rd (5)"), 46);
}

TEST(ChordCatalogue, LookupIgnoresCaseButTrimsNothing) {
    struct Case {
        const char *name;
        int number;
    };
    const Case cases[] = {
        {"Major", 1},          {"major", 1},           {"MAJOR", 1},     {"mAjOr", 1},
        {"Major ", 0},         {" Major", 0},          {"Maj", 0},       {"", 0},
        {"triad:diminished", 39}, {"MINOR (M)", 2},    {"Minor(m)", 0},  {"Majors", 0},
        {"no 3rd (5)", 46},    {"7TH AUG. ADD B9TH (7B9+)", 45},
    };
    for (const Case &c : cases)
        EXPECT_EQ(typeNumber(c.name), c.number) << '"' << c.name << '"';
    EXPECT_EQ(typeNumber(nullptr), 0);
}

TEST(ChordCatalogue, AlchemySpellsTheDegrees) {
    EXPECT_EQ(alchemy("Major"), "1 , 3 , 5");
    EXPECT_EQ(alchemy("Minor (m)"), "1 , 3b, 5"); // stored without the blank
    EXPECT_EQ(alchemy("13th #9th (13#9)"), "1 , 3 , 5 , 7b , 9# , 11 , 13");
    EXPECT_EQ(alchemy("triad:diminished"), "1 , 3b , 5b");
    EXPECT_EQ(alchemy("No such chord"), "Unknown chord type");
}

TEST(ChordCatalogue, EveryAlchemyFitsItsBufferAndStartsAtTheRoot) {
    for (int i = 0; i < 46; ++i) {
        const std::string text = alchemy(typeName(i).c_str());
        // 39 characters and the NUL fill the 40-byte buffer in alchemy().
        EXPECT_LE(text.size(), 39u) << typeName(i);
        // rfind from position 0 can match at the start only, which makes it a prefix test.
        EXPECT_EQ(text.rfind("1 , ", 0), 0u) << typeName(i);
    }
}

} // namespace
