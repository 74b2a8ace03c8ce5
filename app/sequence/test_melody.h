// The test melody of the sequence properties: 25 notes on the sequence
// channel, one per tick of a timer of its own, each released a note decay
// later. It outlives the properties sheet (closing the sheet does not stop
// it); a second start while one runs adds a timer that shares the counter.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <vector>

#include "sound/timer_service.h"

class CMidiOut;

class SequenceTestMelody {
public:
    static constexpr std::array<int, 25> kNotes = {40, 52, 47, 40, 52, 47, 40, 52, 47, 40, 52, 45, 49,
                                                   43, 40, 42, 43, 45, 42, 43, 42, 40, 50, 52, 40};

    SequenceTestMelody(CMidiOut &midi, TimerService &timers);
    ~SequenceTestMelody(); // stops every test timer
    SequenceTestMelody(const SequenceTestMelody &) = delete;
    SequenceTestMelody &operator=(const SequenceTestMelody &) = delete;

    // Resets the output, sends the instrument's program change, puts the
    // counter back to 0 and starts a timer every period whose notes last
    // noteDecay ticks (1, 2, 4, 8 or 16). Returns false when no timer could
    // be had. User-interface thread.
    bool start(int instrument, int noteDecay, std::chrono::milliseconds period);
    // The ticks so far of the running test.
    int counter() const { return m_counter.load(std::memory_order_relaxed); }

private:
    struct Run {
        SequenceTestMelody *melody;
        int decay;
    };
    static void tickThunk(TimerId id, void *run);
    void tick(TimerId self, int decay);

    CMidiOut &m_midi;
    TimerService &m_timers;
    std::atomic<int> m_counter{0};
    // One per note decay 1, 2, 4, 8, 16: what a timer's user data points at.
    std::array<Run, 5> m_runs;
    std::vector<TimerId> m_started;
};
