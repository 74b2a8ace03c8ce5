// The chord players on the chord channel: strum, arpeggio, continuous play
// of a strum pattern, and shut up. The arpeggio ticks on a QTimer on the
// user-interface thread; continuous play ticks on the timer service's
// thread. Everything but the continuous tick runs on the user-interface
// thread.
#pragma once

#include "data/strum_grid.h"
#include "data/strum_pattern.h"
#include "timer_service.h"

#include <QObject>
#include <QTimer>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>

class CMidiOut;

// The sounding MIDI pitch of each string, low E first; 0 = not played.
using ChordPitches = std::array<unsigned char, 6>;

// What continuous play sounds, [step][row] (row 0 = high E string): a MIDI
// note, 0 = nothing.
using ContinuousNoteTable = std::array<std::array<unsigned char, kPatternRows>, kPatternSteps>;

// The note table for a chord and a pattern: row r plays string 5 - r; a
// silent string takes the nearest sounding string above it, the high E
// string wrapping round to the low E string; 12 up with the octave shift.
ContinuousNoteTable buildContinuousNoteTable(const ChordPitches &pitches, const StrumGrid &grid,
                                             bool octaveShift);

// The step whose notes are released before step strikes: one step back
// with staccato, eight without, taken modulo length into 0..length-1.
int continuousReleaseStep(int step, int length, bool staccato);

// The tick period of the arpeggio and of continuous play: step (1..100) x 10 ms.
std::chrono::milliseconds playerTickPeriod(int arpeggioStep);

class ChordPlayer : public QObject {
    Q_OBJECT

public:
    // patternLength (1..64) and staccato (non-zero = on) are the live
    // settings; continuous play reads them at every tick, so they must
    // outlive the player.
    ChordPlayer(CMidiOut &midi, TimerService &timers, const std::atomic<std::int32_t> &patternLength,
                const std::atomic<std::int32_t> &staccato, QObject *parent = nullptr);
    ~ChordPlayer() override; // stops continuous play's timer (no reset)

    // Note-on for every sounding string at once; the notes ring until the
    // next reset. The pitches become the current pitches, so a running
    // arpeggio goes on with this chord's strings. An arpeggio in its silent
    // tail starts the tail again.
    void strum(const ChordPitches &pitches, bool octaveShift);

    // Plays the current pitches one string per tick, low string first, then
    // a silent tail of ten ticks and a reset. Each tick reads the current
    // pitches and the octave shift as they are then: a strum of another
    // chord, or "+8va" switched on, changes the strings still to come.
    // Restarts a running arpeggio from string 0. When the timer cannot be
    // started it says so in a message box and returns false; nothing plays.
    bool startArpeggio(const ChordPitches &pitches, bool octaveShift, int arpeggioStep);
    // Where the arpeggio reads the octave shift at every tick (the chord
    // panel's setting). Without it, the shift last given to strum,
    // startArpeggio or startContinuous holds.
    void followOctaveShift(std::function<bool()> live) { m_liveOctaveShift = std::move(live); }
    // One arpeggio tick; the arpeggio timer calls it.
    void arpeggioTick();
    bool isArpeggioRunning() const { return m_arpeggioTimer.isActive(); }
    int arpeggioCounter() const { return m_arpeggioCounter; }

    // Resets the output; a running arpeggio plays no further notes and ends
    // after its tail. Continuous play goes on.
    void shutUp();

    // Starts continuous play, or stops it when it runs.
    void toggleContinuous(const ChordPitches &pitches, const PatternGrid &grid, bool octaveShift,
                          int arpeggioStep);
    // Builds the note table and starts the periodic tick; the chord, the
    // cells and the octave shift are fixed until play stops.
    void startContinuous(const ChordPitches &pitches, const PatternGrid &grid, bool octaveShift,
                         int arpeggioStep);
    // Stops the tick, then resets the output. Nothing when not playing.
    void stopContinuous();
    bool isContinuousPlaying() const { return m_continuousPlaying; }
    // The next step continuous play strikes.
    int continuousStep() const { return m_continuousStep.load(std::memory_order_relaxed); }

signals:
    // Continuous play started (true) or stopped (false): the button's picture follows.
    void continuousChanged(bool playing);

private:
    static void continuousTickThunk(TimerId id, void *self);
    void continuousTick(); // timer thread

    CMidiOut &m_midi;
    TimerService &m_timers;
    const std::atomic<std::int32_t> &m_patternLength;
    const std::atomic<std::int32_t> &m_staccato;

    QTimer m_arpeggioTimer;
    // The current pitches and octave shift: what strum, the arpeggio start
    // and the continuous start last played.
    ChordPitches m_currentPitches{};
    bool m_octaveShift = false;
    std::function<bool()> m_liveOctaveShift;
    int m_arpeggioCounter = 0;

    // Written only while no tick runs; the tick reads it.
    ContinuousNoteTable m_noteTable{};
    std::atomic<int> m_continuousStep{0};
    bool m_continuousPlaying = false;
    TimerId m_continuousTimer = 0;
};
