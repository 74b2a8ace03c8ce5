/*
 * Turns the chords' strum patterns into MIDI messages, one pattern step at a time. There are two
 * routes: buildSequenceSteps flattens the sequence into a list that sequenceTick plays step by
 * step, and SequenceEventStream reads the chords lazily and hands out timed events through next().
 * In both, each struck step is released noteDecay steps later, and a pitch of 0 means no note.
 * When a practice plan is active, the stream asks a PracticeTimeline on every tick which step,
 * click and tempo apply. The length worked out by practiceLength has to match that timeline tick
 * for tick, because the stream places its closing reset there.
 */
#include "sequence/sequence_events.h"

#include <algorithm>

#include "data/chord.h"
#include "data/quor_doc.h"
#include "sound/chord_players.h"
#include "sound/midi_out.h"

namespace {

// The six sounding pitches of the chord's stored position, low E first;
// all 0 when that position holds no fingering.
ChordPitches storedPitches(const CChord &chord, const std::array<int, 6> &openNotes) {
    ChordPitches pitches{};
    // An invalid position yields silence, not an error: the chord's steps still take up their time
    // in the sequence.
    if (chord.position < 0 || chord.position >= ZV_POSITIONS)
        return pitches;
    const ChordPosition &p = chord.voicing.positions[chord.position];
    if (p.valid == 0)
        return pitches;
    if (openNotes == voicing::kStandardOpenNotes) {
        GetAbsolutePitch(p, pitches.data());
        return pitches;
    }
    // In other tunings the pitch is the open note plus the fret, for instance 40 + 3 = 43. A fret
    // above 24 gives 0 and so stays silent.
    for (std::size_t s = 0; s < 6; ++s)
        pitches[s] = p.frets[s] <= 24 ? static_cast<unsigned char>(openNotes[s] + p.frets[s]) : 0;
    return pitches;
}

} // namespace

SequenceSteps buildSequenceSteps(const std::vector<std::unique_ptr<CChord>> &chords, int selected,
                                 const std::array<int, 6> &openNotes) {
    SequenceSteps result;
    std::size_t total = 0;
    for (const auto &chord : chords)
        total += static_cast<std::size_t>(std::clamp(chord->patternLength, 0, kPatternSteps));
    result.steps.reserve(total);

    bool marked = false;
    for (std::size_t i = 0; i < chords.size(); ++i) {
        const CChord &chord = *chords[i];
        const int length = std::clamp(chord.patternLength, 0, kPatternSteps);
        // The same row-to-string rule as continuous play of the chord panel.
        const ContinuousNoteTable table =
            buildContinuousNoteTable(storedPitches(chord, openNotes), chord.pattern, chord.octaveShift == 1);
        for (int j = 0; j < length; ++j) {
            // Marks the first step of the selected chord. With pattern lengths 8, 0 and 4,
            // selecting chord 2 gives step 8; selecting chord 1, which has no steps, never gets
            // here and falls back to 0 below.
            if (j == 0 && static_cast<int>(i) == selected) {
                result.selectedStep = static_cast<int>(result.steps.size());
                marked = true;
            }
            CStrum step;
            step.chordIndex = static_cast<std::int32_t>(i);
            std::copy(table[j].begin(), table[j].end(), step.notes.begin());
            result.steps.push_back(step);
        }
    }
    if (!marked)
        result.selectedStep = 0;
    return result;
}

int sequenceStartStep(const SequenceSteps &steps, bool autorewind) {
    return autorewind ? 0 : steps.selectedStep;
}

int sequenceReleaseStep(int step, int noteDecay, int count) {
    if (count <= 0)
        return 0;
    // The C++ remainder keeps the sign of the dividend, so early steps need count added. Step 1
    // with decay 4 of 16 steps gives -3 and then 13.
    const int release = (step - noteDecay) % count;
    return release < 0 ? release + count : release;
}

