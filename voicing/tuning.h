// The open notes of the six strings, and the presets a player picks from.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace voicing {

inline constexpr int kStrings = 6;
// The open notes every string may take, as MIDI notes: B0 .. E5.
inline constexpr int kLowestOpenNote = 23;
inline constexpr int kHighestOpenNote = 76;
inline constexpr int kMaxCapo = 12;
// Standard tuning's open strings: E2 A2 D3 G3 B3 E4.
inline constexpr std::array<int, kStrings> kStandardOpenNotes = {40, 45, 50, 55, 59, 64};

struct Tuning {
    std::array<int, kStrings> open = kStandardOpenNotes; // MIDI notes, low string first
    std::string name = "Standard";

    bool isStandard() const;
    // The six notes, low string first, in sharps: "D2 A2 D3 G3 B3 E4",
    // "D#2 G#2 C#3 F#3 A#3 D#4". The profile keeps this text.
    std::string notesText() const;
    // The six notes as a player reads them, in the major key of the lowest
    // string: "Eb2 Ab2 Db3 Gb3 Bb3 Eb4", "E2 B2 E3 G#3 B3 E4".
    std::string spelledNotesText() const;
    // One string's open note spelled so: "Eb2".
    std::string spelledOpenNote(int string) const;
    // The preset's name, or the spelled notes of a custom tuning.
    std::string displayName() const;
    // MIDI note of a fret (0 = open string); with a capo the frets count from it.
    int pitch(int string, int fret, int capo = 0) const { return open[static_cast<std::size_t>(string)] + capo + fret; }
    bool operator==(const Tuning &other) const { return open == other.open; }
};

Tuning standardTuning();

// Standard, Drop D, Half step down, Whole step down, Drop C, DADGAD, Open D,
// Open E, Open G, Open C, in that order.
const std::vector<Tuning> &presetTunings();

// Every string's open note within B0..E5.
bool inRange(const std::array<int, kStrings> &open);

// "E2", "F#3": sharps, C4 = MIDI 60.
std::string noteText(int midiNote);

// A note with its octave: a letter A..G, an optional # or b, an octave
// 0..9 ("Eb2", "f#3"). Empty for anything else.
std::optional<int> parseNote(std::string_view text);

// A preset's name (letter case and spaces around ignored) or six notes low
// string first, separated by spaces or commas. Six notes that spell a preset
// take its name, others are named "Custom". Empty when the text is neither
// or a note lies outside B0..E5.
std::optional<Tuning> parseTuning(std::string_view text);

} // namespace voicing
