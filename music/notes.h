// Note names and pitch classes: the one table of the twelve notes in both
// spellings, the stored names of the chord panel's root list ("C#\Db"),
// and the spelling a player reads in a key. Plain C++, no Qt.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace music {

inline constexpr int kPitchClasses = 12;

// The pitch class 0..11 (C = 0) of any note number, negative ones too.
constexpr int pitchClass(int note) {
    return ((note % kPitchClasses) + kPitchClasses) % kPitchClasses;
}

enum class Accidentals { Sharps, Flats };

// "C", "C#", "D" ... "B" and "C", "Db", "D" ... "B".
std::string_view sharpName(int pitchClass);
std::string_view flatName(int pitchClass);
std::string_view noteName(int pitchClass, Accidentals accidentals);

// The names the chord panel lists and sequence files store: "C", "C#\Db",
// "D", "D#\Eb" ... "B". Files and callers rely on them exactly.
const std::array<std::string_view, kPitchClasses> &storedNoteNames();
// The stored name of a pitch class; empty outside 0..11.
std::string_view storedNoteName(int pitchClass);
// The spellings of a stored name split at its backslash: "C#\Db" gives
// "C#" and "Db"; a name without one is both.
std::string_view firstSpelling(std::string_view storedName);
std::string_view secondSpelling(std::string_view storedName);
// The pitch class of a stored name, or of the first stored name that starts
// with text ("C#" is C#\Db); nothing for other text.
std::optional<int> pitchClassOfStoredName(std::string_view text);

// A note name at the start of text: a letter A..G (or a..g), then at most
// one sharp ("#" or "♯") or flat ("b" or "♭"). The pitch class and how many
// bytes it took; nothing when text does not start with one.
struct ReadNote {
    int pitchClass = 0;
    int letter = 0;     // 0..6 for C..B
    int accidental = 0; // -1, 0, +1
    std::size_t length = 0;
};
std::optional<ReadNote> readNoteName(std::string_view text);

// A spelled note: a letter and its accidentals ("Bb" is letter 6, -1).
struct SpelledNote {
    int letter = 0;     // 0..6 for C..B
    int accidental = 0; // -2..+2
    int pitchClass() const;
    std::string text() const; // "Bb", "F#", "Ebb"
};
SpelledNote spelled(int pitchClass, Accidentals accidentals);

// Whether the major key of a tonic writes sharps or flats: F, Bb, Eb, Ab,
// Db flats; C, G, D, A, E, B, F# sharps. Minor keys: D, G, C, F, Bb, Eb
// minor flats. Every tonic reads as the key with fewer accidentals (F# over
// Gb major, Eb over D# minor, Db over C# major, C# over Db minor).
Accidentals keyAccidentals(int tonic, bool minor);
// The tonic as that key spells it: "Bb", "F#", "Db", "C#" (minor).
SpelledNote keyTonic(int tonic, bool minor);

// "E2", "F#3" (C4 = MIDI 60) in the given accidentals; "?" below 0.
std::string noteWithOctave(int midiNote, Accidentals accidentals = Accidentals::Sharps);

} // namespace music
