// A MIDI backend that keeps what it is sent, with steady-clock time stamps:
// the null driver that lets tests and benchmarks run without sound.
#pragma once

#include "midi_event.h"
#include "midi_out.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <vector>

struct RecordedMidi {
    std::chrono::steady_clock::time_point time;
    MidiEventKind kind = MidiEventKind::Short;
    std::uint32_t word = 0;
};

class RecordingBackend final : public MidiBackend {
public:
    // Room for capacity messages is taken up front, so recording from a
    // timer thread never allocates; messages beyond it are counted and dropped.
    explicit RecordingBackend(std::size_t capacity = 1 << 16);

    int send(std::uint32_t message) override;
    bool reset() override;
    bool setVolume(std::uint32_t word) override;
    QString description() const override;

    std::vector<RecordedMidi> messages() const;
    std::size_t size() const;
    std::size_t dropped() const;
    void clear();
    // Waits until at least count messages are kept; false on timeout.
    bool waitFor(std::size_t count, std::chrono::milliseconds timeout) const;

private:
    void record(MidiEventKind kind, std::uint32_t word);

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_added;
    std::vector<RecordedMidi> m_messages;
    std::size_t m_capacity;
    std::size_t m_dropped = 0;
};

// The recording as events timed from origin (earlier messages at 0).
std::vector<TimedMidiEvent> timedEvents(const std::vector<RecordedMidi> &recording,
                                        std::chrono::steady_clock::time_point origin);
