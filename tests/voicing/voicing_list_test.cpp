// Every playable voicing: the list holds the shapes players use, in every
// tuning, and filters by bass and frets.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "fingering_source.h"
#include "voicing_list.h"
#include "zv_chord.h"

namespace {

using voicing::Tuning;

// Joins the six frets with single spaces, lowest string first and no space at the end, writing x
// for a value above 24: a muted low string and then 3, 2, 0, 1, 0 give "x 3 2 0 1 0". The tests
// look shapes up by this exact text, so a changed separator would make the expected strings below
// miss. Fingers are left out of it.
std::string fretsText(const ChordPosition &p) {
    std::string out;
    for (int s = 0; s < 6; ++s)
        out += (s ? " " : "") + (p.frets[s] <= 24 ? std::to_string(p.frets[s]) : std::string("x"));
    return out;
}

// Turns the list into a set of fret texts, so order and repeats are lost and count() answers 0 or
// 1. Tests that care about rank call listVoicings themselves. The defaults mean no capo and an
// unrestricted filter.
std::set<std::string> listed(int root, const char *type, const Tuning &tuning, int capo = 0,
                             const voicing::VoicingFilter &filter = {}) {
    std::set<std::string> out;
    for (const ChordPosition &p : voicing::listVoicings(root, type, tuning, capo, filter))
        out.insert(fretsText(p));
    return out;
}

// Every position of the library's table is in the list of its chord.
TEST(VoicingList, HoldsEveryPositionOfTheTable) {
    const Tuning standard = voicing::standardTuning();
    int positions = 0;
    for (int type = 0; type < GetKnownChordTypes(); ++type) {
        char name[50] = {};
        GetTypeName(type, name);
        for (int root = 0; root < 12; ++root) {
            ChordVoicing table;
            GetChord(root, name, &table);
            // Built once for each chord, before its positions are walked. The check runs one way:
            // the list may hold shapes the table lacks, but not the reverse.
            const std::set<std::string> all = listed(root, name, standard);
            for (int i = 0; i < GetAvailablePositions(&table); ++i) {
                ++positions;
                EXPECT_EQ(all.count(fretsText(table.positions[i])), 1u)
                    << name << " root " << root << ": " << fretsText(table.positions[i]);
            }
        }
    }
    // Without this floor the test would pass when the catalogue or its tables came back empty, as
    // the loops would then compare nothing.
    EXPECT_GT(positions, 2000);
}

// Shapes from chord books and players' hands, in the tunings they belong to.
TEST(VoicingList, HoldsThePlayersShapes) {
    struct Shape {
        // Must be a name parseTuning knows, because the loop below dereferences the result with no
        // check.
        const char *tuning;
        // Semitones above C, from 0 to 11. In Open G, "5 5 5 5 5 5" is listed under root 0, since
        // G is 7 and 7 + 5 = 12, which wraps to C. Half a step down, the D shape "x x 0 2 3 2" is
        // listed under root 1.
        int root;
        const char *type;
        const char *frets;
    };
    const Shape shapes[] = {
        {"Standard", 0, "Major", "x 3 2 0 1 0"},
        {"Standard", 7, "Major", "3 2 0 0 0 3"},
        {"Standard", 7, "Major", "3 2 0 0 3 3"},
        {"Standard", 7, "Major", "3 x 0 0 0 3"},
        {"Standard", 2, "Major", "2 x 0 2 3 2"},
        {"Standard", 5, "Major", "1 3 3 2 1 1"},
        {"Standard", 5, "Major", "x x 3 2 1 1"},
        {"Standard", 11, "Minor (m)", "x 2 4 4 3 2"},
        {"Standard", 2, "Minor (m)", "x x 0 2 3 1"},
        {"Standard", 4, "Minor (m)", "0 2 2 0 0 0"},
        {"Standard", 0, "7th (7)", "x 3 2 3 1 0"},
        {"Standard", 7, "7th (7)", "3 2 0 0 0 1"},
        {"Standard", 11, "7th (7)", "x 2 1 2 0 2"},
        {"Standard", 4, "7th (7)", "0 2 0 1 3 0"},
        {"Standard", 4, "Minor 7th (m7)", "0 2 2 0 3 0"},
        {"Standard", 0, "Minor 7th (m7)", "x 3 5 3 4 3"},
        {"Standard", 0, "Major 7th (maj7)", "x 3 2 0 0 0"},
        {"Standard", 0, "Major 7th (maj7)", "8 x 9 9 8 x"},  // drop 3
        {"Standard", 0, "7th (7)", "x x 10 12 11 12"},      // drop 2
        {"Standard", 0, "Minor 7th (m7)", "x 3 x 3 4 3"},   // drop 3
        {"Standard", 0, "Diminished (dim)", "x 3 4 2 4 x"},
        {"Standard", 0, "9th (9)", "x 3 2 3 3 3"},
        {"Standard", 0, "6th (6)", "x 3 5 5 5 5"},
        {"Standard", 0, "Add 9th (add9)", "x 3 2 0 3 0"},
        {"Standard", 4, "Sustained 4th (sus4)", "0 2 2 2 0 0"},
        {"Standard", 0, "7th sus. 4th (7sus4)", "x 3 5 3 6 3"},
        {"Standard", 4, "No 3rd (5)", "0 2 2 x x x"},
        {"Standard", 7, "No 3rd (5)", "3 5 5 x x x"},
        {"Standard", 9, "Minor 6th (m6)", "x 0 2 2 1 2"},
        {"Standard", 0, "7th b9th (7b9)", "x 3 2 3 2 x"},
        {"Drop D", 2, "No 3rd (5)", "0 0 0 x x x"},
        {"Drop D", 4, "No 3rd (5)", "2 2 2 x x x"},
        {"Drop D", 2, "Major", "0 0 0 2 3 2"},
        {"Open G", 7, "Major", "0 0 0 0 0 0"},
        {"Open G", 0, "Major", "5 5 5 5 5 5"},
        {"Open G", 2, "Major", "7 7 7 7 7 7"},
        {"Open G", 0, "Major", "x 5 5 5 5 5"},
        {"Open D", 2, "Major", "0 0 0 0 0 0"},
        {"Open E", 9, "Major", "5 5 5 5 5 5"},
        {"Open C", 0, "Major", "0 0 0 0 0 0"},
        {"DADGAD", 2, "Sustained 4th (sus4)", "0 0 0 0 0 0"},
        {"DADGAD", 7, "Major", "5 5 5 4 x x"},
        {"Half step down", 1, "Major", "x x 0 2 3 2"},
    };
    for (const Shape &s : shapes) {
        const Tuning tuning = *voicing::parseTuning(s.tuning);
        EXPECT_EQ(listed(s.root, s.type, tuning).count(s.frets), 1u)
            << s.tuning << ": " << s.type << " root " << s.root << " " << s.frets;
    }
}

// Rank matters here, so the lists are read in their own order and not through listed(). The size
// checks are ASSERTs because front() on an empty list is undefined.
TEST(VoicingList, TheMostPlayableComeFirst) {
    const auto all = voicing::listVoicings(0, "Major", voicing::standardTuning(), 0, {});
    ASSERT_GT(all.size(), 100u);
    EXPECT_EQ(fretsText(all.front()), "x 3 2 0 1 0");
    const auto openG = voicing::listVoicings(7, "Major", *voicing::parseTuning("Open G"), 0, {});
    ASSERT_FALSE(openG.empty());
    EXPECT_EQ(fretsText(openG.front()), "0 0 0 0 0 0");
}

TEST(VoicingList, FiltersByBassAndFrets) {
    const Tuning standard = voicing::standardTuning();
    voicing::VoicingFilter overE;
    // The bass is a pitch class, 4 for E. The best C major without a filter, "x 3 2 0 1 0", has C
    // lowest, so the filter has to bring forward the shape that adds the open low E string, "0 3 2
    // 0 1 0".
    overE.bass = 4;
    const auto withE = voicing::listVoicings(0, "Major", standard, 0, overE);
    ASSERT_FALSE(withE.empty());
    for (const ChordPosition &p : withE)
        EXPECT_EQ(voicing::bassOf(p, standard, 0), 4) << fretsText(p);
    EXPECT_EQ(fretsText(withE.front()), "0 3 2 0 1 0");

    // Starts as a copy of overE, so the bass must still be E while the frets are held to 0 through
    // 4. Muted strings carry a value above 24 and are let through by the check.
    voicing::VoicingFilter low = overE;
    low.lowestFret = 0;
    low.highestFret = 4;
    for (const ChordPosition &p : voicing::listVoicings(0, "Major", standard, 0, low)) {
        for (int s = 0; s < 6; ++s)
            EXPECT_TRUE(p.frets[s] > 24 || p.frets[s] <= 4) << fretsText(p);
    }
    voicing::VoicingFilter foreign;
    foreign.bass = 6; // F# is no tone of C major
    EXPECT_TRUE(voicing::listVoicings(0, "Major", standard, 0, foreign).empty());
    // A lowest fret above 0 shuts out open strings as well, since an open string counts as fret 0.
    // "x x 5 5 5 8" fits this window; "8 10 10 9 8 8" does not, because of its 10s.
    voicing::VoicingFilter upTheNeck;
    upTheNeck.lowestFret = 5;
    upTheNeck.highestFret = 9;
    const auto high = voicing::listVoicings(0, "Major", standard, 0, upTheNeck);
    ASSERT_FALSE(high.empty());
    for (const ChordPosition &p : high) {
        for (int s = 0; s < 6; ++s)
            EXPECT_TRUE(p.frets[s] > 24 || (p.frets[s] >= 5 && p.frets[s] <= 9)) << fretsText(p);
    }
}

// Each filter of the browser keeps what it says and leaves something.
TEST(VoicingList, EveryFilterKeepsWhatItSays) {
    const Tuning standard = voicing::standardTuning();
    struct Case {
        const char *what;
        int root;
        const char *type;
        voicing::VoicingFilter filter;
        const char *expected; // a voicing the filter keeps
    };
    // Applies one change to a default filter, so each case differs from the unrestricted filter
    // just in the fields its lambda sets.
    auto filter = [](auto change) {
        voicing::VoicingFilter f;
        change(f);
        return f;
    };
    // The string mask has bit 0 for the lowest string, so 0x3C sets bits 2 to 5, the top four. For
    // drop 2, "x x 10 12 12 12" sounds C G B E: close G B C E with its second voice from the top,
    // C, put lowest. For drop 3, "8 x 9 9 8 x" sounds C B E G: close B C E G with its third from
    // the top put lowest.
    const Case cases[] = {
        {"the top four strings", 0, "Major", filter([](auto &f) { f.strings = 0x3C; }), "x x 10 9 8 8"},
        {"top note E", 0, "Major", filter([](auto &f) { f.topNote = 4; }), "x 3 2 0 1 0"},
        {"four strings", 2, "Major", filter([](auto &f) { f.soundingStrings = 4; }), "x x 0 2 3 2"},
        {"drop 2", 0, "Major 7th (maj7)", filter([](auto &f) { f.drop2 = true; }), "x x 10 12 12 12"},
        {"drop 3", 0, "Major 7th (maj7)", filter([](auto &f) { f.drop3 = true; }), "8 x 9 9 8 x"},
        {"open strings", 0, "Major", filter([](auto &f) { f.openStringsOnly = true; }), "x 3 2 0 1 0"},
        {"frets 7 to 10", 0, "Major", filter([](auto &f) { f.lowestFret = 7; f.highestFret = 10; }), "8 10 10 9 8 8"},
        {"C over E", 0, "Major", filter([](auto &f) { f.bass = 4; }), "0 3 2 0 1 0"},
    };
    for (const Case &c : cases) {
        const auto all = voicing::listVoicings(c.root, c.type, standard, 0, c.filter);
        ASSERT_FALSE(all.empty()) << c.what;
        std::set<std::string> kept;
        for (const ChordPosition &p : all) {
            kept.insert(fretsText(p));
            // passes() must agree with the list. The counts that follow are taken from the frets
            // alone, so an error shared by listVoicings and passes() can still show.
            EXPECT_TRUE(voicing::passes(p, c.filter, standard, 0)) << c.what;
            int sounding = 0;
            bool open = false;
            for (int s = 0; s < 6; ++s) {
                if (p.frets[s] > 24)
                    continue;
                ++sounding;
                open = open || p.frets[s] == 0;
                // Runs for the cases that set no mask too, so the default mask must admit the
                // strings they sound. The shift binds tighter than the &, which leaves bit s.
                EXPECT_TRUE(c.filter.strings >> s & 1u) << c.what << ": " << fretsText(p);
            }
            // Zero means that any number of sounding strings will do, so there is nothing to
            // compare.
            if (c.filter.soundingStrings != 0) {
                EXPECT_EQ(sounding, c.filter.soundingStrings) << c.what << ": " << fretsText(p);
            }
            if (c.filter.openStringsOnly) {
                EXPECT_TRUE(open) << c.what << ": " << fretsText(p);
            }
            // Tests whether a top note is set, not its value, so C, which is 0, would be checked
            // like any other note.
            if (c.filter.topNote) {
                EXPECT_EQ(voicing::topNoteOf(p, standard, 0), *c.filter.topNote) << c.what << ": " << fretsText(p);
            }
        }
        EXPECT_EQ(kept.count(c.expected), 1u) << c.what << ": " << c.expected;
        // The filter must also remove something. A filter that was ignored would return the full
        // list, which still contains the expected shape.
        EXPECT_LT(all.size(), voicing::listVoicings(c.root, c.type, standard, 0, {}).size()) << c.what;
    }
    // A drop 2 voicing is no drop 3, and a triad is neither.
    voicing::VoicingFilter drop3;
    drop3.drop3 = true;
    for (const ChordPosition &p : voicing::listVoicings(0, "Major 7th (maj7)", standard, 0, drop3))
        EXPECT_NE(fretsText(p), "x x 10 12 12 12");
    voicing::VoicingFilter drops;
    // A drop voicing rearranges four voices and a triad has three, so nothing is left whether the
    // two flags are read as either or both.
    drops.drop2 = drops.drop3 = true;
    EXPECT_TRUE(voicing::listVoicings(0, "Triad:Major", standard, 0, drops).empty());
}

// Under a capo the list is the shape's, counted from the capo, and ends
// with the neck; the bass is what sounds.
TEST(VoicingList, UnderACapo) {
    const Tuning standard = voicing::standardTuning();
    // A is 9 and the capo adds 2, so the shape to look for is that of 9 - 2 = 7, G.
    const std::set<std::string> aWithCapo2 = listed(9, "Major", standard, 2);
    EXPECT_EQ(aWithCapo2.count("3 2 0 0 0 3"), 1u) << "the G shape";
    // With the capo at 12, fret 12 above it is fret 24 of the neck, the highest these tests count
    // as playable.
    for (const ChordPosition &p : voicing::listVoicings(0, "Major", standard, 12, {})) {
        for (int s = 0; s < 6; ++s)
            EXPECT_TRUE(p.frets[s] > 24 || p.frets[s] <= 12) << fretsText(p);
    }
    voicing::VoicingFilter overA;
    // The filter names the sounding A and not the G of the shape: low string E is 4, and fret 3
    // over capo 2 gives 4 + 3 + 2 = 9.
    overA.bass = 9;
    const auto overACapo2 = voicing::listVoicings(9, "Major", standard, 2, overA);
    ASSERT_FALSE(overACapo2.empty());
    EXPECT_EQ(voicing::bassOf(overACapo2.front(), standard, 2), 9);
}

// Bad input yields an empty list. Root 12 is not wrapped round to C, and "Majorish" shows that a
// name which merely begins with a known type is no match.
TEST(VoicingList, RefusesWhatItDoesNotKnow) {
    const Tuning standard = voicing::standardTuning();
    EXPECT_TRUE(voicing::listVoicings(0, "Majorish", standard, 0, {}).empty());
    EXPECT_TRUE(voicing::listVoicings(12, "Major", standard, 0, {}).empty());
    EXPECT_TRUE(voicing::listVoicings(-1, "Major", standard, 0, {}).empty());
    EXPECT_TRUE(voicing::listVoicings(0, nullptr, standard, 0, {}).empty());
}

} // namespace
