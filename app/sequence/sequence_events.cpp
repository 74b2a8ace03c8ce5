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
    const SequenceSteps built = buildSequenceSteps(doc.chords, -1, openNotes);
    const int noteDecay = doc.settings.noteDecay;
    result.period = sequenceStepPeriod(doc.settings.speed);
    result.events.reserve(2 + built.steps.size() * 6);
    result.events.push_back({std::chrono::nanoseconds{0}, MidiEventKind::Short,
                             packShortMessage(0xC0 + sequenceChannel, doc.settings.instrument, 0)});

    int step = 0;
    StepMessages messages;
    int chord = 0;
    std::chrono::nanoseconds time = result.period;
    while (sequenceTick(built.steps, step, noteDecay, false, messages, chord)) {
        for (int k = 0; k < messages.count; ++k)
            result.events.push_back(
                {time, MidiEventKind::Short, messages.words[static_cast<std::size_t>(k)]});
        time += result.period;
    }
    result.events.push_back({time, MidiEventKind::Reset, 0});
    result.end = time;
    return result;
}
