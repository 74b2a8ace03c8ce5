// The play-along window: the chord playing now drawn large, the next one
// smaller beside it, the beat of the bar and the bar. It follows the
// player (each beat, loop and chord it reports) and the tuning, capo and
// left-handed view (their stores); F11 shows it full screen.
#pragma once

#include <QWidget>

class AppState;
class CQuorDoc;
class CSequencePlayer;

// What the window shows, read from the player and the document.
struct PlayAlongState {
    int chord = -1; // -1: none yet (the count-in)
    int next = -1;
    int beat = 0; // 1-based, 0 when idle
    int beats = 4;
    int bar = 0; // the count-in's are 0 and below
    QString status; // "Loop 3 of 8, 84 BPM" or empty
};
PlayAlongState playAlongState(const CQuorDoc &doc, const CSequencePlayer &player);

class PlayAlongView : public QWidget {
    Q_OBJECT
public:
    PlayAlongView(CQuorDoc &doc, CSequencePlayer &player, const AppState &state, QWidget *parent = nullptr);

    // The player moved on: reads where it is and repaints.
    void follow();
    const PlayAlongState &shown() const { return m_shown; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CQuorDoc &m_doc;
    CSequencePlayer &m_player;
    const AppState &m_state;
    PlayAlongState m_shown;
};