std::chrono::milliseconds sequenceStepPeriod(int speed) {
    // Speed counts in units of 10 ms, so a larger value plays more slowly; 12, if within the
    // limits, waits 120 ms.
    return std::chrono::milliseconds(10 * std::clamp(speed, kMinSequenceSpeed, kMaxSequenceSpeed));
}

bool sequenceTick(std::span<const CStrum> steps, int &step, int noteDecay, bool repeat,
                  StepMessages &messages, int &chord) {
    const int count = static_cast<int>(steps.size());
    // A step of -1 is how a finished sequence is stored below, so a further tick returns false and
    // leaves messages and chord untouched.
    if (step < 0 || step >= count)
        return false;
    messages.count = 0;
    const CStrum &released = steps[static_cast<std::size_t>(sequenceReleaseStep(step, noteDecay, count))];
    const CStrum &struck = steps[static_cast<std::size_t>(step)];
    // Releases go out before strikes. A pitch found in both steps would otherwise be silenced
    // straight after being struck.
    for (std::uint8_t note : released.notes) {
        if (note != 0)
            messages.words[messages.count++] =
                packShortMessage(0x80 + sequenceChannel, note, kSequenceVelocity);
    }
    for (std::uint8_t note : struck.notes) {
        if (note != 0)
            messages.words[messages.count++] =
                packShortMessage(0x90 + sequenceChannel, note, kSequenceVelocity);
    }
    chord = struck.chordIndex;
    ++step;
    if (step == count)
        step = repeat ? 0 : -1;
    return true;
}

SequencePerformance sequencePerformance(const CQuorDoc &doc, const std::array<int, 6> &openNotes) {
    SequencePerformance result;
    SequenceEventStream stream(doc, openNotes);
    result.period = stream.period();
    result.end = stream.end();
    // The 2 covers the program change and the closing reset. Six a step is only an estimate, since
    // a step can both release and strike notes, and the vector grows if needed.
    result.events.reserve(static_cast<std::size_t>(2 + stream.stepCount() * 6));
    TimedMidiEvent event;
    while (stream.next(event))
        result.events.push_back(event);
    return result;
}

// The stream refers to the document's chord list without copying it, so the document must outlive
// the stream and its chords must stay unchanged while events are read.
SequenceEventStream::SequenceEventStream(const CQuorDoc &doc, const std::array<int, 6> &openNotes,
                                         const PracticePlan &plan)
    : m_chords(doc.chords), m_openNotes(openNotes), m_period(stepPeriodOfTempo(doc.tempo())),
      m_noteDecay(doc.settings.noteDecay), m_program(doc.settings.instrument), m_plan(plan) {
    for (const auto &chord : m_chords)
        m_count += std::clamp(chord->patternLength, 0, kPatternSteps);
    // The first step sounds one period in, not at zero, and the reset follows one period after the
    // last step. Sixteen steps of 100 ms sound from 100 to 1600 ms, with the end at 1700.
    m_end = m_period * (m_count + 1);
    // Practice replaces the period and end set above. It needs no wrapped steps, because
    // advancePractice releases only steps that have really been played.
    if (m_plan.active) {
        m_timeline = PracticeTimeline(m_plan, 0);
        m_period = stepPeriodOfTempo(m_timeline.tempo());
        m_end = practiceLength(m_plan);
        seekStep(m_plan.loop ? m_plan.loopFirstStep : 0);
        return;
    }

    // The first steps release steps from the end of the list (counted round
    // as the player does): keep those, the whole list when it is shorter
    // than the note decay.
    m_wrappedFirst = std::max<std::int64_t>(0, m_count - m_noteDecay);
    // Walks backwards from the end, so only the chords that supply the last steps are read. With
    // 16 steps and a decay of 4, m_wrappedFirst is 12 and slots 0 to 3 receive steps 12 to 15.
    std::int64_t step = m_count;
    for (auto chord = m_chords.rbegin(); chord != m_chords.rend() && step > m_wrappedFirst; ++chord) {
        const int length = std::clamp((*chord)->patternLength, 0, kPatternSteps);
        if (length == 0)
            continue;
        const ContinuousNoteTable table =
            buildContinuousNoteTable(storedPitches(**chord, m_openNotes), (*chord)->pattern, (*chord)->octaveShift == 1);
        for (int j = length - 1; j >= 0 && step > m_wrappedFirst; --j) {
            --step;
            m_wrapped[static_cast<std::size_t>(step - m_wrappedFirst)] = table[static_cast<std::size_t>(j)];
        }
    }
}

