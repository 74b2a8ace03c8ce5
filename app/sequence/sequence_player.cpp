/*
 * Plays a sequence with two threads working together. play builds the steps and the practice state
 * on the user-interface thread and starts the timer last; from then on tick runs on the timer
 * thread, sends the MIDI messages and leaves requests in atomics. A wake-up through the event
 * descriptor brings processTickRequests onto the user-interface thread, where the selection
 * changes and the host is called. Playback ends either in stop or in endFromTick, which leaves the
 * cleaning up to processTickRequests. In both cases the timer is killed before releaseSteps,
 * because the tick reads the steps without a lock.
 */
#include "sequence/sequence_player.h"

#include <QMetaObject>
#include <QSocketNotifier>

#include <sys/eventfd.h>
#include <unistd.h>

#include "data/quor_doc.h"
#include "settings/app_state.h"
#include "settings/sequence_defaults_store.h"
#include "settings/tuning_store.h"
#include "sound/midi_out.h"

CSequencePlayer::CSequencePlayer(CQuorDoc &doc, AppState &state, CMidiOut &midi, TimerService &timers,
                                 SequencePlayerShared &shared, SequencePlayerHost *host, QObject *parent)
    : QObject(parent), m_doc(doc), m_state(state), m_midi(midi), m_timers(timers), m_shared(shared),
      m_host(host) {
    // Writing to an event descriptor wakes the user-interface thread without
    // allocating, which posting a Qt event would do.
    m_wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    // Without a descriptor there is no notifier, and wakeUserInterface posts queued calls instead.
    // The descriptor is non-blocking, so neither side can stall on it.
    if (m_wakeFd >= 0) {
        m_notifier = new QSocketNotifier(m_wakeFd, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &CSequencePlayer::processTickRequests);
    }
}

CSequencePlayer::~CSequencePlayer() {
    // Does nothing when the playback has already ended from its own tick, which is why the timer
    // is killed once more below.
    stop();
    // A playback that ended by itself may still be in its last tick.
    m_timers.killEvent(m_timerId.load());
    // The notifier goes before the descriptor is closed, so that it never watches a closed one.
    delete m_notifier;
    if (m_wakeFd >= 0)
        close(m_wakeFd);
}

bool CSequencePlayer::isPlaying() const {
    return m_doc.playing != 0;
}

void CSequencePlayer::play() {
    if (m_doc.chords.empty() || m_doc.playing != 0)
        return;
    // The tick that ended the previous playback may not have returned yet.
    m_timers.killEvent(m_timerId.load());
    // Requests left by the previous playback are dropped before the new timer starts, so that an
    // old chord index is not applied to the new run.
    m_stopping = false;
    m_practiceRequest = false;
    m_showRequest = -1;
    m_sendRequest = -1;
    m_endRequest = false;

    m_doc.playing = 1;
    SequenceSteps built = buildSequenceSteps(m_doc.chords, m_doc.selected, m_state.tuning().openNotes());
    if (m_host != nullptr)
        m_host->prepareForPlayback();
    m_midi.ProgramChange(sequenceChannel, m_doc.settings.instrument);
    // The main frame redraws the fretboard from it when the panel applies a chord.
    m_state.sequenceDefaults().setTrackFretboard(m_doc.settings.trackFretboard != 0);
    // Must come before the steps are moved out of built, since it reads them.
    const int start = sequenceStartStep(built, m_doc.settings.autorewind != 0);
    m_steps = std::move(built.steps);
    m_stepCount = static_cast<int>(m_steps.size());
    m_playStep = start;
    m_plan = practicePlan(m_doc);
    m_timeline = PracticeTimeline(m_plan, start);
    // Only the reported position is set here; in a practice run the timeline chooses the steps to
    // strike.
    if (m_plan.loop)
        m_playStep = m_plan.loopFirstStep;
    // Counting from zero makes it unnecessary to clear m_played: releases wait until noteDecay
    // steps of this run have been struck.
    m_playedCount = 0;
    m_lastClick = 0;
    m_practiceChord = -1;
    m_practiceBeat = 0;
    m_practiceBar = 0;
    m_practiceLoop = 0;
    // Everything the tick reads has to be in place by now, since the first tick may come as soon
    // as the timer below is set.
    m_practiceTempo = m_timeline.tempo();

    // A timer that cannot be set leaves the sequence playing silently;
    // Stop ends it as usual.
    m_timerId = m_timers.setEvent(stepPeriodOfTempo(m_timeline.tempo()), true, &CSequencePlayer::tickThunk, this);
    m_doc.timerId = m_timerId;
    if (m_host != nullptr)
        m_host->playingChanged(true);
}

