// "Chord matches": the chord fingerings that fit the scale manager's scale
// in its key, thinned by five filters, and sending one of them to the chord
// panel.
#pragma once

#include <QDialog>

#include <array>
#include <functional>

#include "fretboard/chord_matches.h"

class AppState;
class ScaleManager;
class QCheckBox;
class QLabel;
class QListWidget;

class CChordMatchesDlg : public QDialog {
    Q_OBJECT
public:
    // Sends a command id to the main window (ID_REFRESH_CHORD_PANEL applies the current
    // chord to the chord panel).
    using SendCommand = std::function<void(int commandId)>;

    // Reads the key from state and the scale from scales each time it
    // searches; a chord sent to the panel goes into state's current chord.
    CChordMatchesDlg(AppState &state, const ScaleManager &scales, SendCommand sendCommand,
                     QWidget *parent = nullptr);

    QListWidget *list() const { return m_list; }
    QLabel *heading() const { return m_heading; }
    QLabel *count() const { return m_count; }
    // The filter box of control id 1163..1167.
    QCheckBox *filterBox(int controlId) const;
    const ChordMatchFilters &filters() const { return m_filters; }

    // Rebuilds the list from scratch.
    void search();
    // Sends the selected entry to the chord panel; without a selection says
    // so. The dialog stays open.
    void showChord();

private:
    void filterClicked(int controlId, bool on);

    AppState &m_state;
    const ScaleManager &m_scales;
    SendCommand m_sendCommand;
    ChordMatchFilters m_filters;
    QListWidget *m_list;
    QLabel *m_heading;
    QLabel *m_count;
    std::array<QCheckBox *, 5> m_boxes{};
};
