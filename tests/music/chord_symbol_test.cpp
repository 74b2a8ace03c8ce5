// Chord symbols: what guitarists write, read into a root, a type and a bass,
// and the short symbol written back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chord_symbol.h"
#include "zv_chord.h"

namespace {

// One expected reading. Root and bass are pitch classes from 0 for C to 11 for B, and a symbol
// with no slash has its root as bass, so "Dm7" gives 2 for both. The type is the full stored name,
// compared letter for letter.
struct Read {
    const char *text;
    int root;
    const char *type;
    int bass;
};

// Asks the catalogue itself by walking every index and comparing whole names, case included. A
// name found only in the wider vocabulary gives false.
bool isCatalogueType(const std::string &type) {
    for (int t = 0; t < GetKnownChordTypes(); ++t) {
        // A fresh zeroed buffer for each index, so one type's name cannot leave its tail behind a
        // shorter one.
        char name[50] = {};
        GetTypeName(t, name);
        if (type == name)
            return true;
    }
    return false;
}

TEST(ChordSymbol, ReadsWhatGuitaristsWrite) {
    // The signs outside ASCII are written as UTF-8 bytes. A literal is split where a digit follows
    // such a sign, because a hex escape takes in every hex digit after it: joined up, the 7 would
    // become part of the escape instead of the chord.
    const Read cases[] = {
        {"C", 0, "Major", 0},
        {"Cm", 0, "Minor (m)", 0},
        {"C-", 0, "Minor (m)", 0},
        {"Cmin", 0, "Minor (m)", 0},
        {"C7", 0, "7th (7)", 0},
        {"Cmaj7", 0, "Major 7th (maj7)", 0},
        {"CM7", 0, "Major 7th (maj7)", 0},
        {"C\xCE\x94" "7", 0, "Major 7th (maj7)", 0},
        {"C\xCE\x94", 0, "Major 7th (maj7)", 0},
        {"Cm7", 0, "Minor 7th (m7)", 0},
        {"C-7", 0, "Minor 7th (m7)", 0},
        {"Cm7b5", 0, "Minor 7th b5th (m7b5)", 0},
        {"C\xC3\xB8", 0, "Minor 7th b5th (m7b5)", 0},
        {"C\xC3\xB8" "7", 0, "Minor 7th b5th (m7b5)", 0},
        {"Cdim", 0, "Diminished (dim)", 0},
        {"C\xC2\xB0", 0, "Diminished (dim)", 0},
        {"Cdim7", 0, "Diminished (dim)", 0},
        {"C\xC2\xB0" "7", 0, "Diminished (dim)", 0},
        {"C+", 0, "Augmented (5+)", 0},
        {"Caug", 0, "Augmented (5+)", 0},
        {"C7+5", 0, "7th augmented (7+)", 0},
        {"C7#5", 0, "7th augmented (7+)", 0},
        {"C6", 0, "6th (6)", 0},
        {"C6/9", 0, "6th add 9th (6/9)", 0},
        {"C69", 0, "6th add 9th (6/9)", 0},
        {"Cm6", 0, "Minor 6th (m6)", 0},
        {"C9", 0, "9th (9)", 0},
        {"Cm9", 0, "Minor 9th (m9)", 0},
        {"Cmaj9", 0, "maj9", 0},
        {"C11", 0, "11th (11)", 0},
        {"C13", 0, "13th (13)", 0},
        {"C7b9", 0, "7th b9th (7b9)", 0},
        {"C7#9", 0, "7th add #9th (7#9)", 0},
        {"C7\xE2\x99\xAF" "9", 0, "7th add #9th (7#9)", 0},
        {"C7#11", 0, "7#11", 0},
        {"C13#11", 0, "13#11", 0},
        {"Csus2", 0, "sus2", 0},
        {"Csus4", 0, "Sustained 4th (sus4)", 0},
        {"Csus", 0, "Sustained 4th (sus4)", 0},
        {"C7sus4", 0, "7th sus. 4th (7sus4)", 0},
        {"Cadd9", 0, "Add 9th (add9)", 0},
        {"C(add9)", 0, "Add 9th (add9)", 0},
        {"Cadd11", 0, "add11", 0},
        {"Cm(maj7)", 0, "m(maj7)", 0},
        {"CmM7", 0, "m(maj7)", 0},
        {"C5", 0, "No 3rd (5)", 0},
        {"C/E", 0, "Major", 4},
        {"C/Bb", 0, "Major", 10},
        {"C/B\xE2\x99\xAD", 0, "Major", 10},
        {"Bb/D", 10, "Major", 2},
        {"B\xE2\x99\xAD" "m7", 10, "Minor 7th (m7)", 10},
        {"F#m7b5", 6, "Minor 7th b5th (m7b5)", 6},
        {"F\xE2\x99\xAF" "m7b5", 6, "Minor 7th b5th (m7b5)", 6},
        {"Ab13b9", 8, "13th b9th (13b9)", 8},
        {"Cm6/9/Eb", 0, "Minor 6th add 9th (m6/9)", 3},
        {"  Dm7  ", 2, "Minor 7th (m7)", 2},
        {"C Minor 7th (m7)", 0, "Minor 7th (m7)", 0},
        {"Cminor 7TH (M7)", 0, "Minor 7th (m7)", 0},
        {"D7th add 6th (7/6)", 2, "7th add 6th (7/6)", 2},
        {"C Major/G", 0, "Major", 7},
        // A triad's revolution is read from its bass.
        {"C(triad)", 0, "Triad:Major", 0},
        {"C(triad)/E", 0, "Triad:Major,1st revolution", 4},
        {"Am(triad)/E", 9, "Triad:Minor,2nd revolution", 4},
        {"CTriad:Diminished,1st rev.", 0, "Triad:Diminished,1st rev.", 3},
    };
    for (const Read &c : cases) {
        const music::SymbolReading r = music::readChordSymbol(c.text);
        // The lines below dereference the symbol, so a refusal has to end the test here. It ends
        // the whole loop, not just this case, which is why the text and the reason are printed.
        ASSERT_TRUE(r.symbol.has_value()) << c.text << ": " << r.refusal.reason;
        EXPECT_FALSE(r.symbol->noChord) << c.text;
        EXPECT_EQ(r.symbol->root, c.root) << c.text;
        EXPECT_EQ(r.symbol->type, c.type) << c.text;
        EXPECT_EQ(r.symbol->bass, c.bass) << c.text;
        // The expected flag comes from the catalogue at run time, so a type that moves between the
        // catalogue and the wider vocabulary needs no change in the table.
        EXPECT_EQ(r.symbol->inCatalogue, isCatalogueType(c.type)) << c.text;
    }
}

TEST(ChordSymbol, NoChord) {
    // "N/C" has the shape of a slash chord over C, so it has to be recognised as a whole. All four
    // spellings are written back in the one form "N.C.".
    for (const char *text : {"N.C.", "n.c.", "NC", "N/C"}) {
        const music::SymbolReading r = music::readChordSymbol(text);
        ASSERT_TRUE(r.symbol.has_value()) << text;
        EXPECT_TRUE(r.symbol->noChord) << text;
        EXPECT_EQ(music::chordSymbol(*r.symbol), "N.C.");
    }
}

TEST(ChordSymbol, RefusesWithThePartItStoppedAt) {
    const struct {
        const char *text;
        // A byte offset into the text as it was given, leading blanks included: the q of "Cmaj7q"
        // is at 5, and two blanks in front move it to 7. For a bad bass it is the offset of the
        // slash, 1 in "C/H" and 8 in "C(triad)/F".
        std::size_t at;
        const char *names; // the part the reason quotes
    } cases[] = {
        {"", 0, "no chord symbol"},
        {"H7", 0, "\"H\""},
        {"Cmaj7q", 5, "\"q\""},
        {"Cxyz", 1, "\"xyz\""},
        {"C7#", 2, "\"#\""},
        {"C/H", 1, "\"/H\""},
        {"  Cmaj7q", 7, "\"q\""},
        {"C(triad)/F", 8, "\"F\""},
        {"C#m7b5b5b5b5b5b5b5b5b5b5b5b5b5b5b5b5b5b5b5b5b5b5", 6, "\"b5b5"},
    };
    // In "C(triad)/F" the bass is a real note but no tone of C major, so no revolution fits it.
    // The long case reads as far as "C#m7b5" and stops at 6; its expected text has no closing
    // quote, so the reason may shorten the long tail.
    for (const auto &c : cases) {
        const music::SymbolReading r = music::readChordSymbol(c.text);
        EXPECT_FALSE(r.symbol.has_value()) << c.text;
        EXPECT_EQ(r.refusal.at, c.at) << c.text;
        // Only a fragment is looked for, which leaves the wording around the quoted part free to
        // change.
        EXPECT_NE(r.refusal.reason.find(c.names), std::string::npos) << c.text << ": " << r.refusal.reason;
    }
}

TEST(ChordSymbol, WritesShortSymbolsSpelledInTheChordsKey) {
    const struct {
        int root;
        const char *type;
        // -1 gives no bass, and then no slash is written unless the type itself implies one: the
        // first revolution of C major has its third at the bottom and becomes "C(triad)/E".
        int bass;
        const char *symbol;
    } cases[] = {
        {0, "Minor 7th b5th (m7b5)", -1, "Cm7b5"},
        {0, "7th add #9th (7#9)", -1, "C7#9"},
        {0, "Major", 4, "C/E"},
        {0, "Major", 10, "C/Bb"},
        {10, "Major", 2, "Bb/D"},
        {6, "Minor 7th b5th (m7b5)", -1, "F#m7b5"},
        {6, "Major", -1, "F#"},
        {1, "Major", -1, "Db"},
        {1, "Minor (m)", -1, "C#m"},
        {3, "Minor (m)", -1, "Ebm"},
        {8, "Minor (m)", -1, "G#m"},
        {2, "Major", 6, "D/F#"},
        {6, "Major", 0, "F#/C"},
        {0, "Diminished (dim)", -1, "Cdim7"},
        {0, "Triad:Major,1st revolution", -1, "C(triad)/E"},
        {0, "maj9", -1, "Cmaj9"},
        {9, "m(maj7)", -1, "Am(maj7)"},
        {0, "Something else", -1, "C Something else"},
    };
    // The root's spelling depends on the type as well as the pitch class: 1 is Db as a major chord
    // but C# as a minor one. A type with no short form is written in full after a space, as "C
    // Something else" shows.
    for (const auto &c : cases)
        EXPECT_EQ(music::chordSymbol(c.root, c.type, c.bass), c.symbol) << c.type;
}

// Every catalogue type and every wider type, on every root, reads back as
// itself from the symbol written for it.
TEST(ChordSymbol, EveryTypeRoundTrips) {
    std::vector<std::string> types;
    for (int t = 0; t < GetKnownChordTypes(); ++t) {
        char name[50] = {};
        ASSERT_NE(GetTypeName(t, name), 0);
        types.emplace_back(name);
        // The round trip below would not be enough to notice a missing suffix: an unknown type is
        // written out in full, and a full name such as "C Minor 7th (m7)" reads back correctly
        // too.
        ASSERT_TRUE(music::symbolSuffix(name).has_value()) << name;
    }
    // In the wider vocabulary the symbol is also the type's name, so it can be passed on as a type
    // without a lookup.
    for (const music::VocabularyEntry &v : music::widerVocabulary())
        types.emplace_back(v.symbol);
    for (const std::string &type : types) {
        // All twelve roots are needed because accidentals can run into the suffix: the reader has
        // to tell where the root's name ends and the type begins.
        for (int root = 0; root < 12; ++root) {
            const std::string symbol = music::chordSymbol(root, type);
            const music::SymbolReading r = music::readChordSymbol(symbol);
            ASSERT_TRUE(r.symbol.has_value()) << type << " as " << symbol << ": " << r.refusal.reason;
            EXPECT_EQ(r.symbol->type, type) << symbol;
            EXPECT_EQ(r.symbol->root, root) << symbol;
            // This writes the symbol with the bass that was read. A chord without a slash comes
            // back with its root as bass, so the test also holds that such a bass adds no "/C" to
            // a plain C chord.
            EXPECT_EQ(music::chordSymbol(*r.symbol), symbol);
        }
    }
}

// Two types never share a written symbol: a symbol names one chord.
TEST(ChordSymbol, EveryTypeHasItsOwnSymbol) {
    std::vector<std::string> seen;
    for (int t = 0; t < GetKnownChordTypes(); ++t) {
        char name[50] = {};
        GetTypeName(t, name);
        // One root is enough here: C is spelled alike in major and minor, so any difference
        // between two symbols comes from the type.
        seen.push_back(music::chordSymbol(0, name));
    }
    for (const music::VocabularyEntry &v : music::widerVocabulary())
        seen.push_back(music::chordSymbol(0, v.symbol));
    // Sorting brings equal symbols next to each other, so adjacent_find reaches the end only if
    // there is no duplicate.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
}

TEST(ChordSymbol, ChordNotesSpellTheirOwnTones) {
    // The formula comes from the catalogue, so a spelling is tested against the degrees the
    // program really holds for the type. The result is indexed by pitch class, not by place in the
    // chord: the third of Bb is at 2, since (10 + 4) % 12 = 2.
    const auto names = [](int root, const char *type) {
        char formula[50] = {};
        GetAlchemy(type, formula);
        return music::spelledChordNotes(root, type, formula);
    };
    const auto bb = names(10, "Major");
    EXPECT_EQ(bb[10].text(), "Bb");
    EXPECT_EQ(bb[2].text(), "D");
    EXPECT_EQ(bb[5].text(), "F");
    const auto fs = names(6, "Major");
    EXPECT_EQ(fs[6].text(), "F#");
    EXPECT_EQ(fs[10].text(), "A#");
    EXPECT_EQ(fs[1].text(), "C#");
    // One chord can mix sharps and flats. Pitch class 3 is the raised ninth, a D letter and so D#,
    // while 10 is the lowered seventh, a B letter and so Bb.
    const auto c7s9 = names(0, "7th add #9th (7#9)");
    EXPECT_EQ(c7s9[3].text(), "D#");
    EXPECT_EQ(c7s9[10].text(), "Bb");
    // Notes outside the chord take the key's accidentals.
    EXPECT_EQ(bb[3].text(), "Eb");
    EXPECT_EQ(fs[3].text(), "D#");
}

} // namespace
