// "Name this chord": the readings of the shape checked on the fretboard,
// best first, kept up to date while the user checks and marks, and sending
// one of them to the chord panel.
#pragma once

#include <QDialog>

#include <functional>
#include <optional>
#include <vector>

#include "fretboard/chord_namer.h"

class AppState;
class FretboardModel;
class QLabel;
class QPushButton;
class QTreeWidget;

// The one namer of the program: the catalogue does not change while it runs.
const chordnamer::ChordNamer &theChordNamer();

// The shape the namer reads from the board: the checked cells while free
// configuration mode is on, nothing otherwise.
std::optional<chordnamer::Shape> checkedShape(const FretboardModel &model);

class CChordNamerDlg : public QDialog {
    Q_OBJECT
public:
    // Sends a command id to the main window (ID_REFRESH_CHORD_PANEL applies the current
    // chord to the chord panel).
    using SendCommand = std::function<void(int commandId)>;

    CChordNamerDlg(AppState &state, const FretboardModel &model, SendCommand sendCommand,
                   QWidget *parent = nullptr);

    QTreeWidget *readingsList() const { return m_list; }
    QLabel *heading() const { return m_heading; }
    QLabel *count() const { return m_count; }
    QPushButton *showButton() const { return m_show; }
    const std::vector<chordnamer::Reading> &readings() const { return m_readings; }

    // Reads the board again; the list is rebuilt only when the shape changed,
    // so a selection survives repaints.
    void refresh();
    // Sends the selected reading to the chord panel at the position closest
    // to the shape; without a selection says so. A chord the panel does not
    // list is not sent ("Show this chord" is disabled for it). The dialog
    // stays open.
    void showChord();

private:
    const chordnamer::Reading *selectedReading() const;
    void updateShowButton();

    AppState &m_state;
    const FretboardModel &m_model;
    SendCommand m_sendCommand;
    std::optional<chordnamer::Shape> m_shape;
    bool m_read = false;
    std::vector<chordnamer::Reading> m_readings;
    QLabel *m_heading;
    QTreeWidget *m_list;
    QLabel *m_count;
    QPushButton *m_show;
};
