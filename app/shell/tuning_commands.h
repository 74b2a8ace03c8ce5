// "Tuning and capo...": the command, the profile's values and the status
// bar's text while the tuning or the capo is not the standard one.
#pragma once

#include <QObject>

class AppState;
class CommandDispatcher;
class CurrentChordModel;
class Profile;
class QLabel;
class QStatusBar;
class QWidget;

// The profile's tuning and capo into the state; a value that does not read
// (six notes B0..E5, a capo 0..12) gives standard tuning and no capo.
void loadTuning(AppState &state, const Profile &profile);

class TuningCommands : public QObject {
    Q_OBJECT
public:
    // The chosen tuning goes into the tuning store, whose followers draw
    // again what shows or plays notes. chord may be null (no chord panel).
    TuningCommands(AppState &state, Profile &profile, CommandDispatcher &commands, QStatusBar *statusBar,
                   const CurrentChordModel *chord, QWidget *dialogParent);

    // The status text follows the tuning, the capo and, with a capo, the
    // current chord's shape.
    void refreshStatus();

private:
    AppState &m_state;
    Profile &m_profile;
    QLabel *m_label;
    const CurrentChordModel *m_chord;
    QWidget *m_dialogParent;
};
