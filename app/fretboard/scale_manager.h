// The scale manager without widgets: the key that follows the chord's root
// unless it is held, the scale list (every known scale, or the scales that
// hold the current chord), the current scale and its note mask, and the
// enable rules of the group's controls and commands.
#pragma once

#include "tuning.h"

#include <QString>
#include <QStringList>

#include <optional>

#include "fretboard/fretboard_model.h"
#include "settings/app_state.h"
#include "zv_chord.h"

// The single entry of the scale list while the scale manager is off.
inline const QString kScaleManagerDisabled = QStringLiteral("Scale manager : Disabled");

// Display names of every known scale, in catalogue order.
QStringList knownScaleNames();
// The note mask of a scale name (twelve 1s for an unknown name).
ScaleMask scaleMaskOf(const QString &scaleName);
// The note mask's members laid out in a key: bit n set for note n.
unsigned scaleNoteSet(int key, const ScaleMask &mask);

// The scales that hold every played string of the position in the key,
// sorted as the list shows them. A position that is not valid matches none.
// The position sounds in the tuning with the capo.
QStringList matchingScales(int key, const ChordPosition &position,
                           const voicing::Tuning &tuning = voicing::standardTuning(), int capo = 0);

class ScaleManager {
public:
    // Reads and writes the key, hold key, current scale name and mode of
    // state.fretboard, and reads the current root. Starts disabled.
    explicit ScaleManager(AppState &state);

    // What the group's controls show.
    const QStringList &entries() const { return m_entries; }
    int selected() const { return m_selected; }
    bool listEnabled() const { return m_listEnabled; }
    bool keyBoxEnabled() const { return m_keyBoxEnabled; }
    QString keyText() const { return m_keyText; }
    // The note mask of the current scale; all 0 until a scale is chosen.
    const ScaleMask &scaleMask() const { return m_mask; }

    // A change of the fretboard mode list to mode. Returns false when the
    // mode did not change (then only the board is repainted).
    bool changeMode(int mode, const ChordPosition &current);
    // The list's selection change: the chosen entry becomes the current scale.
    void selectScale(int index);
    // The chord panel's root or type changed: in a scale mode the key
    // follows the root unless held, and the matches are searched again in
    // the scale matches mode.
    void chordChanged(const ChordPosition &current);
    // Another window set the current chord: the key follows the root unless
    // held, in any mode; the matches are searched again in the scale
    // matches mode.
    void chordApplied(const ChordPosition &current);
    // Refresh scale matches: the key takes the root unless held, then the
    // matching runs.
    void refreshMatches(const ChordPosition &current);
    void toggleHoldKey();

    // The current scale's comment and its message box caption: the key's
    // note name, a blank and the scale name.
    QString commentsText() const;
    QString commentsCaption() const;
    // Shows the comment in an information box.
    void showComments() const;

    // The empty list with its disabled entry, the key box disabled; the
    // key, hold key, scale name and mask are kept.
    void setDisabled();

    // The rule of a scale manager command (hold key, chord matches,
    // refresh, show comments); nullopt for any other id.
    std::optional<CommandState> commandState(int commandId) const;

private:
    void followRoot();
    void setUpScaleMode();
    void runMatching(const ChordPosition &current);
    void takeSelection();

    AppState &m_state;
    QStringList m_entries;
    int m_selected = -1;
    bool m_listEnabled = false;
    bool m_keyBoxEnabled = false;
    QString m_keyText;
    ScaleMask m_mask{};
};
