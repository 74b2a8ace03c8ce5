// The display and playback settings one sequence keeps, in the order its
// file stores them. The same record holds the defaults of new sequences.
// The player's tick reads the playback values while the user-interface
// thread may change them, hence SharedValue.
#pragma once

#include <cstdint>

#include "data/shared_value.h"

struct SequenceSettings {
    // Palette indices 0..7.
    std::int32_t thumbnailColour = 6;
    std::int32_t backgroundColour = 0;
    std::int32_t selectionColour = 3;
    std::int32_t separatorsColour = 2;
    std::int32_t normalTextColour = 4;
    std::int32_t chordNamesColour = 1;
    std::int32_t commentsColour = 6;
    std::int32_t titleColour = 7;
    // Flags 0 or 1.
    std::int32_t viewChordType = 1;
    std::int32_t viewChordPitch = 1;
    std::int32_t viewPosition = 0;
    std::int32_t viewChordNumber = 1;
    // 0 none, 1 vertical lines, 2 underline, 3 frame.
    std::int32_t separation = 3;
    SharedValue<std::int32_t> repeat = 1;
    SharedValue<std::int32_t> trackChordPanel = 0;
    SharedValue<std::int32_t> trackFretboard = 0;
    SharedValue<std::int32_t> trackCurrentChord = 0;
    SharedValue<std::int32_t> autorewind = 0;
    // General MIDI program 0..127.
    SharedValue<std::uint8_t> instrument = 4;
    // Steps a note sounds: 1, 2, 4, 8 or 16.
    SharedValue<std::uint8_t> noteDecay = 1;
    // 1..100; a step lasts speed x 10 ms.
    SharedValue<std::int32_t> speed = 10;
    std::int32_t viewChordThumbnail = 1;
};

constexpr std::int32_t kPaletteColours = 8;
constexpr std::int32_t kMinSequenceSpeed = 1;
constexpr std::int32_t kMaxSequenceSpeed = 100;

// Every value equal.
inline bool sameSequenceSettings(const SequenceSettings &a, const SequenceSettings &b) {
    return a.thumbnailColour == b.thumbnailColour && a.backgroundColour == b.backgroundColour &&
           a.selectionColour == b.selectionColour && a.separatorsColour == b.separatorsColour &&
           a.normalTextColour == b.normalTextColour && a.chordNamesColour == b.chordNamesColour &&
           a.commentsColour == b.commentsColour && a.titleColour == b.titleColour &&
           a.viewChordType == b.viewChordType && a.viewChordPitch == b.viewChordPitch &&
           a.viewPosition == b.viewPosition && a.viewChordNumber == b.viewChordNumber &&
           a.separation == b.separation && a.repeat.load() == b.repeat.load() &&
           a.trackChordPanel.load() == b.trackChordPanel.load() &&
           a.trackFretboard.load() == b.trackFretboard.load() &&
           a.trackCurrentChord.load() == b.trackCurrentChord.load() &&
           a.autorewind.load() == b.autorewind.load() && a.instrument.load() == b.instrument.load() &&
           a.noteDecay.load() == b.noteDecay.load() && a.speed.load() == b.speed.load() &&
           a.viewChordThumbnail == b.viewChordThumbnail;
}
