/*
 * Send, reset and volume calls all go through record, which stamps each with the steady clock and
 * appends it under one mutex. The readers take the same mutex and return copies, so a recording
 * can be inspected while another thread still sends. A copy from messages goes into timedEvents,
 * which turns it into events a renderer can play.
 */
#include "recording_backend.h"

#include <algorithm>

RecordingBackend::RecordingBackend(std::size_t capacity) : m_capacity(capacity) {
    m_messages.reserve(capacity);
}

int RecordingBackend::send(std::uint32_t message) {
    record(MidiEventKind::Short, message);
    return MidiOk;
}

bool RecordingBackend::reset() {
    record(MidiEventKind::Reset, 0);
    return true;
}

bool RecordingBackend::setVolume(std::uint32_t word) {
    record(MidiEventKind::Volume, word);
    return true;
}

QString RecordingBackend::description() const {
    return QStringLiteral("Recorder");
}

void RecordingBackend::record(MidiEventKind kind, std::uint32_t word) {
    // The time is taken before the lock, so waiting for a reader does not shift it.
    const auto now = std::chrono::steady_clock::now();
    {
        std::lock_guard lock(m_mutex);
        if (m_messages.size() >= m_capacity) {
            ++m_dropped;
            return;
        }
        m_messages.push_back({now, kind, word});
    }
    m_added.notify_all();
}

std::vector<RecordedMidi> RecordingBackend::messages() const {
    std::lock_guard lock(m_mutex);
    return m_messages;
}

std::size_t RecordingBackend::size() const {
    std::lock_guard lock(m_mutex);
    return m_messages.size();
}

std::size_t RecordingBackend::dropped() const {
    std::lock_guard lock(m_mutex);
    return m_dropped;
}

void RecordingBackend::clear() {
    std::lock_guard lock(m_mutex);
    // The vector keeps its reserved room, so recording after a clear still does not allocate.
    m_messages.clear();
    m_dropped = 0;
}

bool RecordingBackend::waitFor(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(m_mutex);
    // A count above the capacity is never reached: such a wait lasts the whole timeout.
    return m_added.wait_for(lock, timeout, [&] { return m_messages.size() >= count; });
}

std::vector<TimedMidiEvent> timedEvents(const std::vector<RecordedMidi> &recording,
                                        std::chrono::steady_clock::time_point origin) {
    std::vector<TimedMidiEvent> events;
    events.reserve(recording.size());
    // With origin at 5 ms, a message at 3 ms would get -2 ms and is moved to 0.
    for (const RecordedMidi &m : recording)
        events.push_back({std::max(std::chrono::nanoseconds{0}, m.time - origin), m.kind, m.word});
    return events;
}
