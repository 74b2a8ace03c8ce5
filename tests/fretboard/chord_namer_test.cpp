// The chord namer: degree parsing, the formulas it reads from the
// catalogue, the readings of shapes and their order, and the position the
// chord panel gets.
#include "fretboard/chord_namer.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <random>
#include <set>

namespace {

using namespace chordnamer;

Shape shape(const char *text) {
    const std::optional<Shape> s = parseShape(text);
    EXPECT_TRUE(s.has_value()) << text;
    return s.value_or(Shape{kMuted, kMuted, kMuted, kMuted, kMuted, kMuted});
}

class ChordNamerTest : public ::testing::Test {
protected:
    std::vector<std::string> lines(const char *frets) const {
        std::vector<std::string> out;
        for (const Reading &r : namer.name(shape(frets)))
            out.push_back(namer.readingLine(r, sharpNoteNames()));
        return out;
    }
    std::string first(const char *frets) const {
        const std::vector<std::string> all = lines(frets);
        return all.empty() ? std::string("(none)") : all.front();
    }

    ChordNamer namer;
};

TEST(ChordNamerDegrees, SpellingsGiveSemitonesAboveTheRoot) {
    const struct {
        const char *degree;
        int semitones; // -1: refused
    } cases[] = {
        {"1", 0},   {"3b", 3},  {"3", 4},  {"4", 5},   {"5b", 6},  {"5", 7},   {"5#", 8},   {"6", 9},
        {"7bb", 9}, {"7b", 10}, {"7", 11}, {"9b", 13}, {"9", 14},  {"9#", 15}, {"11", 17},  {"13", 21},
        {"", -1},   {"b", -1},  {"0", -1}, {"3x", -1}, {"15", -1}, {"1b", -1}, {"3 b", -1}, {"123", -1},
    };
    for (const auto &c : cases) {
        const std::optional<int> got = degreeSemitones(c.degree);
        if (c.semitones < 0)
            EXPECT_FALSE(got.has_value()) << c.degree;
        else
            EXPECT_EQ(got.value_or(-1), c.semitones) << c.degree;
    }
}

TEST_F(ChordNamerTest, EveryCatalogueTypeReadsFromItsFormulaAndRepeatsFoldIntoTheFirst) {
    std::set<std::uint16_t> seen;
    for (const Formula &f : namer.formulas())
        EXPECT_TRUE(seen.insert(f.intervals).second) << f.name << " repeats an earlier formula";

    // Every catalogue type is either read itself or has an earlier type of
    // the same tones, and the tones are those its formula spells.
    for (int t = 0; t < GetKnownChordTypes(); ++t) {
        char name[50] = {};
        char alchemy[50] = {};
        GetTypeName(t, name);
        GetAlchemy(name, alchemy);
        const auto own = std::find_if(namer.formulas().begin(), namer.formulas().end(),
                                      [&](const Formula &f) { return f.typeIndex == t; });
        if (own != namer.formulas().end()) {
            EXPECT_EQ(own->name, name);
            EXPECT_EQ(std::count(alchemy, alchemy + std::strlen(alchemy), ',') + 1,
                      static_cast<long>(own->degrees.size()))
                << name;
        } else {
            EXPECT_EQ(std::string(name).rfind("Triad:", 0), 0u) << name << " was dropped";
        }
    }
    // 46 types, of which the eleven "Triad:" entries other than the
    // diminished triad repeat Major, Minor, Augmented and Triad:Diminished;
    // the wider vocabulary follows them, none of it repeated.
    EXPECT_EQ(std::count_if(namer.formulas().begin(), namer.formulas().end(),
                            [](const Formula &f) { return f.inCatalogue(); }),
              35);
    EXPECT_EQ(namer.formulas().size(), 35u + widerVocabulary().size());

    const auto intervalsOf = [&](const char *name) {
        for (const Formula &f : namer.formulas())
            if (f.name == name)
                return f.intervals;
        return std::uint16_t{0};
    };
    // The minor formula has no blank after "3b"; the diminished seventh is "7bb".
    EXPECT_EQ(intervalsOf("Minor (m)"), (1u << 0) | (1u << 3) | (1u << 7));
    EXPECT_EQ(intervalsOf("Diminished (dim)"), (1u << 0) | (1u << 3) | (1u << 6) | (1u << 9));
    EXPECT_EQ(intervalsOf("13th #9th (13#9)"),
              (1u << 0) | (1u << 4) | (1u << 7) | (1u << 10) | (1u << 3) | (1u << 5) | (1u << 9));
}

TEST_F(ChordNamerTest, OpenShapesReadAsTheirChordFirst) {
    EXPECT_EQ(first("x32010"), "C Major");
    EXPECT_EQ(first("x02210"), "A Minor (m)");
    EXPECT_EQ(first("320003"), "G Major");
    EXPECT_EQ(first("022000"), "E Minor (m)");
    EXPECT_EQ(first("x,10,12,12,11,x"), "G Minor (m)");
    // The third in the bass.
    EXPECT_EQ(first("032010"), "C Major / E");
    // The same tones with the root or another tone in the bass: the root
    // in the bass wins, the other readings follow with their bass named;
    // the triad over the A comes before the 6th chord with its sixth lowest.
    const std::vector<std::string> am7 = lines("x02010");
    ASSERT_GE(am7.size(), 3u);
    EXPECT_EQ(am7[0], "A Minor 7th (m7)");
    EXPECT_EQ(am7[1], "C Major / A");
    EXPECT_EQ(am7[2], "C 6th (6) / A");
    const std::vector<std::string> c6 = lines("x32213");
    ASSERT_GE(c6.size(), 2u);
    EXPECT_EQ(c6[0], "C 6th (6)");
    EXPECT_EQ(c6[1], "A Minor 7th (m7) / C");
}

TEST_F(ChordNamerTest, KindsComeBestFirstAndSayWhatIsMissingOrExtra) {
    const struct {
        const char *frets;
        ReadingKind kind;
        const char *line;
    } cases[] = {
        {"x355xx", ReadingKind::Exact, "C No 3rd (5)"},
        // C E Bb: the seventh chord without its fifth.
        {"x32310", ReadingKind::NoFifth, "C 7th (7)  missing 5 (G)"},
        // C E G F#: no chord of the vocabulary has them all.
        {"x320x2", ReadingKind::WithExtras, "C Major  extra F#"},
        // C G Bb: partial readings only, the one without a third to miss first.
        {"x353xx", ReadingKind::Partial, "C 7th sus. 4th (7sus4)  missing 4 (F)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.frets);
        const std::vector<Reading> readings = namer.name(shape(c.frets));
        ASSERT_FALSE(readings.empty());
        EXPECT_EQ(readings.front().kind, c.kind);
        EXPECT_EQ(namer.readingLine(readings.front(), sharpNoteNames()), c.line);
    }
    // A partial reading that keeps its third comes before one of as many
    // missing tones that lacks it.
    const std::vector<std::string> c = lines("032010");
    const auto at = [&](const std::string &line) { return std::find(c.begin(), c.end(), line) - c.begin(); };
    EXPECT_LT(at("C 7th add 6th (7/6) / E  missing 6 (A), 7b (A#)"),
              at("E 7th aug. add #9th (7#9+)  missing 3 (G#), 7b (D)"));
}

// Chords the catalogue lacks read in the usual symbol and say so; a
// reading that lacks the third or seventh of its own chord never comes
// before a complete one.
TEST_F(ChordNamerTest, WiderVocabularyAndForeignBasses) {
    const struct {
        const char *frets;
        const char *first;
        const char *second; // "" when not checked
    } cases[] = {
        {"x30000", "Cmaj9  not in the chord panel's list", "E Minor 7th (m7) / C"},
        {"x3100x", "Cm(maj7)  not in the chord panel's list", ""},
        {"x30013", "Csus2  not in the chord panel's list", "G Sustained 4th (sus4) / C"},
        {"x32011", "Cadd11  not in the chord panel's list", ""},
        {"x32002", "Cmaj7#11  not in the chord panel's list", ""},
        {"x3210x", "Cmaj7#5  not in the chord panel's list", ""},
        {"x32332", "C9b5  not in the chord panel's list", ""},
        // C E A: A minor whole over its third, before C6 without its fifth.
        {"x32210", "A Minor (m) / C", "C 6th (6)  missing 5 (G)"},
        // A bass outside the chord: the triad over it, not an 11th short of two tones.
        {"132010", "C Major / F", ""},
        {"x3333x", "A# Major / C", ""},
        {"330011", "G 7th sus. 4th (7sus4)", ""},
        {"020101", "E 7th b9th (7b9)", ""},
        {"0x0122", "E 13th (13)  missing 5 (B), 11 (A)", ""},
        {"x02413", "A Minor 9th (m9)", ""},
        {"x32333", "C 9th (9)", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.frets);
        const std::vector<std::string> all = lines(c.frets);
        ASSERT_GE(all.size(), 2u);
        EXPECT_EQ(all[0], c.first);
        if (*c.second != 0) {
            EXPECT_EQ(all[1], c.second);
        }
    }
}

// A reading short of one of its own tones gives way to a whole reading of
// the same notes in root position or an inversion, and, when its own root
// is not the bass either, to a whole chord over a foreign bass. A chord in
// root position short of only its fifth keeps its place ahead of an upper
// structure over it; the 11th of a 13th chord is not missed.
TEST_F(ChordNamerTest, AReadingShortOfItsTonesYieldsToAWholeOne) {
    const struct {
        const char *frets;
        const char *first;
        const char *later; // a reading that must come after the first
    } cases[] = {
        // Eb G C: C minor over its third, not Eb6 without its fifth.
        {"xx1013", "C Minor (m) / D#", "D# 6th (6)  missing 5 (A#)"},
        // G C Bb F: C7sus4 over its fifth, not Gm7add11 without its fifth.
        {"335363", "C 7th sus. 4th (7sus4) / G", "G Minor 7th add 11th (m7 add11)  missing 5 (D)"},
        // D C Eb G: C minor over a foreign D, not Ebmaj13 three tones short.
        {"xx0543", "C Minor (m) / D",
         "D#maj13 / D  missing 5 (A#), 9 (F), 11 (G#)  not in the chord panel's list"},
        // C Eb Bb D F: Cm11 without its fifth stays ahead of Bbadd11 over C.
        {"x31331", "C Minor 11th (m11)  missing 5 (G)", "A#add11 / C  not in the chord panel's list"},
        // G A E G B F: G13 without its fifth (the 11th is not missed) stays
        // ahead of Fmaj7b5 over G.
        {"302001", "G 13th (13)  missing 5 (D), 11 (C)", "F Major 7th b5th (maj7b5) / G"},
        {"0x0122", "E 13th (13)  missing 5 (B), 11 (A)", "D Major 7th b5th (maj7b5) / E"},
        // C E A over C: the same as C E A with the fifth string's C.
        {"x3x555", "A Minor (m) / C", "C 6th (6)  missing 5 (G)"},
        // Whole readings are untouched: the open chords, a 6th chord in
        // root position ahead of its relative minor seventh.
        {"x32010", "C Major", "C Major 7th (maj7)  missing 7 (B)"},
        {"x35555", "C 6th (6)", "A Minor 7th (m7) / C"},
        // No whole reading at all: the seventh without its fifth leads.
        {"x5453x", "D 7th (7)  missing 5 (A)", "D 7th augmented (7+)  missing 5# (A#)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.frets);
        const std::vector<std::string> all = lines(c.frets);
        ASSERT_FALSE(all.empty());
        EXPECT_EQ(all.front(), c.first);
        const auto later = std::find(all.begin(), all.end(), c.later);
        EXPECT_NE(later, all.end()) << c.later << " is not read at all";
        EXPECT_NE(later, all.begin());
    }
}

TEST_F(ChordNamerTest, TheWiderVocabularyReadsItsOwnFormulas) {
    const auto formulaOf = [&](const std::string &name) -> const Formula * {
        for (const Formula &f : namer.formulas())
            if (f.name == name)
                return &f;
        return nullptr;
    };
    for (const VocabularyEntry &entry : widerVocabulary()) {
        const Formula *f = formulaOf(entry.symbol);
        ASSERT_NE(f, nullptr) << entry.symbol << " did not parse or repeats an earlier chord";
        EXPECT_FALSE(f->inCatalogue());
    }
    // What a voicing may leave out: the fifth beside a third, the 9th and
    // 11th under a 13th; a sus chord keeps its fifth, a 9#11 its 9th.
    const struct {
        const char *name;
        std::uint16_t optional;
    } cases[] = {
        {"13th (13)", (1u << 7) | (1u << 2) | (1u << 5)},
        {"11th (11)", (1u << 7) | (1u << 2)},
        {"Major", 1u << 7},
        {"Diminished (dim)", 0},
        {"No 3rd (5)", 0},
        {"sus2", 0},
        {"maj9", 1u << 7},
        {"9#11", 1u << 7},
        {"m13", (1u << 7) | (1u << 2) | (1u << 5)},
    };
    for (const auto &c : cases) {
        const Formula *f = formulaOf(c.name);
        ASSERT_NE(f, nullptr) << c.name;
        EXPECT_EQ(f->optional, c.optional) << c.name;
    }
}

TEST_F(ChordNamerTest, TheBassIsTheLowestPitchNotTheLowestString) {
    // D on the low E string's tenth fret sounds above the open A string.
    EXPECT_EQ(first("10,0,7,x,x,x"), "D No 3rd (5) / A");
}

TEST_F(ChordNamerTest, FewerThanTwoDifferentNotesHaveNoReading) {
    for (const char *frets : {"xxxxxx", "xxxxx0", "0xxxx0", "0,x,x,x,x,12"})
        EXPECT_TRUE(namer.name(shape(frets)).empty()) << frets;
}

// Whatever the shape, each reading is what its kind says, its root sounds,
// the list is in order and no reading comes twice.
TEST_F(ChordNamerTest, EveryReadingOfRandomShapesKeepsItsPromises) {
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> fret(-1, 14);
    for (int trial = 0; trial < 2000; ++trial) {
        Shape s;
        for (int &f : s)
            f = fret(random);
        std::uint16_t played = 0;
        int lowest = 0;
        for (int p : shapePitches(s)) {
            if (p == 0)
                continue;
            played = static_cast<std::uint16_t>(played | (1u << (p % 12)));
            lowest = lowest == 0 || p < lowest ? p : lowest;
        }
        SCOPED_TRACE(shapeText(s));
        const std::vector<Reading> readings = namer.name(s);
        if (std::popcount(played) < 2) {
            EXPECT_TRUE(readings.empty());
            continue;
        }
        std::set<std::pair<int, int>> named;
        for (std::size_t i = 0; i < readings.size(); ++i) {
            const Reading &r = readings[i];
            const Formula &f = namer.formulas()[static_cast<std::size_t>(r.formula)];
            std::uint16_t chord = 0;
            for (const Degree &d : f.degrees)
                chord = static_cast<std::uint16_t>(chord | (1u << ((r.root + d.semitones) % 12)));
            EXPECT_TRUE(named.insert({r.root, r.formula}).second);
            EXPECT_NE(played & (1u << r.root), 0) << "the root sounds";
            EXPECT_EQ(r.bass, lowest % 12);
            std::uint16_t required = 0;
            for (const Degree &d : f.degrees)
                if ((f.optional & (1u << (d.semitones % 12))) == 0)
                    required = static_cast<std::uint16_t>(required | (1u << ((r.root + d.semitones) % 12)));
            const std::uint16_t bassBit = static_cast<std::uint16_t>(1u << r.bass);
            EXPECT_EQ(r.missing, chord & ~played);
            EXPECT_EQ(r.extra, r.kind == ReadingKind::OverBass ? 0 : played & ~chord);
            const std::uint16_t fifth = static_cast<std::uint16_t>(1u << ((r.root + 7) % 12));
            switch (r.kind) {
            case ReadingKind::Exact:
                EXPECT_EQ(r.missing | r.extra, 0);
                break;
            case ReadingKind::NoFifth:
                EXPECT_TRUE(f.perfectFifth);
                EXPECT_EQ(r.missing, fifth);
                EXPECT_EQ(r.extra, 0);
                break;
            case ReadingKind::Omitted:
                EXPECT_EQ(r.extra, 0);
                EXPECT_NE(r.missing, 0);
                EXPECT_EQ(r.missing & required, 0);
                break;
            case ReadingKind::OverBass:
                // The chord is exactly the notes above a bass it lacks.
                EXPECT_EQ(chord & bassBit, 0);
                EXPECT_EQ(chord, played & ~bassBit);
                EXPECT_NE(f.third, 0);
                break;
            case ReadingKind::Partial:
                EXPECT_EQ(r.extra, 0);
                EXPECT_NE(r.missing & required, 0);
                break;
            case ReadingKind::WithExtras:
                EXPECT_NE(r.extra, 0);
                EXPECT_EQ(r.missing & required, 0);
                EXPECT_GT(std::popcount(static_cast<unsigned>(chord & played)), std::popcount(r.extra));
                break;
            }
            if (i > 0) {
                EXPECT_LE(static_cast<int>(readings[i - 1].rank), static_cast<int>(r.rank));
            }
        }
        // No reading short of its own tones (the 11th of a 13th aside)
        // before a whole one in root position or an inversion, nor, with its
        // root not in the bass, before a whole chord over a foreign bass.
        const auto lacks = [&](const Reading &r) {
            const Formula &f = namer.formulas()[static_cast<std::size_t>(r.formula)];
            for (const Degree &d : f.degrees) {
                const bool eleventhOfThirteenth =
                    d.text == "11" && std::any_of(f.degrees.begin(), f.degrees.end(), [](const Degree &e) {
                        return music::degreeNumber(e.text) == 13;
                    });
                if (!eleventhOfThirteenth && (r.missing & (1u << ((r.root + d.semitones) % 12))) != 0)
                    return true;
            }
            return false;
        };
        for (std::size_t i = 0; i < readings.size(); ++i) {
            const Reading &whole = readings[i];
            if (lacks(whole) || whole.extra != 0)
                continue;
            const Formula &f = namer.formulas()[static_cast<std::size_t>(whole.formula)];
            const bool onChordTone = whole.root == whole.bass ||
                                     (whole.kind != ReadingKind::OverBass &&
                                      (f.inversionBass & (1u << ((whole.bass - whole.root + 12) % 12))) != 0);
            for (std::size_t j = 0; j < i; ++j) {
                const Reading &before = readings[j];
                if (!lacks(before))
                    continue;
                if (whole.kind == ReadingKind::OverBass)
                    EXPECT_EQ(before.root, before.bass) << "short reading before a whole chord over the bass";
                else if (onChordTone && f.third != 0)
                    ADD_FAILURE() << "a short reading before a whole one on a chord tone";
            }
        }
    }
}

TEST(ChordNamerShapes, ParsingFretsLowEFirst) {
    const struct {
        const char *text;
        std::optional<Shape> shape;
    } cases[] = {
        {"x32010", Shape{kMuted, 3, 2, 0, 1, 0}},
        {"X32010", Shape{kMuted, 3, 2, 0, 1, 0}},
        {"x,10,12,12,11,x", Shape{kMuted, 10, 12, 12, 11, kMuted}},
        {"x 10 12 12 11 x", Shape{kMuted, 10, 12, 12, 11, kMuted}},
        {" x, 10, 12, 12, 11, x ", Shape{kMuted, 10, 12, 12, 11, kMuted}},
        {"24,0,0,0,0,0", Shape{24, 0, 0, 0, 0, 0}},
        {"x3201", std::nullopt},
        {"x320100", std::nullopt},
        {"x3201a", std::nullopt},
        {"25,0,0,0,0,0", std::nullopt},
        {"-1,0,0,0,0,0", std::nullopt},
        {"x,,3,2,0,1", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parseShape(c.text), c.shape) << '"' << c.text << '"';
    EXPECT_EQ(shapeText(Shape{kMuted, 10, 2, 0, 1, 0}), "x 10 2 0 1 0");
}

TEST(ChordNamerShapes, TheHighestCheckedFretOfEachStringSounds) {
    CheckedCells checked{};
    checked[1][3] = 1; // below a checked fret: the finger behind it
    checked[1][7] = 1;
    checked[2][2] = 5; // any non-zero value is checked
    checked[3][0] = 1; // an open string only sounds alone on its string
    checked[3][12] = 1;
    checked[4][0] = 1;
    checked[5][24] = 1; // the last fret
    EXPECT_EQ(shapeOfCheckedCells(checked), (Shape{kMuted, 7, 2, 12, 0, 24}));
    EXPECT_EQ(shapeOfCheckedCells(CheckedCells{}), (Shape{kMuted, kMuted, kMuted, kMuted, kMuted, kMuted}));
}

TEST(ChordNamerPositions, TheClosestFingeringOfTheBlock) {
    ChordVoicing c{};
    GetChord(0, "Major", &c);
    // x32010 is C major's fifth position; 8 10 10 9 8 8 its first.
    EXPECT_EQ(closestPosition(c, shape("x32010")), 4);
    EXPECT_EQ(closestPosition(c, shape("8,10,10,9,8,8")), 0);
    // One fret off is still closer than a string that sounds against one muted.
    EXPECT_EQ(closestPosition(c, shape("x,3,5,5,5,4")), 1);
    // The octave up: frets 12 higher find the same positions.
    EXPECT_EQ(closestPosition(c, shape("x,15,14,12,13,12"), 12), 4);

    // Every valid position of a few chords is its own closest (or an equal earlier one).
    for (const char *type : {"Major", "Minor (m)", "7th (7)", "Minor 7th b5th (m7b5)", "13th #9th (13#9)"}) {
        for (int root = 0; root < 12; ++root) {
            ChordVoicing block{};
            GetChord(root, type, &block);
            for (int p = 0; p < GetAvailablePositions(&block); ++p) {
                Shape s;
                for (int i = 0; i < kStrings; ++i)
                    s[static_cast<std::size_t>(i)] =
                        block.positions[p].frets[i] < 30 ? block.positions[p].frets[i] : kMuted;
                const int found = closestPosition(block, s);
                EXPECT_EQ(std::memcmp(block.positions[found].frets, block.positions[p].frets, 6), 0)
                    << type << " root " << root << " position " << p;
            }
        }
    }
    ChordVoicing empty{};
    EXPECT_EQ(closestPosition(empty, shape("x32010")), 0);
}

} // namespace
