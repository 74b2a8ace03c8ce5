// What a sequence sounds like: the playing steps built from each chord's
// stored fingering and strum pattern, one tick of a playback, and the timed
// MIDI events of one pass. The player and the MIDI and WAV exports all go
// through these functions, so what is exported is what is played.
#pragma once

#include "tuning.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "sound/midi_event.h"

class CChord;
class CQuorDoc;

inline constexpr int kSequenceVelocity = 127;

// One playing step: the chord it belongs to and the note each pattern row
// strikes (row 0 = high E string .. row 5 = low E string; 0 = nothing).
struct CStrum {
    // 32 bits, not 16: a long sequence must not track a wrapped index.
    std::int32_t chordIndex = 0;
    std::array<std::uint8_t, 6> notes{};
};

struct SequenceSteps {
    std::vector<CStrum> steps;
    // The first step of the selected chord; 0 when the selection names no
    // chord or the selected chord gives no steps.
    int selectedStep = 0;
};

// Every step of every chord, first chord first: for each of the chord's
// pattern steps, the rows whose cell is set sound the string of the row in
// the chord's stored position (a muted string takes the nearest sounding
// string above it, the high E string wrapping round to the low E string),
// 12 semitones up when the chord's octave shift is 1. A chord whose stored
// position is not valid sounds nothing but still takes its steps.
// openNotes: what each string sounds at fret 0 in the tuning in force,
// capo included.
SequenceSteps buildSequenceSteps(const std::vector<std::unique_ptr<CChord>> &chords, int selected,
                                 const std::array<int, 6> &openNotes = voicing::kStandardOpenNotes);

// Where a playback starts: the selected chord's first step, 0 with autorewind.
int sequenceStartStep(const SequenceSteps &steps, bool autorewind);

// The step whose notes are released before step strikes: noteDecay steps
// back, counted round from the end of the list (a true modulo into 0..count-1).
int sequenceReleaseStep(int step, int noteDecay, int count);

// How long one step lasts: speed (1..100) x 10 ms.
std::chrono::milliseconds sequenceStepPeriod(int speed);

// What one tick sends, in order: the note-offs of the released step, then
// the note-ons of the struck step, as packed short messages on the sequence
// channel.
struct StepMessages {
    std::array<std::uint32_t, 12> words{};
    int count = 0;
};

// One tick of a playback. step is the next step to strike, -1 when the last
// tick ended the list without repeat. Returns false (and writes nothing)
// when the playback is over: step is -1 or there are no steps. Otherwise
// fills messages, sets chord to the struck step's chord index and moves step
// on: past the last step it becomes 0 with repeat, else -1. Allocates nothing.
bool sequenceTick(std::span<const CStrum> steps, int &step, int noteDecay, bool repeat,
                  StepMessages &messages, int &chord);

// One pass of the document as the player sends it: the program change at 0,
// then a tick every step period from the first step to the last (the first
// one period after the start), with the document's note decay, and the
// reset on the tick after the last step.
struct SequencePerformance {
    std::vector<TimedMidiEvent> events;
    std::chrono::milliseconds period{0};
    std::chrono::nanoseconds end{0}; // the time of the closing reset
};
SequencePerformance sequencePerformance(const CQuorDoc &doc,
                                        const std::array<int, 6> &openNotes = voicing::kStandardOpenNotes);