void SequenceEventStream::seekStep(int step) {
    m_chord = 0;
    m_patternStep = 0;
    m_chordLength = 0;
    m_nextStep = 0;
    // Past the chords before the step; the chord itself is entered when struck.
    while (m_chord < m_chords.size()) {
        const int length = std::clamp(m_chords[m_chord]->patternLength, 0, kPatternSteps);
        // The strict comparison puts a boundary step in the following chord and passes over chords
        // without steps. With lengths 8, 4 and 8, step 9 stops at chord 1, whose steps are 8 to
        // 11.
        if (m_nextStep + length > step)
            break;
        m_nextStep += length;
        ++m_chord;
    }
    // Uses m_nextStep while it still holds the first step of the chord found; in the example
    // above, 9 - 8 = 1.
    m_patternStep = step - m_nextStep;
    m_nextStep = step;
    // The chord is entered here, with m_chord moved past it, because strikeNextStep would start it
    // at pattern step 0 and lose the offset.
    if (m_chord < m_chords.size()) {
        const CChord &chord = *m_chords[m_chord++];
        m_chordLength = std::clamp(chord.patternLength, 0, kPatternSteps);
        m_table = buildContinuousNoteTable(storedPitches(chord, m_openNotes), chord.pattern, chord.octaveShift == 1);
    }
}

const SequenceEventStream::Notes &SequenceEventStream::strikeNextStep() {
    // Skips chords without steps. There is no check for the end of the list, so callers must know
    // that a step is still ahead.
    while (m_patternStep >= m_chordLength) {
        const CChord &chord = *m_chords[m_chord++];
        m_chordLength = std::clamp(chord.patternLength, 0, kPatternSteps);
        m_patternStep = 0;
        if (m_chordLength > 0)
            m_table = buildContinuousNoteTable(storedPitches(chord, m_openNotes), chord.pattern, chord.octaveShift == 1);
    }
    // The reference points into m_table and holds only until the next chord is entered, so callers
    // copy the notes they need later.
    return m_table[static_cast<std::size_t>(m_patternStep++)];
}

bool SequenceEventStream::advancePractice() {
    // Time advances by the period in force before this tick. A tempo change reported by the tick
    // is applied at the end of the method and so first affects the following wait.
    m_time += m_period;
    const PracticeTimeline::Tick tick = m_timeline.next();
    m_tickOfLast = ++m_tick;
    if (tick.end)
        return false;
    const Notes *struck = nullptr;
    const Notes *released = nullptr;
    if (tick.step >= 0) {
        // The timeline jumps when a loop or repeat starts again; consecutive steps need no seek
        // and keep the current table.
        if (tick.step != m_nextStep)
            seekStep(tick.step);
        struck = &strikeNextStep();
        ++m_nextStep;
        m_recent[static_cast<std::size_t>(m_played % kRing)] = *struck;
        // Releases count steps played, not positions in the sequence, so they stay right across a
        // jump. With decay 4 and a loop from step 8, the fifth step played releases step 8
        // wherever the loop has got to. Count-in ticks are not counted.
        if (m_played >= m_noteDecay)
            released = &m_recent[static_cast<std::size_t>((m_played - m_noteDecay) % kRing)];
        ++m_played;
    }
    fillMessages(released, struck, tick.click);
    if (tick.tempoChanged)
        m_period = stepPeriodOfTempo(m_timeline.tempo());
    return true;
}

