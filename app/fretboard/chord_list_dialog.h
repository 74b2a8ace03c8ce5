// What the two dialogs that list chords for the chord panel share (the
// chord matches of a scale, the readings of a checked shape): the "Show this
// chord" and "Done" buttons, a double click that shows the chord, the
// message when nothing is selected, and handing the chord to the panel.
#pragma once

#include <QString>

#include <functional>

class AppState;
class QDialog;
class QPushButton;

// Sends a command id to the main window.
using ChordListSendCommand = std::function<void(int commandId)>;

struct ChordListButtons {
    QPushButton *show = nullptr;
    QPushButton *done = nullptr;
};

// The two buttons of dialog: "Show this chord" runs show, "Done" (the
// default button) accepts the dialog.
ChordListButtons makeChordListButtons(QDialog &dialog, const std::function<void()> &show);

// "You have to select a chord!" with the dialogs' caption "!!!".
void reportNoChordSelected();

// Puts the chord into the chord store and has the chord panel apply it
// (ID_REFRESH_CHORD_PANEL).
void showChordInPanel(AppState &state, const ChordListSendCommand &send, const QString &rootName,
                      const QString &typeName, int position);
