/*
 * Plays a fixed melody from a periodic timer. start() picks the Run for the decay and passes it as
 * the timer's user data; each tick then sounds one note, releases the one from decay ticks before,
 * and advances the shared counter.
 */
#include "sequence/test_melody.h"

#include <algorithm>

#include "sound/midi_out.h"

namespace {
constexpr int kVelocity = 127;
constexpr int kLength = static_cast<int>(SequenceTestMelody::kNotes.size());
} // namespace

SequenceTestMelody::SequenceTestMelody(CMidiOut &midi, TimerService &timers)
    : m_midi(midi), m_timers(timers), m_runs{{{this, 1}, {this, 2}, {this, 4}, {this, 8}, {this, 16}}} {}

SequenceTestMelody::~SequenceTestMelody() {
    // A timer left running would call back into m_runs after it is gone.
    for (TimerId id : m_started)
        m_timers.killEvent(id);
}

bool SequenceTestMelody::start(int instrument, int noteDecay, std::chrono::milliseconds period) {
    m_midi.Reset();
    m_midi.ProgramChange(sequenceChannel, instrument);
    // Rounds up to a listed decay: 3 becomes 4, and anything above 16 becomes 16.
    auto run = std::find_if(m_runs.begin(), m_runs.end(), [&](const Run &r) { return r.decay >= noteDecay; });
    if (run == m_runs.end())
        run = m_runs.end() - 1;
    m_counter = 0;
    const TimerId id = m_timers.setEvent(period, true, &SequenceTestMelody::tickThunk, &*run);
    if (id == 0)
        return false;
    m_started.push_back(id);
    return true;
}

void SequenceTestMelody::tickThunk(TimerId id, void *run) {
    const Run *r = static_cast<const Run *>(run);
    r->melody->tick(id, r->decay);
}

void SequenceTestMelody::tick(TimerId self, int decay) {
    int c = m_counter.load(std::memory_order_relaxed);
    if (c < kLength)
        m_midi.NoteOn(sequenceChannel, kNotes[static_cast<std::size_t>(c)], kVelocity);
    // A second test sharing the counter may have run it past the end.
    if (c >= decay && c - decay < kLength)
        m_midi.NoteOff(sequenceChannel, kNotes[static_cast<std::size_t>(c - decay)], kVelocity);
    ++c;
    m_counter.store(c, std::memory_order_relaxed);
    // With decay 4, the last note (24) is released at count 28, so the timer ends at 29.
    if (c >= decay + kLength) {
        m_timers.killEvent(self);
        m_midi.Reset();
    }
}
