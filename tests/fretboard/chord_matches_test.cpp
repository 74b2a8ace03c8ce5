/*
 * Checks the search for chords that fit a scale, its filters, and the texts it produces and
 * parses. Entries have the form root, type, "pos" and a number from 1, and parseChordMatchEntry
 * turns them back into fields. Several tests use those fields to build the voicing again with
 * GetChord and judge its notes themselves, so the search is not checked against its own answer.
 * Roots and keys are numbers from 0 for C to 11 for B, and note sets have one bit per pitch class.
 */
#include "fretboard/chord_matches.h"

#include <gtest/gtest.h>

#include "fretboard/scale_manager.h"

namespace {

const ScaleMask kMajor = scaleMaskOf(QStringLiteral("Ionic (Major)"));

// Callers end a root prefix with a space or a type name, as "C" alone would also match the C#
// entries.
bool anyStartsWith(const QStringList &entries, const QString &prefix) {
    for (const QString &e : entries) {
        if (e.startsWith(prefix)) {
            return true;
        }
    }
    return false;
}

int countStartingWith(const QStringList &entries, const QString &prefix) {
    int n = 0;
    for (const QString &e : entries) {
        n += e.startsWith(prefix) ? 1 : 0;
    }
    return n;
}

} // namespace

// C# major needs C# and G#, and D major needs F#, none of which is in C major; G major and A minor
// use only its notes.
TEST(ChordMatches, CMajorScaleHoldsCMajorAndNoCSharpMajor) {
    const QStringList entries = searchChordMatches(0, kMajor, {});
    EXPECT_TRUE(entries.contains(QStringLiteral("C Major pos 1")));
    EXPECT_FALSE(anyStartsWith(entries, QStringLiteral("C#\\Db Major pos")));
    EXPECT_TRUE(entries.contains(QStringLiteral("G Major pos 1")));
    EXPECT_TRUE(entries.contains(QStringLiteral("A Minor (m) pos 1")));
    EXPECT_FALSE(anyStartsWith(entries, QStringLiteral("D Major pos")));
}

TEST(ChordMatches, EveryEntryFitsTheScaleAndTheListIsSorted) {
    const QStringList entries = searchChordMatches(0, kMajor, {});
    ASSERT_FALSE(entries.isEmpty());
    // Bit n is set when pitch class n belongs to the scale.
    const unsigned scale = scaleNoteSet(0, kMajor);
    for (const QString &e : entries) {
        const std::optional<ChordMatchEntry> parsed = parseChordMatchEntry(e);
        ASSERT_TRUE(parsed) << e.toStdString();
        const int root = static_cast<int>(
            QStringList{"C", "C#\\Db", "D", "D#\\Eb", "E", "F", "F#\\Gb", "G", "G#\\Ab", "A", "A#\\Bb", "B"}
                .indexOf(parsed->rootName));
        // indexOf gives -1 for a root text outside the twelve names.
        ASSERT_GE(root, 0);
        ChordVoicing block;
        GetChord(root, parsed->typeName.toLatin1().constData(), &block);
        // The parsed position already counts from 0, so it indexes the voicing directly.
        const ChordPosition &p = block.positions[parsed->position];
        ASSERT_TRUE(p.valid) << e.toStdString();
        unsigned char pitch[6] = {};
        GetAbsolutePitch(p, pitch);
        for (unsigned char n : pitch) {
            // A pitch of 0 stands for a string that does not sound. Without the skip it would be
            // tested as pitch class 0.
            if (n != 0) {
                EXPECT_TRUE((scale >> (n % 12)) & 1u) << e.toStdString();
            }
        }
    }
    for (int i = 1; i < entries.size(); ++i) {
        // The order ignores case, so the comparison must do so too.
        EXPECT_LE(QString::compare(entries.at(i - 1), entries.at(i), Qt::CaseInsensitive), 0);
    }
    // Root A sorts before root C, pos 1 before pos 2 of the same chord.
    EXPECT_LT(entries.indexOf(QStringLiteral("A Minor (m) pos 1")),
              entries.indexOf(QStringLiteral("C Major pos 1")));
    const qsizetype pos1 = entries.indexOf(QStringLiteral("C Major pos 1"));
    const qsizetype pos2 = entries.indexOf(QStringLiteral("C Major pos 2"));
    // A missing entry has index -1, so this has to hold before the order of the two is compared.
    ASSERT_GE(pos2, 0);
    EXPECT_LT(pos1, pos2);
}

