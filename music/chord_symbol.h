// Chord symbols as guitarists write them ("F#m7b5", "C/E", "Bb13#11",
// "N.C."): one reader and one writer over the chord catalogue's type names
// and the wider vocabulary of common chords the catalogue lacks.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "notes.h"

namespace music {

// The common chords the catalogue lacks, by their usual symbol, with their
// degrees spelled as the catalogue's formulas are ("1 , 3 , 5 , 7 , 9").
struct VocabularyEntry {
    const char *symbol;
    const char *degrees;
};
const std::vector<VocabularyEntry> &widerVocabulary();

struct ChordSymbol {
    bool noChord = false; // "N.C."
    int root = 0;         // pitch class
    // A catalogue type name ("Minor 7th b5th (m7b5)") or, outside the
    // catalogue, the wider vocabulary's symbol ("maj9").
    std::string_view type;
    bool inCatalogue = true;
    // The lowest note: the root unless a slash names another; a triad's
    // revolution is its own type, its bass that tone.
    int bass = 0;

    bool hasSlashBass() const { return !noChord && bass != root; }
};

// Where a symbol could not be read: the byte offset of the first part the
// reader could not take, and a sentence that names it.
struct SymbolRefusal {
    std::size_t at = 0;
    std::string reason;
};

struct SymbolReading {
    std::optional<ChordSymbol> symbol;
    SymbolRefusal refusal; // when symbol is empty
};

// Reads one symbol: a root (A..G, then #, b, ♯ or ♭), the chord's quality
// in any of the usual spellings (m, -, min, maj7, M7, Δ7, ø, °7, +, aug,
// 7+5, 6/9, 69, (add9), m(maj7), mM7, sus, a catalogue type name ...), and
// an optional slash bass ("/E", "/Bb"). Blanks around are ignored. "N.C."
// reads as no chord.
SymbolReading readChordSymbol(std::string_view text);

// The short quality of a type ("m7b5" for "Minor 7th b5th (m7b5)", "" for
// "Major", "maj9" for the vocabulary's maj9); nothing for an unknown type.
std::optional<std::string_view> symbolSuffix(std::string_view type);

// Whether the type's root is spelled as a minor key's tonic (C#m, not Dbm).
bool spelledAsMinor(std::string_view type);

// The short symbol of a root and type, spelled as a player reads it: the
// root as its key writes it (Bb, F#, Ebm, C#m), the quality, and "/bass"
// when bass (a pitch class) is another note than the root. A type the
// writer does not know gives the root and the type name after a blank.
std::string chordSymbol(int root, std::string_view type, int bass = -1);
std::string chordSymbol(const ChordSymbol &symbol);

// The root as the chord's key spells it: Bb for Bb major, C# for C# minor.
SpelledNote spelledRoot(int root, std::string_view type);

// A chord tone spelled from the chord's root by its degree ("3" above F# is
// A#); where that takes two accidentals or an E#, B#, Cb or Fb, the plain
// name of the note in the key's accidentals instead (A for the "7bb" of C).
SpelledNote spelledChordTone(const SpelledNote &root, std::string_view degree, Accidentals key);

// The twelve notes as a chord spells them: its tones by their degrees in
// formula (the catalogue's spelling, "1 , 3b , 5"), the others in its key's
// accidentals. Index: pitch class.
std::array<SpelledNote, kPitchClasses> spelledChordNotes(int root, std::string_view type, std::string_view formula);

} // namespace music
