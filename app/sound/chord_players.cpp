/*
 * Turns chords into note-on, note-off and reset calls on the MIDI output. A strum sounds the
 * played strings at once; the arpeggio walks a counter over the strings and then through a silent
 * tail. Continuous play first builds a table of notes, from which a periodic callback takes one
 * step to release and one to strike. Strum and arpeggio share the current pitches and the counter,
 * while continuous play keeps to its own table, so a later strum does not change it.
 */
#include "chord_players.h"

#include "core/messages.h"
#include "midi_out.h"

#include <algorithm>

namespace {

constexpr int velocity = 127;
constexpr int lastString = 5;
constexpr int arpeggioTailEnd = 25;

int shifted(int pitch, bool octaveShift) {
    return octaveShift ? pitch + 12 : pitch;
}

} // namespace

ContinuousNoteTable buildContinuousNoteTable(const ChordPitches &pitches, const StrumGrid &grid,
                                             bool octaveShift) {
    ContinuousNoteTable table{};
    for (std::size_t row = 0; row < static_cast<std::size_t>(kPatternRows); ++row) {
        // Row r plays string 5 - r; a silent string borrows from the strings
        // above it, wrapping from the high E string to the low E string.
        int note = pitches[5 - row];
        // k - row starts at the string above and wraps: row 1 (string 4) tries strings 5, 0, 1, 2,
        // 3, and row 0 tries 0 to 4. After these five tries note is 0 only when no string of the
        // chord sounds.
        for (std::size_t k = 6; note == 0 && k <= 10; ++k)
            note = pitches[(k - row) % 6];
        if (note != 0)
            note = shifted(note, octaveShift);
        for (std::size_t step = 0; step < static_cast<std::size_t>(kPatternSteps); ++step)
            table[step][row] = grid.sounds(static_cast<int>(row), static_cast<int>(step)) ? static_cast<unsigned char>(note) : 0;
    }
    return table;
}

int continuousReleaseStep(int step, int length, bool staccato) {
    length = std::clamp(length, 1, kPatternSteps);
    // In C++ the remainder takes the sign of the dividend, hence the correction below. Without
    // staccato, step 3 of 16 gives -5 and so step 11; step 0 of 4 gives 0, the very step about to
    // strike.
    const int release = (step - (staccato ? 1 : 8)) % length;
    return release < 0 ? release + length : release;
}

std::chrono::milliseconds playerTickPeriod(int arpeggioStep) {
    return std::chrono::milliseconds(10 * std::clamp(arpeggioStep, 1, 100));
}

ChordPlayer::ChordPlayer(CMidiOut &midi, TimerService &timers, const std::atomic<std::int32_t> &patternLength,
                         const std::atomic<std::int32_t> &staccato, QObject *parent)
    : QObject(parent), m_midi(midi), m_timers(timers), m_patternLength(patternLength), m_staccato(staccato),
      m_arpeggioTimer(this) {
    m_arpeggioTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_arpeggioTimer, &QTimer::timeout, this, &ChordPlayer::arpeggioTick);
}

ChordPlayer::~ChordPlayer() {
    // The timer's callback holds a bare pointer to this object, so the timer must go first.
    if (m_continuousPlaying)
        m_timers.killEvent(m_continuousTimer);
}

void ChordPlayer::strum(const ChordPitches &pitches, bool octaveShift) {
    m_currentPitches = pitches;
    m_octaveShift = octaveShift;
    for (unsigned char pitch : pitches) {
        if (pitch != 0)
            m_midi.NoteOn(chordChannel, shifted(pitch, octaveShift), velocity);
    }
    // A counter still on the strings is left alone, so a running arpeggio keeps its place; 6 is
    // where the tail begins.
    if (m_arpeggioCounter > lastString)
        m_arpeggioCounter = lastString + 1;
}

bool ChordPlayer::startArpeggio(const ChordPitches &pitches, bool octaveShift, int arpeggioStep) {
    m_currentPitches = pitches;
    m_octaveShift = octaveShift;
    m_arpeggioCounter = 0;
    m_arpeggioTimer.start(playerTickPeriod(arpeggioStep));
    if (m_arpeggioTimer.timerId() <= 0) {
        m_arpeggioTimer.stop();
        showMessage(QStringLiteral("Cannot set a timer to play this arpeggio!"),
                    QStringLiteral("Application Error"));
        return false;
    }
    return true;
}

