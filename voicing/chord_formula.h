// What each catalogue type may and must sound, as tones above the root.
#pragma once

#include <cstdint>

namespace voicing {

using ToneSet = std::uint16_t; // bit t: the tone t semitones above the root

enum class VoicingKind { Chord, Triad, Power };

struct ChordFormula {
    const char *typeName; // the catalogue's spelling
    ToneSet allowed;      // chord tones: nothing else may sound
    ToneSet required;     // the tones that name the chord: each must sound
    VoicingKind kind;
    int bass; // triads: the tone on the lowest string
};

// The formula of a catalogue type name (letter case ignored); nullptr for a
// name outside the catalogue.
const ChordFormula *formulaOf(const char *typeName);

inline bool hasTone(ToneSet set, int tone) {
    return (set >> tone) & 1u;
}

} // namespace voicing