void SequenceEventStream::fillMessages(const Notes *released, const Notes *struck, int click) {
    m_pending.count = 0;
    const auto put = [this](std::uint32_t word) { m_pending.words[static_cast<std::size_t>(m_pending.count++)] = word; };
    // A click is released only when the next one is due, so m_lastClick has to remember its note
    // between ticks.
    if (click != 0 && m_lastClick != 0) {
        put(packShortMessage(0x80 + kMetronomeChannel, m_lastClick, 0));
        m_lastClick = 0;
    }
    if (released != nullptr) {
        for (std::uint8_t note : *released) {
            if (note != 0)
                put(packShortMessage(0x80 + sequenceChannel, note, kSequenceVelocity));
        }
    }
    if (struck != nullptr) {
        for (std::uint8_t note : *struck) {
            if (note != 0)
                put(packShortMessage(0x90 + sequenceChannel, note, kSequenceVelocity));
        }
    }
    if (click != 0) {
        const std::uint32_t word = metronomeClick(click == 2, m_plan.volume);
        m_lastClick = shortData1(word);
        put(word);
    }
    m_pendingNext = 0;
}

bool SequenceEventStream::advanceStep() {
    if (m_plan.active)
        return advancePractice();
    if (m_step >= m_count)
        return false;
    // The steps list has m_count entries, so a chord with steps is ahead.
    const Notes &struck = strikeNextStep();
    // Stored before the release is read, which also makes a decay of 0 work. The ring keeps the
    // last kRing steps, so the decay must be below kRing or the wanted step is already
    // overwritten.
    m_recent[static_cast<std::size_t>(m_step % kRing)] = struck;
    const std::int64_t back = m_step - m_noteDecay;
    // Until m_noteDecay steps have been played, the release comes from the end of the list, as in
    // sequenceReleaseStep. Step 1 of 16 with decay 4 gives back = -3, then step 13, which is slot
    // 13 - 12 = 1 of m_wrapped.
    const Notes &released =
        back >= 0 ? m_recent[static_cast<std::size_t>(back % kRing)]
                  : m_wrapped[static_cast<std::size_t>((back % m_count + m_count) % m_count - m_wrappedFirst)];

    m_pending.count = 0;
    for (std::uint8_t note : released) {
        if (note != 0)
            m_pending.words[static_cast<std::size_t>(m_pending.count++)] =
                packShortMessage(0x80 + sequenceChannel, note, kSequenceVelocity);
    }
    for (std::uint8_t note : struck) {
        if (note != 0)
            m_pending.words[static_cast<std::size_t>(m_pending.count++)] =
                packShortMessage(0x90 + sequenceChannel, note, kSequenceVelocity);
    }
    m_pendingNext = 0;
    ++m_step;
    m_tickOfLast = m_step;
    m_time += m_period;
    return true;
}

bool SequenceEventStream::next(TimedMidiEvent &event) {
    switch (m_phase) {
    case Phase::Program:
        event = {std::chrono::nanoseconds{0}, MidiEventKind::Short,
                 packShortMessage(0xC0 + sequenceChannel, m_program, 0)};
        m_phase = Phase::Steps;
        return true;
    case Phase::Steps:
        // A silent step produces no messages but still moves the time on, so this goes on until
        // there is something to send or the steps run out.
        while (m_pendingNext >= m_pending.count) {
            if (!advanceStep()) {
                m_phase = Phase::Reset;
                return next(event);
            }
        }
        event = {m_time, MidiEventKind::Short, m_pending.words[static_cast<std::size_t>(m_pendingNext++)]};
        return true;
    case Phase::Reset:
        // The reset is timed by end(), not by m_time. A plan that repeats or loops without limit
        // never gets this far.
        event = {end(), MidiEventKind::Reset, 0};
        m_tickOfLast = m_plan.active ? m_tick : m_count + 1;
        m_phase = Phase::Done;
        return true;
    case Phase::Done:
        break;
    }
    return false;
}

