// Chord symbols as notation programs write them: a MusicXML <kind> with
// <degree> changes and a <bass>, for each of the catalogue's chord types, and
// the way back from any kind and degrees to the types whose notes they
// spell. No Qt widgets; the export and the import share these tables.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

// One <degree>: value 1..13, alter in semitones, type "add", "alter" or
// "subtract".
struct HarmonyDegree {
    int value = 0;
    int alter = 0;
    std::string_view type;
    bool operator==(const HarmonyDegree &) const = default;
};

// How a catalogue type is written: the kind value, the text a program shows
// for it, the degrees the kind does not say, and the bass as the semitones
// above the root (-1 when the root is the bass).
struct HarmonySymbol {
    std::string_view kind;
    std::string_view text;
    std::vector<HarmonyDegree> degrees;
    int bassInterval = -1;
};

// The symbol of catalogue index 0..45 (GetTypeName's numbering).
HarmonySymbol harmonySymbolOf(int typeIndex);

// The notes a symbol spells, as a set of semitones above the root (bit n
// for n semitones, mod 12); empty for a kind that spells no notes ("none",
// "other", "pedal", the augmented sixths, or a kind not in the format).
std::optional<unsigned> harmonyIntervals(std::string_view kind, const std::vector<HarmonyDegree> &degrees);

// The notes of catalogue index 0..45 as its degree formula spells them.
unsigned catalogueIntervals(int typeIndex);

// The catalogue indices whose notes and bass are those given, catalogue
// order. bassInterval -1 or 0: the root in the bass.
std::vector<int> typesWithIntervals(unsigned intervals, int bassInterval);
