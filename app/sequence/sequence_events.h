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

#include "data/sequence_timing.h"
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
// channel; in a practice run the last click's note-off first and the click
// of the beat last.
struct StepMessages {
    std::array<std::uint32_t, 14> words{};
    int count = 0;
};

// One tick of a playback. step is the next step to strike, -1 when the last
// tick ended the list without repeat. Returns false (and writes nothing)
// when the playback is over: step is -1 or there are no steps. Otherwise
// fills messages, sets chord to the struck step's chord index and moves step
// on: past the last step it becomes 0 with repeat, else -1. Allocates nothing.
bool sequenceTick(std::span<const CStrum> steps, int &step, int noteDecay, bool repeat,
                  StepMessages &messages, int &chord);

// The metronome: General MIDI percussion on channel 10, the high wood
// block on the first beat of a bar (and louder), the low one on the others.
inline constexpr int kMetronomeChannel = 9;
inline constexpr int kAccentClickNote = 76;
inline constexpr int kBeatClickNote = 77;
// The click of a beat at a volume (1..127); accent: the first of its bar.
std::uint32_t metronomeClick(bool accent, int volume);

// What a practice run of a sequence plays, fixed when it starts: the
// count-in, the metronome, the loop and the speed trainer. A plan that is
// not active plays the sequence exactly as a plain pass.
struct PracticePlan {
    bool active = false;
    int stepCount = 0;
    int beatsPerBar = 4;
    int countInSteps = 0; // count-in bars x steps of a bar
    bool metronome = false;
    int volume = 100;
    bool repeat = false;
    bool loop = false;
    int loopFirstStep = 0; // the loop's steps, first..end
    int loopEndStep = 0;
    int loops = 0; // 0: until Stop
    bool trainer = false;
    TrainerPlan trainerPlan;
    double tempo = 75;

    double tempoOfLoop(int loop) const { return trainer ? trainerPlan.tempoOfLoop(loop) : tempo; }
};

// The plan of the document's practice settings, its tempo, time signature
// and loop range (loopFirst..loopLast, the whole sequence when they name no
// chord). forExport: the repeat flag is left out (a file holds one pass)
// and a loop without an end plays once.
PracticePlan practicePlan(const CQuorDoc &doc, bool forExport = false);

// The ticks of a practice run, one call a tick, without allocating: the
// count-in clicks, then each step with its click on the beat, round the
// loop, at the trainer's tempo of each loop. Beats are counted from the
// first strummed step, so the count-in leads straight into beat 1.
class PracticeTimeline {
public:
    PracticeTimeline() = default;
    PracticeTimeline(const PracticePlan &plan, int startStep);

    struct Tick {
        bool end = false;  // the run is over: this tick sends the reset
        int step = -1;     // the step struck, -1 in the count-in
        int click = 0;     // 0 none, 1 a beat, 2 the first beat of a bar
        bool tempoChanged = false; // the tempo of the following ticks differs
    };
    Tick next();

    // Of the tick last handed out.
    int loop() const { return m_loop; }
    double tempo() const { return m_tempo; }
    // 1-based beat of the bar and bar; bars of the count-in are 0 and below.
    int beat() const { return m_beat; }
    int bar() const { return m_bar; }
    int loops() const { return m_plan.loop ? (m_plan.trainer ? m_plan.trainerPlan.loopCount() : m_plan.loops) : 0; }

private:
    PracticePlan m_plan;
    std::int64_t m_tick = 0;
    int m_step = -1;
    int m_loop = 0;
    double m_tempo = 75;
    int m_beat = 0;
    int m_bar = 0;
};

// One pass of the document as the player sends it: the program change at 0,
// then a tick every step period from the first step to the last (the first
// one period after the start), with the document's note decay, and the
// reset on the tick after the last step.
struct SequencePerformance {
    std::vector<TimedMidiEvent> events;
    std::chrono::nanoseconds period{0};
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
    // A practice plan that is active adds the count-in and the metronome
    // clicks and plays the loop (from its first step) at the trainer's tempi.
    explicit SequenceEventStream(const CQuorDoc &doc,
                                 const std::array<int, 6> &openNotes = voicing::kStandardOpenNotes,
                                 const PracticePlan &plan = {});

    // The next event; false once the closing reset has been handed out.
    bool next(TimedMidiEvent &event);

    // The period of the first step.
    std::chrono::nanoseconds period() const { return m_period; }
    // The time of the closing reset, known before the first event.
    std::chrono::nanoseconds end() const { return m_end; }
    std::int64_t stepCount() const { return m_count; }
    // The tick (count-in included, the first one period after the start)
    // of the event last handed out: the MIDI export times its ticks by it.
    std::int64_t tickOfLast() const { return m_tickOfLast; }

private:
    using Notes = std::array<std::uint8_t, 6>;
    static constexpr std::size_t kRing = 256; // note decay is one byte

    bool advanceStep(); // fills m_pending with the next step's messages
    bool advancePractice();
    void seekStep(int step);
    // The notes the next pattern step strikes, entering the next chord that
    // has steps when the current one is done (the caller knows one is ahead).
    const Notes &strikeNextStep();
    void fillMessages(const Notes *released, const Notes *struck, int click);

    const std::vector<std::unique_ptr<CChord>> &m_chords;
    std::array<int, 6> m_openNotes;
    std::chrono::nanoseconds m_period{0};
    std::chrono::nanoseconds m_end{0};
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

    // A practice run.
    PracticePlan m_plan;
    PracticeTimeline m_timeline;
    std::int64_t m_tick = 0;       // ticks handed out, count-in included
    std::int64_t m_played = 0;     // steps struck
    std::int64_t m_tickOfLast = 0;
    int m_nextStep = 0;            // the list step m_chord/m_patternStep stand at
    int m_lastClick = 0;
};

// The length of an export's practice run (no repeat, a loop with an end):
// the time of its closing reset, and its ticks with the closing one.
// Counted by loops, never by ticks or events.
std::chrono::nanoseconds practiceLength(const PracticePlan &plan);
std::int64_t practiceTicks(const PracticePlan &plan);
