// Keys: names read and written, the key estimated from a progression, and
// each chord's function as a Roman numeral and a Nashville number.
#include "keys.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <vector>

#include "notes.h"

namespace {

using namespace music;

// The chord qualities the tables below use, as semitones above the root;
// written out here rather than taken from the catalogue.
KeyChord chord(std::string_view symbol, double length = 1) {
    static const std::map<std::string_view, std::vector<int>> qualities = {
        {"", {0, 4, 7}},       {"m", {0, 3, 7}},        {"7", {0, 4, 7, 10}},       {"maj7", {0, 4, 7, 11}},
        {"m7", {0, 3, 7, 10}}, {"m7b5", {0, 3, 6, 10}}, {"dim", {0, 3, 6}},         {"dim7", {0, 3, 6, 9}},
        {"aug", {0, 4, 8}},    {"6", {0, 4, 7, 9}},     {"sus4", {0, 5, 7}},        {"7sus4", {0, 5, 7, 10}},
        {"5", {0, 7}},         {"9", {0, 2, 4, 7, 10}}, {"m(maj7)", {0, 3, 7, 11}},
    };
    const std::optional<ReadNote> root = readNoteName(symbol);
    EXPECT_TRUE(root.has_value()) << symbol;
    std::string_view rest = symbol.substr(root ? root->length : 0);
    KeyChord c;
    c.root = root ? root->pitchClass : 0;
    c.length = length;
    if (const std::size_t slash = rest.find('/'); slash != std::string_view::npos) {
        const std::optional<ReadNote> bass = readNoteName(rest.substr(slash + 1));
        EXPECT_TRUE(bass.has_value()) << symbol;
        c.bass = bass ? bass->pitchClass : -1;
        rest = rest.substr(0, slash);
    }
    const auto quality = qualities.find(rest);
    EXPECT_NE(quality, qualities.end()) << symbol;
    if (quality != qualities.end())
        for (int t : quality->second)
            c.tones = static_cast<std::uint16_t>(c.tones | (1u << t));
    return c;
}

std::vector<KeyChord> progression(std::string_view chords) {
    std::vector<KeyChord> out;
    std::istringstream in{std::string(chords)};
    for (std::string symbol; in >> symbol;)
        out.push_back(chord(symbol));
    return out;
}

std::string functions(const Key &key, const std::vector<KeyChord> &chords, NumeralStyle style) {
    std::string text;
    for (const KeyChord &c : chords)
        text += (text.empty() ? "" : " ") + chordFunction(key, c, style);
    return text;
}

TEST(Keys, ProgressionsFindTheirKeyAndEveryChordItsFunction) {
    const struct {
        const char *chords;
        const char *key;
        const char *roman;
        const char *nashville;
    } cases[] = {
        {"Cm7 F7 Bbmaj7", "Bb major", "ii7 V7 Imaj7", "2m7 57 1maj7"},
        // A minor blues: the natural minor's chords, the harmonic minor's V7
        // and the bVI7 a fifth above nothing of the key.
        {"Am7 Dm7 Am7 Am7 Dm7 Dm7 Am7 Am7 F7 E7 Am7 E7", "A minor",
         "i7 iv7 i7 i7 iv7 iv7 i7 i7 bVI7 V7 i7 V7", "1m7 4m7 1m7 1m7 4m7 4m7 1m7 1m7 b67 57 1m7 57"},
        // I-V-vi-IV with the dominant of the dominant, and the V over its third.
        {"G D Em C A7 D/F# G", "G major", "I V vi IV V7/V V I", "1 5 6m 4 27 5/7 1"},
        {"C Am A D G7 C", "C major", "I vi V/ii V/V V7 I", "1 6m 6 2 57 1"},
        // Borrowed from the parallel minor, and the leading-tone chords.
        {"C Bb F Fm C Bdim G Bm7b5 Em C", "C major", "I bVII IV iv I vii° V viiø7 iii I",
         "1 b7 4 4m 1 7° 5 7m7b5 3m 1"},
        {"C E7 Am C7 F G7 C", "C major", "I V7/vi vi V7/IV IV V7 I", "1 37 6m 17 4 57 1"},
        {"F#m D E C#7 F#m", "F# minor", "i bVI bVII V7 i", "1m b6 b7 57 1m"},
        {"Eb Ab Bb7 Cm Eb", "Eb major", "I IV V7 vi I", "1 4 57 6m 1"},
        // Minor keys write their III, VI and VII against the major scale.
        {"Dm Bb C F A7 Dm", "D minor", "i bVI bVII bIII V7 i", "1m b6 b7 b3 57 1m"},
        {"E A B7 E", "E major", "I IV V7 I", "1 4 57 1"},
        // Sixths, suspensions, power chords, the diminished seventh and the
        // augmented chord keep their quality.
        {"C6 Dm7 G7sus4 G7 C5 F#dim7 Dm Gaug C", "C major", "I6 ii7 V7sus4 V7 I5 #iv°7 ii V+ I",
         "16 2m7 57sus4 57 15 #4°7 2m 5+ 1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.chords);
        const std::vector<KeyChord> chords = progression(c.chords);
        const std::optional<Key> key = estimateKey(chords);
        ASSERT_TRUE(key.has_value());
        EXPECT_EQ(keyName(*key), c.key);
        EXPECT_EQ(functions(*key, chords, NumeralStyle::Roman), c.roman);
        EXPECT_EQ(functions(*key, chords, NumeralStyle::Nashville), c.nashville);
    }
}

TEST(Keys, TheEstimateWeighsChordTimeAndTheEnds) {
    // Em and G cover E minor and G major alike: the tonic chord that sounds
    // longer decides.
    std::vector<KeyChord> chords = {chord("Em", 4), chord("G", 1), chord("Em", 4)};
    EXPECT_EQ(estimateKey(chords), (Key{4, true}));
    chords = {chord("G", 4), chord("Em", 1), chord("G", 4)};
    EXPECT_EQ(estimateKey(chords), (Key{7, false}));
    // D major holds the long D and A7, A major only the short E.
    chords = {chord("D", 2), chord("E", 1), chord("A7", 2), chord("D", 2)};
    EXPECT_EQ(estimateKey(chords), (Key{2, false}));
    // The tonic chord counts again: D C D is in D with a borrowed bVII,
    // though G major holds both chords; and C with the dominant of A minor
    // stays in C.
    EXPECT_EQ(estimateKey(progression("D C D")), (Key{2, false}));
    EXPECT_EQ(chordFunction({2, false}, chord("C"), NumeralStyle::Roman), "bVII");
    EXPECT_EQ(estimateKey(progression("C E7 Am C7 F G7 C")), (Key{0, false}));
    EXPECT_EQ(estimateKey(progression("Am E7 Am")), (Key{9, true}));
    // A power chord alone: its root, and major with the fewer accidentals.
    EXPECT_EQ(estimateKey(progression("C5")), (Key{0, false}));
    EXPECT_EQ(estimateKey(progression("Bbm")), (Key{10, true}));
    EXPECT_FALSE(estimateKey(std::vector<KeyChord>{}).has_value());
}

TEST(Keys, NamesReadAndWritten) {
    const struct {
        const char *text;
        std::optional<Key> key;
    } cases[] = {
        {"Bb major", Key{10, false}}, {"F# minor", Key{6, true}}, {"Gm", Key{7, true}},
        {"g minor", Key{7, true}},    {" Eb ", Key{3, false}},    {"C\xE2\x99\xAF minor", Key{1, true}},
        {"Cmaj", Key{0, false}},      {"A MINOR", Key{9, true}},  {"H", std::nullopt},
        {"Bb dorian", std::nullopt},  {"", std::nullopt},         {"minor", std::nullopt},
        {"C##", std::nullopt},        {"Cm7", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(readKey(c.text), c.key) << c.text;
    EXPECT_EQ(keyName({10, false}), "Bb major");
    EXPECT_EQ(keyName({6, false}), "F# major");
    EXPECT_EQ(keyName({3, true}), "Eb minor");
    EXPECT_EQ(keyName({1, false}), "Db major");
    EXPECT_EQ(keyName({1, true}), "C# minor");
    for (int tonic = 0; tonic < 12; ++tonic)
        for (bool minor : {false, true})
            EXPECT_EQ(readKey(keyName({tonic, minor})), (Key{tonic, minor})) << keyName({tonic, minor});
}

TEST(Keys, AKeyThatIsNotAKeyNamesNothing) {
    EXPECT_TRUE(isKey({11, true}));
    EXPECT_FALSE(isKey({12, false}));
    EXPECT_FALSE(isKey({-1, false}));
    EXPECT_EQ(chordFunction({12, false}, chord("C"), NumeralStyle::Roman), "");
    EXPECT_EQ(chordFunction({0, false}, KeyChord{}, NumeralStyle::Nashville), "");
}

} // namespace
