/*
 * Checks that tunings are read from text and written back. parseTuning accepts a preset's name or
 * six notes, low string first, and names the result by its pitches; parseNote and noteText convert
 * single notes, with C4 as 60.
 */
#include <gtest/gtest.h>

#include "tuning.h"

namespace {

using voicing::parseNote;
using voicing::parseTuning;
using voicing::Tuning;

TEST(Tuning, PresetsSpellTheirNotes) {
    struct Case {
        const char *name;
        const char *notes;
    };
    // The rows must stand in the order of presetTunings(), since the two lists are compared index
    // by index.
    const Case cases[] = {
        {"Standard", "E2 A2 D3 G3 B3 E4"},        {"Drop D", "D2 A2 D3 G3 B3 E4"},
        {"Half step down", "D#2 G#2 C#3 F#3 A#3 D#4"}, {"Whole step down", "D2 G2 C3 F3 A3 D4"},
        {"Drop C", "C2 G2 C3 F3 A3 D4"},          {"DADGAD", "D2 A2 D3 G3 A3 D4"},
        {"Open D", "D2 A2 D3 F#3 A3 D4"},         {"Open E", "E2 B2 E3 G#3 B3 E4"},
        {"Open G", "D2 G2 D3 G3 B3 D4"},          {"Open C", "C2 G2 C3 G3 C4 E4"},
    };
    ASSERT_EQ(voicing::presetTunings().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Tuning &preset = voicing::presetTunings()[i];
        EXPECT_EQ(preset.name, cases[i].name);
        EXPECT_EQ(preset.notesText(), cases[i].notes) << cases[i].name;
        const auto byNotes = parseTuning(cases[i].notes);
        ASSERT_TRUE(byNotes) << cases[i].notes;
        EXPECT_EQ(byNotes->name, cases[i].name) << "six notes of a preset take its name";
        EXPECT_EQ(byNotes->open, preset.open);
    }
    EXPECT_TRUE(voicing::standardTuning().isStandard());
    EXPECT_EQ(voicing::standardTuning().open, (std::array<int, 6>{40, 45, 50, 55, 59, 64}));
    EXPECT_FALSE(voicing::presetTunings()[1].isStandard());
}

TEST(Tuning, ReadsNamesAndNotes) {
    EXPECT_EQ(parseTuning("dadgad")->name, "DADGAD");
    // Case and outer spaces do not matter in a name.
    EXPECT_EQ(parseTuning("  drop d ")->name, "Drop D");
    const auto custom = parseTuning("B1,E2,A2,D3,F#3,B3");
    ASSERT_TRUE(custom);
    EXPECT_EQ(custom->name, "Custom");
    EXPECT_EQ(custom->open, (std::array<int, 6>{35, 40, 45, 50, 54, 59}));
    EXPECT_EQ(custom->displayName(), "B1 E2 A2 D3 F#3 B3");
    // Flats match the preset spelled in sharps because pitches are compared: Eb2 and D#2 are both
    // 39.
    EXPECT_EQ(parseTuning("Eb2 Ab2 Db3 Gb3 Bb3 Eb4")->name, "Half step down");
    // The low string from B0 to E5.
    EXPECT_TRUE(parseTuning("B0 A2 D3 G3 B3 E4"));
    EXPECT_TRUE(parseTuning("E5 A2 D3 G3 B3 E4"));

    // A#0 and F5 lie one semitone outside the range B0 to E5, on the high string as on the low
    // one. Notes need an octave, there must be exactly six, and commas separate them but
    // semicolons do not.
    for (const char *bad : {"", "Drop Q", "E2 A2 D3 G3 B3", "E2 A2 D3 G3 B3 E4 A4", "A#0 A2 D3 G3 B3 E4",
                            "F5 A2 D3 G3 B3 E4", "E2 A2 D3 G3 B3 F5", "E2 H2 D3 G3 B3 E4", "E A D G B E",
                            "E2 A2 D3 G3 B3 E44", "E2;A2;D3;G3;B3;E4"})
        EXPECT_FALSE(parseTuning(bad)) << '"' << bad << '"';
}

TEST(Tuning, NotesAndOctaves) {
    EXPECT_EQ(parseNote("C4"), 60);
    EXPECT_EQ(parseNote("e2"), 40);
    EXPECT_EQ(parseNote("F#3"), 54);
    EXPECT_EQ(parseNote("Bb3"), 58);
    EXPECT_EQ(parseNote("B0"), 23);
    // The octave belongs to the letter, before the flat is applied: C4 is 60, so Cb4 is 59, the B
    // below it.
    EXPECT_EQ(parseNote("Cb4"), 59);
    EXPECT_FALSE(parseNote("C"));
    EXPECT_FALSE(parseNote("C#"));
    EXPECT_FALSE(parseNote("Cx4"));
    EXPECT_EQ(voicing::noteText(38), "D2");
    EXPECT_EQ(voicing::noteText(76), "E5");
    // String 0, fret 3, capo 2: 40 + 3 + 2 = 45.
    EXPECT_EQ(voicing::standardTuning().pitch(0, 3, 2), 45);
}

} // namespace