void ChordPlayer::arpeggioTick() {
    int &k = m_arpeggioCounter;
    const ChordPitches &pitches = m_currentPitches;
    const bool octaveShift = m_liveOctaveShift ? m_liveOctaveShift() : m_octaveShift;
    // Silent strings are passed over within one tick, so they leave no gap in the rhythm.
    while (k <= lastString && pitches[static_cast<std::size_t>(k)] == 0)
        ++k;
    // After string 5 sounds the counter stands at 7; the ticks at 7, 9 and so on to 25 are silent,
    // and the one at 27 stops the timer and resets.
    if (k > arpeggioTailEnd) {
        m_arpeggioTimer.stop();
        m_midi.Reset();
    } else {
        if (k <= lastString)
            m_midi.NoteOn(chordChannel, shifted(pitches[static_cast<std::size_t>(k)], octaveShift), velocity);
        ++k;
    }
    // In the tail the counter climbs by two: ten silent ticks before the reset.
    if (k > lastString)
        ++k;
}

void ChordPlayer::shutUp() {
    m_midi.Reset();
    // The timer is left running: it ticks through the tail and ends with a second reset.
    m_arpeggioCounter = lastString + 1;
}

void ChordPlayer::toggleContinuous(const ChordPitches &pitches, const PatternGrid &grid, bool octaveShift,
                                   int arpeggioStep) {
    if (m_continuousPlaying)
        stopContinuous();
    else
        startContinuous(pitches, grid, octaveShift, arpeggioStep);
}

void ChordPlayer::startContinuous(const ChordPitches &pitches, const PatternGrid &grid, bool octaveShift,
                                  int arpeggioStep) {
    if (m_continuousPlaying)
        return;
    m_currentPitches = pitches;
    m_octaveShift = octaveShift;
    m_noteTable = buildContinuousNoteTable(pitches, grid, octaveShift);
    // The table and the step must be ready before setEvent(), because the callback runs on another
    // thread and may come at once.
    m_continuousStep.store(0, std::memory_order_relaxed);
    // A timer that cannot be set leaves play "running" with nothing to
    // hear; the next toggle stops it as usual.
    m_continuousTimer =
        m_timers.setEvent(playerTickPeriod(arpeggioStep), true, &ChordPlayer::continuousTickThunk, this);
    m_continuousPlaying = true;
    emit continuousChanged(true);
}

void ChordPlayer::stopContinuous() {
    if (!m_continuousPlaying)
        return;
    // The timer goes before the reset; the other way round, a tick in between could strike notes
    // that nothing would release.
    m_timers.killEvent(m_continuousTimer);
    m_continuousTimer = 0;
    m_continuousPlaying = false;
    emit continuousChanged(false);
    m_midi.Reset();
}

void ChordPlayer::continuousTickThunk(TimerId, void *self) {
    static_cast<ChordPlayer *>(self)->continuousTick();
}

void ChordPlayer::continuousTick() {
    // A length out of range would index past the table or divide by zero.
    const int length =
        std::clamp(static_cast<int>(m_patternLength.load(std::memory_order_relaxed)), 1, kPatternSteps);
    const int step = m_continuousStep.load(std::memory_order_relaxed);
    const int release = continuousReleaseStep(step, length, m_staccato.load(std::memory_order_relaxed) != 0);
    // Release comes before the strike, so a note found in both steps sounds anew instead of being
    // cut off.
    for (unsigned char note : m_noteTable[static_cast<std::size_t>(release)]) {
        if (note != 0)
            m_midi.NoteOff(chordChannel, note, velocity);
    }
    for (unsigned char note : m_noteTable[static_cast<std::size_t>(step)]) {
        if (note != 0)
            m_midi.NoteOn(chordChannel, note, velocity);
    }
    const int next = step + 1;
    // When the length shrinks below the current step, that step still strikes once from the
    // full-size table, and then play wraps to 0.
    m_continuousStep.store(next >= length ? 0 : next, std::memory_order_relaxed);
}
