// What goes to a MIDI backend: a packed channel message, a reset or a
// volume word. Shared by the recording backend and the offline renderer.
#pragma once

#include <chrono>
#include <cstdint>

enum class MidiEventKind : std::uint8_t {
    Short,  // word = status | data1 << 8 | data2 << 16
    Reset,  // every note and sound off on every channel; word unused
    Volume, // word = right level << 16 | left level, 0..0xFFFF each
};

// Packs a short message the way the output sends it: status in bits 0-7,
// data 1 in bits 8-15, data 2 in bits 16-23; only the low 8 bits of each
// argument count.
constexpr std::uint32_t packShortMessage(int status, int data1, int data2) {
    return (static_cast<std::uint32_t>(status) & 0xFFu) | (static_cast<std::uint32_t>(data1) & 0xFFu) << 8 |
           (static_cast<std::uint32_t>(data2) & 0xFFu) << 16;
}

constexpr int shortStatus(std::uint32_t word) {
    return static_cast<int>(word & 0xFFu);
}
constexpr int shortData1(std::uint32_t word) {
    return static_cast<int>((word >> 8) & 0xFFu);
}
constexpr int shortData2(std::uint32_t word) {
    return static_cast<int>((word >> 16) & 0xFFu);
}

// One event of a performance, timed from its start.
struct TimedMidiEvent {
    std::chrono::nanoseconds time{0};
    MidiEventKind kind = MidiEventKind::Short;
    std::uint32_t word = 0;
};
