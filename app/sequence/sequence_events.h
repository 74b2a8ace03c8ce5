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

// What Play and the exports say when nothing would sound.
inline constexpr char kNoNotesToPlayMessage[] =
    "The sequence has no notes to play: draw a strum pattern for its chords.";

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

// Whether any step of the chords strikes a note: false for no chords, for
// patterns without a cell on in their played steps, and for chords whose
// stored position sounds nothing.
bool sequenceHasNotes(const std::vector<std::unique_ptr<CChord>> &chords);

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

// The same pass as sequencePerformance, handed out one event at a time in
// time order, without building the steps or the event list: it keeps the
// current chord's note table and the last 255 steps (the longest release a
// note decay can ask for), so long sequences export in constant memory.
// The document must not change while the stream is read.
class SequenceEventStream {
public:
    // openNotes: what each string sounds at fret 0 in the tuning in force.
    explicit SequenceEventStream(const CQuorDoc &doc,
                                 const std::array<int, 6> &openNotes = voicing::kStandardOpenNotes);

    // The next event; false once the closing reset has been handed out.
    bool next(TimedMidiEvent &event);

    std::chrono::milliseconds period() const { return m_period; }
    // The time of the closing reset, known before the first event.
    std::chrono::nanoseconds end() const { return m_period * (static_cast<std::int64_t>(m_count) + 1); }
    std::int64_t stepCount() const { return m_count; }

private:
    using Notes = std::array<std::uint8_t, 6>;
    static constexpr std::size_t kRing = 256; // note decay is one byte

    const Notes &notesOf(std::int64_t step) const;
    bool advanceStep(); // fills m_pending with the next step's messages

    const std::vector<std::unique_ptr<CChord>> &m_chords;
    std::array<int, 6> m_openNotes;
    std::chrono::milliseconds m_period{0};
    int m_noteDecay = 0;
    std::int64_t m_count = 0;
    std::uint8_t m_program = 0;
    enum class Phase { Program, Steps, Reset, Done } m_phase = Phase::Program;

    // Where the next step comes from.
    std::size_t m_chord = 0;
    int m_patternStep = 0;
    int m_chordLength = 0;
    std::int64_t m_step = 0;
    std::array<Notes, 64> m_table{};

    std::array<Notes, kRing> m_recent{};  // step s at s % kRing
    std::array<Notes, kRing> m_wrapped{}; // the steps released before the first ones sound
    std::int64_t m_wrappedFirst = 0;      // the step of m_wrapped[0]

    StepMessages m_pending;
    int m_pendingNext = 0;
    std::chrono::nanoseconds m_time{0};
};
