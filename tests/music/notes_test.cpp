// Note names, stored names, key spelling and degrees.
#include <gtest/gtest.h>

#include "chord_symbol.h"
#include "intervals.h"
#include "notes.h"

namespace {

// The two sides of a stored name are parted by one backslash, doubled here only for the C++
// literal. A natural has no second side, so both spellings of "E" return it whole.
TEST(Notes, BothSpellingsAndTheStoredNames) {
    EXPECT_EQ(music::sharpName(10), "A#");
    EXPECT_EQ(music::flatName(10), "Bb");
    // The single names wrap around the octave, so -1 is the B below C. A stored name does not
    // wrap: 12 gives an empty text.
    EXPECT_EQ(music::sharpName(-1), "B");
    EXPECT_EQ(music::storedNoteName(10), "A#\\Bb");
    EXPECT_EQ(music::storedNoteName(12), "");
    EXPECT_EQ(music::firstSpelling("A#\\Bb"), "A#");
    EXPECT_EQ(music::secondSpelling("A#\\Bb"), "Bb");
    EXPECT_EQ(music::firstSpelling("E"), "E");
    EXPECT_EQ(music::secondSpelling("E"), "E");
}

// "C#" is found because "C#\Db" starts with it, but "Db" is the second half and finds nothing.
// Case counts here, unlike in readNoteName, which takes "c#".
TEST(Notes, StoredNamesReadExactlyOrByTheirStart) {
    const struct {
        const char *text;
        int pitchClass; // -1: none
    } cases[] = {{"C", 0}, {"C#\\Db", 1}, {"C#", 1}, {"D", 2}, {"Db", -1}, {"", -1}, {"c", -1}, {"H", -1}};
    for (const auto &c : cases)
        EXPECT_EQ(music::pitchClassOfStoredName(c.text).value_or(-1), c.pitchClass) << c.text;
}

TEST(Notes, ReadsALetterAndOneAccidental) {
    const struct {
        const char *text;
        int pitchClass; // -1: none
        // Bytes used, so a caller can go on reading after the note: a plain accidental takes one
        // byte and the UTF-8 signs take three, which makes 4 with the letter. "C##" stops after
        // the first sharp with length 2.
        std::size_t length;
    } cases[] = {
        {"C", 0, 1},   {"c#", 1, 2}, {"Db", 1, 2},  {"B#", 0, 2}, {"Cb", 11, 2}, {"E#", 5, 2},
        {"F\xE2\x99\xAF", 6, 4}, {"B\xE2\x99\xAD", 10, 4}, {"C##", 1, 2}, {"H", -1, 0}, {"", -1, 0}, {"#", -1, 0},
    };
    for (const auto &c : cases) {
        const auto note = music::readNoteName(c.text);
        EXPECT_EQ(note ? note->pitchClass : -1, c.pitchClass) << c.text;
        // Without a note there is no length to compare; the 0 in those rows is only a filler.
        if (note) {
            EXPECT_EQ(note->length, c.length) << c.text;
        }
    }
}

// Pitch class 1 is Db in major, five flats against seven sharps, but C# in minor, four sharps
// against eight flats. At six against six the choice is fixed by the table: F# major, Eb minor.
TEST(Notes, KeysSpellTheirTonicsWithTheFewerAccidentals) {
    const char *major[12] = {"C", "Db", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};
    const char *minor[12] = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "G#", "A", "Bb", "B"};
    for (int pc = 0; pc < 12; ++pc) {
        EXPECT_EQ(music::keyTonic(pc, false).text(), major[pc]) << pc;
        EXPECT_EQ(music::keyTonic(pc, true).text(), minor[pc]) << pc;
    }
}

TEST(Notes, NotesWithTheirOctave) {
    // Octaves start at C, with 60 as C4: 39 / 12 is 3, less one gives octave 2, and the remainder
    // 3 is D# or Eb. Sharps are the default.
    EXPECT_EQ(music::noteWithOctave(60), "C4");
    EXPECT_EQ(music::noteWithOctave(39), "D#2");
    EXPECT_EQ(music::noteWithOctave(39, music::Accidentals::Flats), "Eb2");
    EXPECT_EQ(music::noteWithOctave(-1), "?");
}

