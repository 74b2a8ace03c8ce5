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
    if (m_wakeFd >= 0) {
        m_notifier = new QSocketNotifier(m_wakeFd, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &CSequencePlayer::processTickRequests);
    }
}

CSequencePlayer::~CSequencePlayer() {
    stop();
    // A playback that ended by itself may still be in its last tick.
    m_timers.killEvent(m_timerId);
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
    m_timers.killEvent(m_timerId);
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
    const int start = sequenceStartStep(built, m_doc.settings.autorewind != 0);
    m_steps = std::move(built.steps);
    m_stepCount = static_cast<int>(m_steps.size());
    m_playStep = start;

    // A timer that cannot be set leaves the sequence playing silently;
    // Stop ends it as usual.
    m_timerId =
        m_timers.setEvent(sequenceStepPeriod(m_doc.settings.speed), true, &CSequencePlayer::tickThunk, this);
    m_doc.timerId = m_timerId;
    if (m_host != nullptr)
        m_host->playingChanged(true);
}

void CSequencePlayer::stop() {
    if (m_doc.playing == 0)
        return;
    m_timers.killEvent(m_timerId);
    m_midi.Reset();
    m_doc.playing = 0;
    releaseSteps();
    if (m_host != nullptr)
        m_host->playingChanged(false);
}

void CSequencePlayer::releaseSteps() {
    m_steps = {};
    m_stepCount = 0;
    m_timerId = 0;
    m_doc.timerId = 0;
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
    m_doc.selected = last;
    if (m_host != nullptr) {
        if (last >= 0)
            m_host->scrollChordIntoView(last);
        m_host->repaintAll();
    }
}

void CSequencePlayer::tickThunk(TimerId id, void *player) {
    static_cast<CSequencePlayer *>(player)->tick(id);
}

void CSequencePlayer::tick(TimerId self) {
    int step = m_playStep.load(std::memory_order_relaxed);
    StepMessages messages;
    int chord = 0;
    if (!sequenceTick(m_steps, step, m_doc.settings.noteDecay, m_doc.settings.repeat != 0, messages, chord)) {
        m_timers.killEvent(self);
        m_midi.Reset();
        m_endRequest = true;
        m_doc.playing = 0;
        wakeUserInterface();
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
        [[maybe_unused]] const ssize_t written = write(m_wakeFd, &one, sizeof one);
        return;
    }
    // No event descriptor could be had: fall back to a queued call.
    QMetaObject::invokeMethod(this, &CSequencePlayer::processTickRequests, Qt::QueuedConnection);
}

void CSequencePlayer::processTickRequests() {
    if (m_wakeFd >= 0) {
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t got = read(m_wakeFd, &count, sizeof count);
    }
    const int chords = static_cast<int>(m_doc.chords.size());

    // The tick looked chords up by index; the list may have changed since.
    const int show = m_showRequest.exchange(-1);
    if (show >= 0 && show < chords && show != m_doc.selected) {
        const int previous = m_doc.selected;
        m_doc.selected = show;
        if (m_host != nullptr)
            m_host->showPlayingChord(show, previous);
    }
    const int send = m_sendRequest.exchange(-1);
    if (send >= 0 && send < chords && m_host != nullptr)
        m_host->sendChordToPanel(send);

    if (m_endRequest.exchange(false) && m_doc.playing == 0) {
        // The last tick has ended its timer; wait until it has returned.
        m_timers.killEvent(m_timerId);
        releaseSteps();
        if (m_host != nullptr)
            m_host->playingChanged(false);
    }
}
