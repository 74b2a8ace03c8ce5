// Internal to ZV_CHORD: the six strings' bytes handled as lanes of one
// 64-bit word, so a fingering's frets are shifted and turned into pitches
// in a handful of instructions (the chord-matches search does this for
// every position of every chord).
#pragma once

#include <cstdint>
#include <cstring>

namespace zvchord {

inline constexpr std::uint64_t kLow7 = 0x7f7f7f7f7f7f7f7fULL;
inline constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
inline constexpr std::uint64_t kOnes = 0x0101010101010101ULL;

inline std::uint64_t loadSix(const std::uint8_t *bytes) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, 6);
    return word;
}

inline void storeSix(std::uint8_t *bytes, std::uint64_t word) { std::memcpy(bytes, &word, 6); }

// Lane-wise a + b modulo 256, no carry into the next lane.
inline std::uint64_t addLanes(std::uint64_t a, std::uint64_t b) {
    return ((a & kLow7) + (b & kLow7)) ^ ((a ^ b) & kHigh);
}

// 0xFF in every lane whose byte is at least limit (1..127), else 0.
inline std::uint64_t lanesAtLeast(std::uint64_t word, std::uint8_t limit) {
    // (byte | 0x80) - limit never borrows from the next lane; its high bit
    // tells bytes below 128, the byte's own high bit the others.
    const std::uint64_t atLeast = (((word | kHigh) - limit * kOnes) | word) & kHigh;
    return (atLeast >> 7) * 0xFF;
}

} // namespace zvchord