// The number comes first and its accidentals after it: "7bb" is 11 - 2 = 9 and "11#" is 17 + 1 =
// 18. "1b" would fall below the root and is refused, as is "b3", the order used for labels.
TEST(Intervals, DegreesCountFromTheRoot) {
    const struct {
        const char *degree;
        int semitones; // -1: not a degree
    } cases[] = {{"1", 0}, {"3b", 3}, {"5#", 8}, {"7bb", 9}, {"9", 14}, {"11#", 18}, {"13", 21},
                 {"1b", -1}, {"0", -1}, {"15", -1}, {"3x", -1}, {"", -1}, {"b3", -1}};
    for (const auto &c : cases)
        EXPECT_EQ(music::degreeSemitones(c.degree).value_or(-1), c.semitones) << c.degree;
}

TEST(Intervals, ADegreeTakesTheLetterItCountsTo) {
    const music::SpelledNote bFlat = music::keyTonic(10, false);
    const music::SpelledNote fSharp = music::keyTonic(6, false);
    const music::SpelledNote c = music::keyTonic(0, false);
    // The letter is counted first and the accidental then makes up the semitones: three letters
    // from B are B, C, D, and 10 + 4 = 14 is the pitch class of a plain D.
    EXPECT_EQ(music::spellDegree(bFlat, "3").text(), "D");
    EXPECT_EQ(music::spellDegree(bFlat, "5").text(), "F");
    EXPECT_EQ(music::spellDegree(fSharp, "3").text(), "A#");
    EXPECT_EQ(music::spellDegree(fSharp, "5").text(), "C#");
    EXPECT_EQ(music::spellDegree(c, "7bb").text(), "Bbb");
    EXPECT_EQ(music::spellDegree(c, "9#").text(), "D#");
    EXPECT_EQ(music::spellDegree(c, "13b").text(), "Ab");
    // A chord tone with two accidentals, or an E#, B#, Cb or Fb, takes the
    // key's plain name.
    EXPECT_EQ(music::spelledChordTone(c, "7bb", music::Accidentals::Flats).text(), "A");
    // The seventh letter from D is C, and 1 + 10 = 11 would make it Cb, so the plain B is taken.
    EXPECT_EQ(music::spelledChordTone(music::keyTonic(1, false), "7b", music::Accidentals::Flats).text(), "B");
}

TEST(Intervals, NamesOverTwoOctaves) {
    EXPECT_EQ(music::intervalName(0), "Tonic");
    EXPECT_EQ(music::intervalName(15), "9#/10b (3b)");
    // Five semitones down is the same note as seven up, hence the fifth. 35 lies past the second
    // octave and still takes the upper octave's name for a seventh.
    EXPECT_EQ(music::intervalName(-5), "5");
    EXPECT_EQ(music::intervalName(35), "14 (7)");
}

TEST(DegreeLabels, TheAccidentalFirstAndTheChordsOwnDegreeWhereItHasOne) {
    const struct {
        const char *degree;
        const char *label;
    } spelled[] = {{"1", "1"}, {"3b", "b3"}, {"5#", "#5"}, {"7b", "b7"}, {"7bb", "bb7"}, {"9", "9"}, {"13", "13"}};
    for (const auto &c : spelled)
        EXPECT_EQ(music::degreeLabel(c.degree), c.label) << c.degree;

    std::string scale;
    // Each label is followed by a blank, so the expected text ends in one too.
    for (int s = 0; s < 12; ++s)
        scale += std::string(music::scaleDegreeLabel(s)) + " ";
    EXPECT_EQ(scale, "1 b2 2 b3 3 4 b5 5 b6 6 b7 7 ");
    // Labels are taken within one octave: -2 + 12 = 10 is the b7, and 14 - 12 = 2 is the 2, not
    // the 9.
    EXPECT_EQ(music::scaleDegreeLabel(-2), "b7");
    EXPECT_EQ(music::scaleDegreeLabel(14), "2");

    // A ninth chord names its 2 the 9; a 7#9 its minor third the #9; a
    // note outside the formula takes the scale's label.
    const char *ninth = "1 , 3 , 5 , 7b , 9";
    // The formula's 9 stands 14 semitones up and is matched within the octave, 14 - 12 = 2. The 4
    // at semitone 5 is not in the formula and takes its scale label.
    EXPECT_EQ(music::chordDegreeLabel(ninth, 2), "9");
    EXPECT_EQ(music::chordDegreeLabel(ninth, 10), "b7");
    EXPECT_EQ(music::chordDegreeLabel(ninth, 4), "3");
    EXPECT_EQ(music::chordDegreeLabel(ninth, 5), "4");
    EXPECT_EQ(music::chordDegreeLabel("1 , 3 , 5 , 7b , 9#", 3), "#9");
    EXPECT_EQ(music::chordDegreeLabel("1 , 3b , 5", 3), "b3");
    EXPECT_EQ(music::chordDegreeLabel("", 7), "5");
}

} // namespace