TEST(ChordMatches, KeyFilters) {
    ChordMatchFilters other;
    other.hideOtherKeys = true;
    const QStringList onlyC = searchChordMatches(0, kMajor, other);
    ASSERT_FALSE(onlyC.isEmpty());
    for (const QString &e : onlyC) {
        EXPECT_TRUE(e.startsWith(QStringLiteral("C "))) << e.toStdString();
    }
    ChordMatchFilters current;
    current.hideCurrentKey = true;
    const QStringList notC = searchChordMatches(0, kMajor, current);
    EXPECT_EQ(countStartingWith(notC, QStringLiteral("C ")), 0);
    // The two key filters split the full list in two: no entry is lost and none counted twice.
    EXPECT_EQ(onlyC.size() + notC.size(), searchChordMatches(0, kMajor, {}).size());

    ChordMatchFilters both;
    both.hideOtherKeys = true;
    both.hideCurrentKey = true;
    const QStringList none = searchChordMatches(0, kMajor, both);
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(chordMatchesCount(none.size()), QStringLiteral("Found 0 matches"));
}

TEST(ChordMatches, ThirdFilters) {
    ChordMatchFilters major;
    major.hideMajor = true;
    const QStringList noMajor = searchChordMatches(0, kMajor, major);
    EXPECT_FALSE(anyStartsWith(noMajor, QStringLiteral("C Major pos")));
    EXPECT_TRUE(anyStartsWith(noMajor, QStringLiteral("A Minor (m) pos")));
    for (const QString &e : noMajor) {
        const ChordMatchEntry m = *parseChordMatchEntry(e);
        // A plain major chord has a major third in its notes, so no position of that type may
        // survive the filter.
        EXPECT_NE(m.typeName, QStringLiteral("Major")) << e.toStdString();
    }

    ChordMatchFilters minor;
    minor.hideMinor = true;
    const QStringList noMinor = searchChordMatches(0, kMajor, minor);
    EXPECT_FALSE(anyStartsWith(noMinor, QStringLiteral("A Minor (m) pos")));
    EXPECT_TRUE(anyStartsWith(noMinor, QStringLiteral("C Major pos")));
}

TEST(ChordMatches, ThirdsCountAboveTheLowestRootOnly) {
    ChordVoicing block;
    GetChord(0, "Major", &block);
    // The second argument is the root's pitch class. A major third is four semitones above the
    // root and a minor third three.
    EXPECT_TRUE(hasMajorThird(block.positions[0], 0));
    EXPECT_FALSE(hasMinorThird(block.positions[0], 0));
    GetChord(9, "Minor (m)", &block);
    EXPECT_TRUE(hasMinorThird(block.positions[0], 9));
    EXPECT_FALSE(hasMajorThird(block.positions[0], 9));
    // 13#9 has both: the third and the raised ninth (a minor third above).
    GetChord(0, "13th #9th (13#9)", &block);
    ASSERT_TRUE(block.positions[0].valid);
    EXPECT_TRUE(hasMajorThird(block.positions[0], 0));
    // The raised ninth is 15 semitones above the root, an octave plus three, so the octave is
    // disregarded.
    EXPECT_TRUE(hasMinorThird(block.positions[0], 0));
    // Muted strings (200) never count as a third.
    ChordPosition muted{};
    muted.valid = 1;
    std::fill(std::begin(muted.frets), std::end(muted.frets), std::uint8_t{ZV_MUTED});
    // Only the root sounds here, so a third could come only from reading a muted string's 200 as a
    // fret.
    muted.frets[0] = 8; // a lone C
    EXPECT_FALSE(hasMajorThird(muted, 0));
    EXPECT_FALSE(hasMinorThird(muted, 0));
}

