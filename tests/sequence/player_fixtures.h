// Chords, documents and a recording MIDI output for the player's tests.
#pragma once

#include <QApplication>

#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "data/chord.h"
#include "data/quor_doc.h"
#include "qt_test_app.h"
#include "settings/app_state.h"
#include "sound/midi_out.h"
#include "sound/recording_backend.h"

inline QApplication &playerTestApp() {
    return testApp();
}

inline constexpr std::uint8_t kMuted = 200;

// A chord whose stored position (index 2, to show that the stored one counts)
// has these frets, low E first; position 0 holds something else entirely.
// pattern[r] lists the steps at which row r (0 = high E) sounds.
inline std::unique_ptr<CChord> makeChord(std::array<std::uint8_t, 6> frets, int length,
                                         const std::vector<std::vector<int>> &rows, int octaveShift = 0) {
    auto chord = std::make_unique<CChord>();
    ChordPosition other{{1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}, 1, 1};
    ChordPosition stored{{}, {}, 1, 0};
    for (int s = 0; s < 6; ++s)
        stored.frets[s] = frets[static_cast<std::size_t>(s)];
    chord->voicing.positions[0] = other;
    chord->voicing.positions[2] = stored;
    chord->position = 2;
    chord->patternLength = length;
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (int step : rows[r])
            chord->pattern.setCell(static_cast<int>(r), step, 1);
    chord->octaveShift = octaveShift;
    chord->rootName = QStringLiteral("E");
    chord->typeName = QStringLiteral("Major");
    return chord;
}

// Open E major: 40 47 52 56 59 64 from the low E string.
inline const std::array<std::uint8_t, 6> kOpenE = {0, 2, 2, 1, 0, 0};

// A pattern of length steps that strikes all six rows on step 0 only.
inline std::unique_ptr<CChord> strumOnce(int length, std::array<std::uint8_t, 6> frets = kOpenE) {
    return makeChord(frets, length, {{0}, {0}, {0}, {0}, {0}, {0}});
}

// A pattern that strikes only the high E row on every step.
inline std::unique_ptr<CChord> highEveryStep(int length, std::array<std::uint8_t, 6> frets = kOpenE) {
    std::vector<int> all;
    for (int s = 0; s < length; ++s)
        all.push_back(s);
    return makeChord(frets, length, {all});
}

// A recording output; the recorder stays valid while the output is open.
struct RecordedOutput {
    CMidiOut midi;
    RecordingBackend *recorder = nullptr;
    RecordedOutput() {
        auto backend = std::make_unique<RecordingBackend>();
        recorder = backend.get();
        midi.Open(MidiOpenResult{std::move(backend), MidiOpenError::None});
    }
};

// "pc 4", "on 64", "off 64" on the sequence channel at velocity 127, "reset";
// anything else spelt out.
inline std::string spell(MidiEventKind kind, std::uint32_t word) {
    if (kind == MidiEventKind::Reset)
        return "reset";
    const int status = shortStatus(word);
    const std::string data = std::to_string(shortData1(word));
    if (kind == MidiEventKind::Short && status == 0xC0 + sequenceChannel)
        return "pc " + data;
    if (kind == MidiEventKind::Short && shortData2(word) == 127 && status == 0x90 + sequenceChannel)
        return "on " + data;
    if (kind == MidiEventKind::Short && shortData2(word) == 127 && status == 0x80 + sequenceChannel)
        return "off " + data;
    return "other " + std::to_string(word);
}

inline std::vector<std::string> spelt(const std::vector<RecordedMidi> &messages) {
    std::vector<std::string> out;
    for (const RecordedMidi &m : messages)
        out.push_back(spell(m.kind, m.word));
    return out;
}
