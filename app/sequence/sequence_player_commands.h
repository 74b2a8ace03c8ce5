// Joins a sequence window to its player: the player's commands (Play, Stop,
// Go to start, Go to end) and the Properties command reach the active
// window's player through the dispatcher, the player's tracking goes back
// to the view, and closing the window stops the playback.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <memory>

#include <functional>

#include "core/command_dispatcher.h"
#include "sequence/play_along_view.h"
#include "sequence/sequence_player.h"

class AppState;
class CChildFrame;
class CMidiOut;
class CQuorDoc;
class CQuorView;
class PlayAlongView;
class SequenceTestMelody;
class TimerService;

// The program-wide services every sequence window's player uses.
struct SequencePlayerServices {
    AppState &state;
    CMidiOut &midi;
    TimerService &timers;
    SequencePlayerShared &shared;
    SequenceTestMelody &melody;
};

class SequencePlayerCommands : public QObject, public SequencePlayerHost {
    Q_OBJECT
public:
    SequencePlayerCommands(CQuorView &view, const SequencePlayerServices &services,
                           QObject *parent = nullptr);
    ~SequencePlayerCommands() override;

    CSequencePlayer &player() { return *m_player; }

    // Play (the status bar says so when the sequence has no notes), Stop,
    // Go to start and Go to end.
    void play();
    void stop();
    void goToStart();
    void goToEnd();
    // The Properties command; the view then refreshes.
    void properties();
    // The practice commands: each is one step of the history. They take
    // effect from the next Play.
    void practiceSettings();
    void toggleMetronome();
    void cycleCountIn();
    void toggleLoop();
    void loopSelection();
    // Opens the play-along window (or raises it).
    void playAlong();
    PlayAlongView *playAlongView() const { return m_playAlong; }

    void showPlayingChord(int chord, int previous) override;
    void sendChordToPanel(int chord) override;
    void scrollToStart() override;
    void scrollChordIntoView(int chord) override;
    void repaintAll() override;
    void playingChanged(bool playing) override;
    void practiceMoved() override;

    // What the status bar says while the sequence plays: "Playing Quor1:
    // chord 3 of 24", the chord of the step struck last (starting: of the
    // step about to strike).
    QString playingStatus(bool starting = false) const;

signals:
    void playbackChanged(bool playing);

private:
    CQuorView &m_view;
    SequencePlayerServices m_services;
    std::unique_ptr<CSequencePlayer> m_player;
    // The status bar follows the playback also with tracking off.
    QTimer m_progress;
    QPointer<PlayAlongView> m_playAlong;

    // Runs change on the document as one step of the history.
    void changePractice(const std::function<void(CQuorDoc &)> &change);
};

// Gives the window its player: the window stops it when it closes, and it
// goes with the window. Returns the joined commands (owned by the window).
SequencePlayerCommands *attachSequencePlayer(CChildFrame &frame, const SequencePlayerServices &services);

// The active window's player, or null.
using ActiveSequencePlayer = std::function<SequencePlayerCommands *()>;
// Play, Stop, Go to start and Go to end while the active sequence has
// chords; Properties always (it does nothing without a sequence window);
// the practice commands with a sequence window, Metronome, Count-in and
// Loop checked as the active sequence has them.
void registerSequencePlayerCommands(CommandDispatcher &commands, const AppState &state,
                                    ActiveSequencePlayer active);