bool sequenceHasNotes(const std::vector<std::unique_ptr<CChord>> &chords) {
    // Chord by chord, as the stream reads them: no list of steps is built.
    for (const auto &chord : chords) {
        const int length = std::clamp(chord->patternLength, 0, kPatternSteps);
        if (length == 0)
            continue;
        const ContinuousNoteTable table =
            buildContinuousNoteTable(storedPitches(*chord, voicing::kStandardOpenNotes), chord->pattern,
                                     chord->octaveShift == 1);
        // Only rows within the pattern length count; notes in cells beyond it are never played.
        for (int j = 0; j < length; ++j) {
            for (std::uint8_t note : table[static_cast<std::size_t>(j)]) {
                if (note != 0)
                    return true;
            }
        }
    }
    return false;
}

std::uint32_t metronomeClick(bool accent, int volume) {
    // Unaccented beats get three quarters of the volume: 100 gives 75. The lower limit is 1
    // because a MIDI note-on with velocity 0 means note-off; volume 1 would otherwise round down
    // to 0.
    const int velocity = std::clamp(accent ? volume : volume * 3 / 4, 1, 127);
    return packShortMessage(0x90 + kMetronomeChannel, accent ? kAccentClickNote : kBeatClickNote, velocity);
}

PracticePlan practicePlan(const CQuorDoc &doc, bool forExport) {
    PracticePlan plan;
    const PracticeSettings practice = validPracticeSettings(doc.practice());
    const TimeSignature signature = doc.timeSignature();
    plan.beatsPerBar = signature.beats;
    plan.countInSteps = practice.countInBars * stepsPerBar(signature);
    plan.metronome = practice.metronome;
    plan.volume = practice.metronomeVolume;
    // An export has to come to an end, so it ignores the repeat setting.
    plan.repeat = !forExport && doc.settings.repeat != 0;
    plan.tempo = doc.tempo();
    for (const auto &chord : doc.chords)
        plan.stepCount += std::clamp(chord->patternLength, 0, kPatternSteps);
    plan.loop = practice.loop || practice.trainer;
    if (plan.loop) {
        const int chords = static_cast<int>(doc.chords.size());
        int first = 0;
        int last = chords - 1;
        // The stored loop is used only if both ends name chords in the right order; otherwise the
        // whole sequence loops.
        if (doc.loopFirst >= 0 && doc.loopLast >= doc.loopFirst && doc.loopLast < chords) {
            first = doc.loopFirst;
            last = doc.loopLast;
        }
        // Converts chord indexes to steps, the end being exclusive. With lengths 8, 4 and 8,
        // looping chords 1 to 2 gives steps 8 to 20.
        int at = 0;
        for (int i = 0; i < chords; ++i) {
            const int length = std::clamp(doc.chords[static_cast<std::size_t>(i)]->patternLength, 0, kPatternSteps);
            if (i == first)
                plan.loopFirstStep = at;
            at += length;
            if (i == last)
                plan.loopEndStep = at;
        }
        plan.loops = practice.loops;
        plan.trainer = practice.trainer;
        // A loop count of 0 means endless, which an export cannot write, so it plays the loop
        // once. The trainer has a plan of its own instead.
        if (plan.trainer)
            plan.trainerPlan = trainerPlan(practice, plan.tempo);
        else if (forExport && plan.loops == 0)
            plan.loops = 1;
        // A loop over steps that are all empty would never strike a step.
        if (plan.loopEndStep <= plan.loopFirstStep)
            plan.loop = plan.trainer = false;
    }
    // Worked out last, since the loop may just have been switched off. Repeat alone does not make
    // a plan active.
    plan.active = plan.countInSteps > 0 || plan.metronome || plan.loop;
    return plan;
}

PracticeTimeline::PracticeTimeline(const PracticePlan &plan, int startStep)
    : m_plan(plan), m_step(plan.stepCount > 0 ? std::clamp(startStep, 0, plan.stepCount - 1) : -1),
      m_tempo(plan.tempoOfLoop(0)) {
    // A loop always starts at its own first step and overrides startStep. Without steps or a loop,
    // m_step is -1 and the timeline ends right after the count-in.
    if (m_plan.loop)
        m_step = m_plan.loopFirstStep;
}

