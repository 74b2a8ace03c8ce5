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
    if (chord.position < 0 || chord.position >= ZV_POSITIONS)
        return pitches;
    const ChordPosition &p = chord.voicing.positions[chord.position];
    if (p.valid == 0)
        return pitches;
    if (openNotes == voicing::kStandardOpenNotes) {
        GetAbsolutePitch(p, pitches.data());
        return pitches;
    }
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
    const int release = (step - noteDecay) % count;
    return release < 0 ? release + count : release;
}

std::chrono::milliseconds sequenceStepPeriod(int speed) {
    return std::chrono::milliseconds(10 * std::clamp(speed, kMinSequenceSpeed, kMaxSequenceSpeed));
}

bool sequenceTick(std::span<const CStrum> steps, int &step, int noteDecay, bool repeat,
                  StepMessages &messages, int &chord) {
    const int count = static_cast<int>(steps.size());
    if (step < 0 || step >= count)
        return false;
    messages.count = 0;
    const CStrum &released = steps[static_cast<std::size_t>(sequenceReleaseStep(step, noteDecay, count))];
    const CStrum &struck = steps[static_cast<std::size_t>(step)];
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
    result.events.reserve(static_cast<std::size_t>(2 + stream.stepCount() * 6));
    TimedMidiEvent event;
    while (stream.next(event))
        result.events.push_back(event);
    return result;
}

SequenceEventStream::SequenceEventStream(const CQuorDoc &doc, const std::array<int, 6> &openNotes)
    : m_chords(doc.chords), m_openNotes(openNotes), m_period(sequenceStepPeriod(doc.settings.speed)),
      m_noteDecay(doc.settings.noteDecay), m_program(doc.settings.instrument) {
    for (const auto &chord : m_chords)
        m_count += std::clamp(chord->patternLength, 0, kPatternSteps);

    // The first steps release steps from the end of the list (counted round
    // as the player does): keep those, the whole list when it is shorter
    // than the note decay.
    m_wrappedFirst = std::max<std::int64_t>(0, m_count - m_noteDecay);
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

bool SequenceEventStream::advanceStep() {
    if (m_step >= m_count)
        return false;
    while (m_patternStep >= m_chordLength) {
        // The steps list has m_count entries, so a chord with steps is ahead.
        const CChord &chord = *m_chords[m_chord++];
        m_chordLength = std::clamp(chord.patternLength, 0, kPatternSteps);
        m_patternStep = 0;
        if (m_chordLength > 0)
            m_table = buildContinuousNoteTable(storedPitches(chord, m_openNotes), chord.pattern, chord.octaveShift == 1);
    }
    const Notes &struck = m_table[static_cast<std::size_t>(m_patternStep++)];
    m_recent[static_cast<std::size_t>(m_step % kRing)] = struck;
    const std::int64_t back = m_step - m_noteDecay;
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
        while (m_pendingNext >= m_pending.count) {
            if (!advanceStep()) {
                m_phase = Phase::Reset;
                return next(event);
            }
        }
        event = {m_time, MidiEventKind::Short, m_pending.words[static_cast<std::size_t>(m_pendingNext++)]};
        return true;
    case Phase::Reset:
        event = {end(), MidiEventKind::Reset, 0};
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
        for (int j = 0; j < length; ++j) {
            for (std::uint8_t note : table[static_cast<std::size_t>(j)]) {
                if (note != 0)
                    return true;
            }
        }
    }
    return false;
}