// This filter ends the search of a chord at its first valid position, whether it fits the scale or
// not. Each root and type can therefore appear once at most.
TEST(ChordMatches, HidePositionsOverTheFirstEndsAtTheFirstTestedPosition) {
    ChordMatchFilters first;
    first.hideHigherPositions = true;
    const QStringList entries = searchChordMatches(0, kMajor, first);
    QStringList chords;
    for (const QString &e : entries) {
        const ChordMatchEntry m = *parseChordMatchEntry(e);
        const QString chord = m.rootName + QLatin1Char(' ') + m.typeName;
        EXPECT_FALSE(chords.contains(chord)) << e.toStdString();
        chords.append(chord);
        // The first valid position is the only one looked at.
        EXPECT_EQ(m.position, 0) << e.toStdString();
    }

    // E minor (E G B) lies in C major; whether it is listed depends on its
    // first position only.
    ChordVoicing block;
    GetChord(4, "Minor (m)", &block);
    unsigned char pitch[6] = {};
    GetAbsolutePitch(block.positions[0], pitch);
    // Works out the answer from the notes of the voicing, so the test holds for either outcome and
    // depends on no particular fingering.
    bool firstFits = true;
    for (unsigned char n : pitch) {
        if (n != 0 && !((scaleNoteSet(0, kMajor) >> (n % 12)) & 1u)) {
            firstFits = false;
        }
    }
    EXPECT_EQ(entries.contains(QStringLiteral("E Minor (m) pos 1")), firstFits);
}

// The third filters come before the stop: a position they drop does not count as the first one
// tested. An entry may then have a higher position, but only if the valid ones before it were
// dropped for their major third.
TEST(ChordMatches, HidePositionsSkipsFilteredPositionsBeforeStopping) {
    // With the major filter on as well, a type whose first position has a
    // major third goes on to its next position.
    ChordMatchFilters both;
    both.hideHigherPositions = true;
    both.hideMajor = true;
    const QStringList entries = searchChordMatches(0, kMajor, both);
    for (const QString &e : entries) {
        const ChordMatchEntry m = *parseChordMatchEntry(e);
        // Position 0 has nothing before it to check.
        if (m.position == 0) {
            continue;
        }
        // Every earlier valid position of this chord has a major third.
        static const QStringList names = {"C",      "C#\\Db", "D",      "D#\\Eb", "E",      "F",
                                          "F#\\Gb", "G",      "G#\\Ab", "A",      "A#\\Bb", "B"};
        const int root = static_cast<int>(names.indexOf(m.rootName));
        ChordVoicing block;
        GetChord(root, m.typeName.toLatin1().constData(), &block);
        for (int p = 0; p < m.position; ++p) {
            // Positions that are not valid were never candidates and prove nothing about the
            // filter.
            if (block.positions[p].valid) {
                EXPECT_TRUE(hasMajorThird(block.positions[p], root)) << e.toStdString();
            }
        }
    }
}

TEST(ChordMatches, EmptyScaleMatchesNothing) {
    // A 1 in the mask marks a semitone that is left out of the scale, so twelve ones leave no
    // notes at all.
    const ScaleMask none{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_TRUE(searchChordMatches(0, none, {}).isEmpty());
}

TEST(ChordMatches, Texts) {
    EXPECT_EQ(chordMatchesHeading(0, QStringLiteral("Ionic (Major)")),
              QStringLiteral("Chord matches for the C Ionic (Major) scale"));
    // Black keys are named with both spellings, and the scale name is inserted as given.
    EXPECT_EQ(chordMatchesHeading(1, QStringLiteral("Doric")),
              QStringLiteral("Chord matches for the C#\\Db Doric scale"));
    EXPECT_EQ(chordMatchesCount(12), QStringLiteral("Found 12 matches"));
}

TEST(ChordMatches, ParseEntries) {
    // The text counts positions from 1 and the entry from 0, so "pos 3" becomes 2.
    EXPECT_EQ(parseChordMatchEntry(QStringLiteral("C Major pos 3")), (ChordMatchEntry{"C", "Major", 2}));
    EXPECT_EQ(parseChordMatchEntry(QStringLiteral("F#\\Gb 13th #9th (13#9) pos 1")),
              (ChordMatchEntry{"F#\\Gb", "13th #9th (13#9)", 0}));
    // Empty text, a missing position and a position out of range give no value, so callers must
    // test the optional unless the text came from the search itself.
    EXPECT_FALSE(parseChordMatchEntry(QString()));
    EXPECT_FALSE(parseChordMatchEntry(QStringLiteral("C Major")));
    EXPECT_FALSE(parseChordMatchEntry(QStringLiteral("C Major pos 9")));
}