void CSequencePlayer::stop() {
    if (m_doc.playing == 0)
        return;
    // A trainer's tick may set the timer anew while it is being killed.
    m_stopping = true;
    // Repeats until the id is unchanged after a kill. If timer 5 is killed while its tick stores a
    // new timer 6, the second pass kills 6 and finds 6 again. m_stopping keeps later ticks from
    // setting yet another.
    for (TimerId id = m_timerId.load();; ) {
        m_timers.killEvent(id);
        const TimerId now = m_timerId.load();
        if (now == id)
            break;
        id = now;
    }
    // The output is reset after the timer is gone, so no tick can strike notes that would then
    // keep sounding.
    m_midi.Reset();
    m_doc.playing = 0;
    releaseSteps();
    if (m_host != nullptr)
        m_host->playingChanged(false);
}

// Call this only when no tick can run any more. m_playStep is not reset and keeps its last value
// until the next play.
void CSequencePlayer::releaseSteps() {
    m_steps = {};
    m_stepCount = 0;
    m_timerId = 0;
    m_doc.timerId = 0;
    m_plan = {};
    m_showRequest = -1;
    m_sendRequest = -1;
    m_endRequest = false;
}

void CSequencePlayer::goToStart() {
    m_doc.selected = 0;
    if (m_host != nullptr) {
        m_host->scrollToStart();
        m_host->repaintAll();
    }
}

void CSequencePlayer::goToEnd() {
    const int last = static_cast<int>(m_doc.chords.size()) - 1;
    // With no chords this is -1, meaning no selection; the view is then repainted but not
    // scrolled.
    m_doc.selected = last;
    if (m_host != nullptr) {
        if (last >= 0)
            m_host->scrollChordIntoView(last);
        m_host->repaintAll();
    }
}

void CSequencePlayer::tickThunk(TimerId id, void *player) {
    // The timer holds the player as a bare pointer, so the player must not be destroyed before its
    // timer is killed.
    static_cast<CSequencePlayer *>(player)->tick(id);
}

// Runs inside the tick it ends, on the timer thread, so it must not free the steps or call the
// host. It kills the id passed to it, because m_timerId may not be stored yet during the first
// tick. The wake-up comes last, after the state it announces.
void CSequencePlayer::endFromTick(TimerId self) {
    m_timers.killEvent(self);
    m_midi.Reset();
    m_endRequest = true;
    m_doc.playing = 0;
    wakeUserInterface();
}

QString CSequencePlayer::practiceStatus() const {
    if (!isPlaying() || !m_plan.loop)
        return {};
    return loopStatusText(practiceLoop(), practiceLoops(), practiceTempo());
}

