// The sequence player: plays one sequence on the sequence channel, one step
// of its chords' strum patterns per tick of a periodic timer on the timer
// service, releasing each note a note decay later. Every step is built when
// playback starts, so the tick allocates nothing. The tick runs on the
// timer thread and touches no window: the tracking of the playing chord (in
// the view, in the chord panel) is handed to the user-interface thread
// through an event descriptor, which the player reads there and passes on
// to its host.
#pragma once

#include <QObject>

#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "data/shared_value.h"
#include "sequence/sequence_events.h"
#include "sound/timer_service.h"

class AppState;
class CMidiOut;
class CQuorDoc;
class QSocketNotifier;

// What the player needs of the window that shows its sequence (the view).
// Called on the user-interface thread only; every function has an empty
// default.
class SequencePlayerHost {
public:
    virtual ~SequencePlayerHost() = default;
    // Playback is about to start: the outer rectangle, columns and margin
    // follow the window.
    virtual void prepareForPlayback() {}
    // The playing chord has just become the selected one: scroll it into
    // view and repaint it selected and the previous one (when it names a
    // chord) unselected.
    virtual void showPlayingChord(int chord, int previous) {
        (void)chord;
        (void)previous;
    }
    // Send the chord to the chord panel (the current chord takes its names,
    // position and octave shift, then ID_REFRESH_CHORD_PANEL is posted).
    virtual void sendChordToPanel(int chord) { (void)chord; }
    // Go to start: scroll to the top left corner.
    virtual void scrollToStart() {}
    // Go to end: scroll so that the chord's box is visible.
    virtual void scrollChordIntoView(int chord) { (void)chord; }
    // Repaint the whole view at once.
    virtual void repaintAll() {}
    // Playback started or ended (the toolbars and menus may follow).
    virtual void playingChanged(bool playing) { (void)playing; }
    // A practice run moved on a beat, a loop or a tempo (the status bar and
    // the play-along view follow; the player's practice accessors say where).
    virtual void practiceMoved() {}
};

// What all sequence players share for the whole run.
struct SequencePlayerShared {
    // The chord index last sent to the chord panel by tracking; -1 at start,
    // never reset, so a one-chord sequence played twice sends it once.
    SharedValue<std::int32_t> lastChordSent = -1;
};

class CSequencePlayer : public QObject {
    Q_OBJECT

public:
    CSequencePlayer(CQuorDoc &doc, AppState &state, CMidiOut &midi, TimerService &timers,
                    SequencePlayerShared &shared, SequencePlayerHost *host = nullptr,
                    QObject *parent = nullptr);
    ~CSequencePlayer() override; // stops a running playback
    CSequencePlayer(const CSequencePlayer &) = delete;
    CSequencePlayer &operator=(const CSequencePlayer &) = delete;

    void setHost(SequencePlayerHost *host) { m_host = host; }
    const CQuorDoc &document() const { return m_doc; }

    // Play (ID_SEQ_PLAY): with chords and not playing, builds every step, sends
    // the instrument's program change and starts the tick every speed x 10
    // ms, from the selected chord (the first with autorewind). Else nothing.
    void play();
    // Stop (ID_SEQ_STOP): when playing, stops the tick, resets the output and
    // frees the steps. Else nothing. The selection stays where tracking
    // left it. Closing the sequence calls it too.
    void stop();
    // Go to start (ID_SEQ_GO_TO_START): the first chord is selected, the view scrolled to
    // the top and repainted. A running playback does not move.
    void goToStart();
    // Go to end (ID_SEQ_GO_TO_END): the last chord is selected, scrolled into view and
    // the view repainted.
    void goToEnd();

    bool isPlaying() const;
    // The next step to strike, -1 after the last one without repeat.
    int playStep() const { return m_playStep.load(std::memory_order_relaxed); }
    int playStepCount() const { return m_stepCount; }
    // The steps of the running playback (empty when idle).
    const std::vector<CStrum> &steps() const { return m_steps; }
    TimerId timerId() const { return m_timerId.load(); }

    // Where a practice run is, as the last tick left it: the chord playing
    // (-1 in the count-in), the beat of the bar (1-based), the bar (the
    // count-in's are 0 and below), the loop (0-based), the loops (0 for no
    // end) and the tempo.
    bool isPracticing() const { return m_plan.active; }
    int practiceChord() const { return m_practiceChord.load(std::memory_order_relaxed); }
    int practiceBeat() const { return m_practiceBeat.load(std::memory_order_relaxed); }
    int practiceBar() const { return m_practiceBar.load(std::memory_order_relaxed); }
    int practiceLoop() const { return m_practiceLoop.load(std::memory_order_relaxed); }
    int practiceLoops() const { return m_timeline.loops(); }
    double practiceTempo() const { return m_practiceTempo.load(std::memory_order_relaxed); }
    // "Loop 3 of 8, 84 BPM" while a loop plays, else empty.
    QString practiceStatus() const;

    // One tick, as the timer calls it on its thread (public for the
    // benchmark). The timer's own id lets the last tick end the timer.
    void tick(TimerId self);

    // Hands the tracking and the end of playback the ticks left over to the
    // host now instead of at the next turn of the event loop (tests).
    void processTickRequests();

private:
    static void tickThunk(TimerId id, void *player);
    void practiceTick(TimerId self);
    void endFromTick(TimerId self);
    void wakeUserInterface();
    void releaseSteps();

    CQuorDoc &m_doc;
    AppState &m_state;
    CMidiOut &m_midi;
    TimerService &m_timers;
    SequencePlayerShared &m_shared;
    SequencePlayerHost *m_host;

    // Written only while no tick runs; the tick reads them.
    std::vector<CStrum> m_steps;
    int m_stepCount = 0;
    // Set again by the tick when the trainer changes the tempo.
    std::atomic<TimerId> m_timerId{0};
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_playStep{-1};

    // A practice run: its plan and timeline, the steps struck in the last
    // 256 ticks (a loop releases in the order it plays) and the last click.
    PracticePlan m_plan;
    PracticeTimeline m_timeline;
    std::array<std::int32_t, 256> m_played{};
    std::int64_t m_playedCount = 0;
    int m_lastClick = 0;
    std::atomic<int> m_practiceChord{-1};
    std::atomic<int> m_practiceBeat{0};
    std::atomic<int> m_practiceBar{0};
    std::atomic<int> m_practiceLoop{0};
    std::atomic<double> m_practiceTempo{0};
    std::atomic<bool> m_practiceRequest{false};

    // Requests of the ticks for the user-interface thread; -1 = none.
    std::atomic<int> m_showRequest{-1};
    std::atomic<int> m_sendRequest{-1};
    std::atomic<bool> m_endRequest{false};
    int m_wakeFd = -1;
    QSocketNotifier *m_notifier = nullptr;
};