PracticeTimeline::Tick PracticeTimeline::next() {
    Tick tick;
    const std::int64_t countIn = m_plan.countInSteps;
    const int bar = m_plan.beatsPerBar * kStepsPerBeat;
    if (m_tick < countIn) {
        // The count-in clicks even when the metronome is off; 2 marks the accent on the first beat
        // of a bar.
        if (m_tick % kStepsPerBeat == 0)
            tick.click = m_tick % bar == 0 ? 2 : 1;
        m_beat = static_cast<int>(m_tick % bar / kStepsPerBeat) + 1;
        // Count-in bars are numbered up to 0, so the music starts at bar 1. With two bars of 16
        // steps, tick 0 gives -(31 / 16) = -1 and tick 16 gives 0.
        m_bar = -static_cast<int>((countIn - m_tick - 1) / bar);
        ++m_tick;
        return tick;
    }
    // The end changes no state, so further calls report it again.
    if (m_step < 0) {
        tick.end = true;
        return tick;
    }
    // Counted from the end of the count-in and not restarted by loops, so bars and accents run on
    // even when a loop is not a whole number of bars long.
    const std::int64_t elapsed = m_tick - countIn;
    if (m_plan.metronome && elapsed % kStepsPerBeat == 0)
        tick.click = elapsed % bar == 0 ? 2 : 1;
    m_beat = static_cast<int>(elapsed % bar / kStepsPerBeat) + 1;
    m_bar = static_cast<int>(elapsed / bar) + 1;
    tick.step = m_step;
    ++m_tick;
    ++m_step;
    if (m_plan.loop) {
        if (m_step >= m_plan.loopEndStep) {
            ++m_loop;
            const int loops = this->loops();
            // Zero loops means no limit. After the last one, m_loop goes back to the final loop's
            // index so that it never names a loop that was not played.
            if (loops > 0 && m_loop >= loops) {
                m_step = -1;
                m_loop = loops - 1;
            } else {
                m_step = m_plan.loopFirstStep;
                const double tempo = m_plan.tempoOfLoop(m_loop);
                // Reported with the last step of the old loop, which lets the caller use the new
                // tempo for the wait before the next loop's first step.
                tick.tempoChanged = tempo != m_tempo;
                m_tempo = tempo;
            }
        }
    } else if (m_step >= m_plan.stepCount) {
        m_step = m_plan.repeat ? 0 : -1;
    }
    return tick;
}

// The extra 1 is the tick of the closing reset. A count-in of 16 and three loops over steps 8 to
// 20 make 16 + 36 + 1 = 53.
std::int64_t practiceTicks(const PracticePlan &plan) {
    // Of an export's plan: no repeat, and a loop with an end.
    const PracticeTimeline timeline(plan, 0);
    const std::int64_t strummed =
        plan.loop ? std::int64_t{plan.loopEndStep - plan.loopFirstStep} * std::max(1, timeline.loops()) : plan.stepCount;
    return plan.countInSteps + strummed + 1;
}

std::chrono::nanoseconds practiceLength(const PracticePlan &plan) {
    // Each tick waits the period of the tempo in force before it: the
    // count-in and the first loop the first tempo, each loop its own, the
    // closing reset the last one's. Summed by loops, not by ticks.
    const PracticeTimeline timeline(plan, 0);
    std::chrono::nanoseconds length = stepPeriodOfTempo(plan.tempoOfLoop(0)) * plan.countInSteps;
    if (!plan.loop)
        return length + stepPeriodOfTempo(plan.tempo) * (std::int64_t{plan.stepCount} + 1);
    const int loops = std::max(1, timeline.loops());
    const std::int64_t steps = plan.loopEndStep - plan.loopFirstStep;
    for (int loop = 0; loop < loops; ++loop)
        length += stepPeriodOfTempo(plan.tempoOfLoop(loop)) * steps;
    // The closing wait still runs at the last loop's tempo. Two 12-step loops after a 16-step
    // count-in make 28 periods of the first tempo and 13 of the second.
    return length + stepPeriodOfTempo(plan.tempoOfLoop(loops - 1));
}