// Plays one tick of a practice run, where m_timeline decides whether to click, which step to
// strike, when the tempo changes and when to end. The messages are collected in the order click
// off, notes off, notes on, click on. Releases precede strikes because a note struck again on the
// same pitch would otherwise be silenced at once.
void CSequencePlayer::practiceTick(TimerId self) {
    const PracticeTimeline::Tick tick = m_timeline.next();
    if (tick.end || m_stepCount == 0) {
        endFromTick(self);
        return;
    }
    StepMessages messages;
    // Does not check for room: a tick adds at most two click messages and one message for each
    // nonzero note of the two steps it handles.
    const auto put = [&messages](std::uint32_t word) { messages.words[static_cast<std::size_t>(messages.count++)] = word; };
    if (tick.click != 0 && m_lastClick != 0) {
        put(packShortMessage(0x80 + kMetronomeChannel, m_lastClick, 0));
        m_lastClick = 0;
    }
    int chord = -1;
    if (tick.step >= 0 && tick.step < m_stepCount) {
        const int noteDecay = m_doc.settings.noteDecay;
        if (m_playedCount >= noteDecay) {
            // Looks up what was struck noteDecay strikes ago, since a loop's jump back means the
            // step numbers cannot tell. With 300 strikes and a decay of 4 this is slot 296 % 256 =
            // 40. The ring remembers 256 strikes, which limits the decay it can serve.
            const std::int32_t released = m_played[static_cast<std::size_t>((m_playedCount - noteDecay) % 256)];
            for (std::uint8_t note : m_steps[static_cast<std::size_t>(released)].notes) {
                if (note != 0)
                    put(packShortMessage(0x80 + sequenceChannel, note, kSequenceVelocity));
            }
        }
        const CStrum &struck = m_steps[static_cast<std::size_t>(tick.step)];
        for (std::uint8_t note : struck.notes) {
            if (note != 0)
                put(packShortMessage(0x90 + sequenceChannel, note, kSequenceVelocity));
        }
        m_played[static_cast<std::size_t>(m_playedCount++ % 256)] = tick.step;
        chord = struck.chordIndex;
        m_playStep.store(tick.step + 1 < m_stepCount ? tick.step + 1 : 0, std::memory_order_relaxed);
    }
    if (tick.click != 0) {
        const std::uint32_t word = metronomeClick(tick.click == 2, m_plan.volume);
        // The click's note is remembered so that the next click can switch it off first.
        m_lastClick = shortData1(word);
        put(word);
    }

    bool wake = false;
    if (chord >= 0) {
        if (m_doc.settings.trackCurrentChord != 0 && chord != m_doc.selected)
            wake = m_showRequest.exchange(chord) != chord;
        if (m_doc.settings.trackChordPanel != 0 && chord != m_shared.lastChordSent) {
            m_shared.lastChordSent = chord;
            // The exchange stands to the left of the || so that it runs even when wake is already
            // true; the other way round the request could be skipped.
            wake = m_sendRequest.exchange(chord) != chord || wake;
        }
    }
    const int beat = m_timeline.beat();
    if (beat != m_practiceBeat.load(std::memory_order_relaxed) || chord != m_practiceChord.load(std::memory_order_relaxed)) {
        // When nothing was struck, chord is -1. A negative step stores that, so practiceChord
        // reports no chord; otherwise the last chord stands.
        if (chord >= 0 || tick.step < 0)
            m_practiceChord.store(chord, std::memory_order_relaxed);
        m_practiceBeat.store(beat, std::memory_order_relaxed);
        m_practiceBar.store(m_timeline.bar(), std::memory_order_relaxed);
        m_practiceLoop.store(m_timeline.loop(), std::memory_order_relaxed);
        m_practiceTempo.store(m_timeline.tempo(), std::memory_order_relaxed);
        // Wakes only if no earlier practice request is still waiting. The values are stored before
        // the request, so the host finds them when it is told.
        wake = !m_practiceRequest.exchange(true) || wake;
    }
    if (wake)
        wakeUserInterface();

    for (int k = 0; k < messages.count; ++k) {
        const std::uint32_t word = messages.words[static_cast<std::size_t>(k)];
        m_midi.ShortMessage(shortStatus(word), shortData1(word), shortData2(word));
    }

    if (tick.tempoChanged && !m_stopping.load()) {
        // The next loop's tempo: the grid goes on from this tick's deadline.
        const auto period = std::chrono::duration_cast<TimerService::Clock::duration>(stepPeriodOfTempo(m_timeline.tempo()));
        // Counting from the scheduled time and not from now keeps lateness from adding up: a tick
        // due at 1000 ms that runs 3 ms late, with a new period of 100 ms, is followed by one at
        // 1100 and not 1103.
        const TimerService::Clock::time_point deadline = m_timers.scheduledTime();
        m_timers.killEvent(self);
        m_timerId.store(m_timers.setEventAt(deadline + period, period, &CSequencePlayer::tickThunk, this));
        m_doc.timerId = m_timerId.load();
    }
}

