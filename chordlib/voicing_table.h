// Internal to ZV_CHORD: the fingering table that GetChord reads.
#pragma once

#include <array>
#include <cstdint>

namespace zvchord {

using Six = std::array<uint8_t, 6>;

inline constexpr uint8_t X = 200; // muted string in a shape or voicing
inline constexpr uint8_t N = 200; // no finger

inline constexpr int8_t kMoveable = -1;
inline constexpr int8_t kRootC = 0;
inline constexpr int8_t kRootD = 2;
inline constexpr int8_t kRootE = 4;
inline constexpr int8_t kRootF = 5;
inline constexpr int8_t kRootG = 7;
inline constexpr int8_t kRootA = 9;
inline constexpr int8_t kRootB = 11;

// A moveable shape (fixedRoot kMoveable) is shifted to every root; a fixed
// voicing is written as it stands, for its root only.
struct VoicingEntry {
    int8_t fixedRoot;
    uint8_t shift;
    Six frets;
    Six fingers;
};

constexpr VoicingEntry moveable(uint8_t shift, Six frets, Six fingers) {
    return {kMoveable, shift, frets, fingers};
}
constexpr VoicingEntry fixedOn(int8_t root, Six frets, Six fingers) {
    return {root, 0, frets, fingers};
}

struct TypeVoicings {
    const VoicingEntry *entries;
    int count;
};

// Entries of type number 0..46 in table order; {nullptr, 0} when the type
// has none or the number is outside the catalogue.
TypeVoicings voicingsOf(int typeNumber);

} // namespace zvchord