void CSequencePlayer::tick(TimerId self) {
    if (m_plan.active) {
        practiceTick(self);
        return;
    }
    int step = m_playStep.load(std::memory_order_relaxed);
    StepMessages messages;
    int chord = 0;
    // Works on a local copy of the step, which is stored only after the messages are sent. The
    // decay and repeat settings are read at every tick, so a change made during playback takes
    // effect at the next one.
    if (!sequenceTick(m_steps, step, m_doc.settings.noteDecay, m_doc.settings.repeat != 0, messages, chord)) {
        endFromTick(self);
        return;
    }

    // A request the user-interface thread has not taken yet is not woken for again.
    bool wake = false;
    if (m_doc.settings.trackCurrentChord != 0 && chord != m_doc.selected)
        wake = m_showRequest.exchange(chord) != chord;
    if (m_doc.settings.trackChordPanel != 0 && chord != m_shared.lastChordSent) {
        m_shared.lastChordSent = chord;
        wake = m_sendRequest.exchange(chord) != chord || wake;
    }
    if (wake)
        wakeUserInterface();

    for (int k = 0; k < messages.count; ++k) {
        const std::uint32_t word = messages.words[static_cast<std::size_t>(k)];
        m_midi.ShortMessage(shortStatus(word), shortData1(word), shortData2(word));
    }
    m_playStep.store(step, std::memory_order_relaxed);
}

void CSequencePlayer::wakeUserInterface() {
    if (m_wakeFd >= 0) {
        const std::uint64_t one = 1;
        // Writes add to a counter, so several wake-ups before the next read merge into one. The
        // result can be ignored: a write refused because the counter is full means the descriptor
        // is already readable.
        [[maybe_unused]] const ssize_t written = write(m_wakeFd, &one, sizeof one);
        return;
    }
    // No event descriptor could be had: fall back to a queued call.
    QMetaObject::invokeMethod(this, &CSequencePlayer::processTickRequests, Qt::QueuedConnection);
}

void CSequencePlayer::processTickRequests() {
    if (m_wakeFd >= 0) {
        std::uint64_t count = 0;
        // Clears the counter before the requests are taken. A request left after this read signals
        // the descriptor again; reading last could swallow its wake-up. With nothing pending the
        // read returns at once, so direct calls are fine.
        [[maybe_unused]] const ssize_t got = read(m_wakeFd, &count, sizeof count);
    }
    const int chords = static_cast<int>(m_doc.chords.size());

    // The tick looked chords up by index; the list may have changed since.
    const int show = m_showRequest.exchange(-1);
    if (show >= 0 && show < chords && show != m_doc.selected) {
        const int previous = m_doc.selected;
        // Set before the host is called, so that the view repaints with the new selection; the old
        // one is passed along to be redrawn unselected.
        m_doc.selected = show;
        if (m_host != nullptr)
            m_host->showPlayingChord(show, previous);
    }
    const int send = m_sendRequest.exchange(-1);
    if (send >= 0 && send < chords && m_host != nullptr)
        m_host->sendChordToPanel(send);

    if (m_practiceRequest.exchange(false) && m_host != nullptr && m_doc.playing != 0)
        m_host->practiceMoved();

    if (m_endRequest.exchange(false) && m_doc.playing == 0) {
        // The last tick has ended its timer; wait until it has returned.
        m_timers.killEvent(m_timerId.load());
        // The host is told only after the release, so it finds an idle player with no steps.
        releaseSteps();
        if (m_host != nullptr)
            m_host->playingChanged(false);
    }
}
