// The current chord: the root and type the chord panel shows, the position
// along the neck, the octave shift, and the fingering block they give. The
// root, names and position live in AppState (other windows read them);
// this model keeps what goes with them: the list selections, the block and
// the root flags, and carries out the panel's commands.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <memory>

#include "chordpanel/chord_diagram.h"
#include "core/command_dispatcher.h"
#include "zv_chord.h"

class AppState;
class CChord;

// What the main frame does for the chord panel when the current chord
// changes. Every function has an empty default.
class ChordPanelHost {
public:
    enum class ScaleKeyFollow {
        InScaleModes, // only while the fretboard shows a scale manager mode
        AnyMode,
    };

    virtual ~ChordPanelHost() = default;
    // Repaints the chord diagram at once.
    virtual void redrawChordDiagram() {}
    // Schedules a repaint of the fretboard display.
    virtual void redrawFretboard() {}
    // The scale manager's key takes the current root unless it is held, and
    // in the scale matches mode the matches are searched again.
    virtual void followRootInScaleManager(ScaleKeyFollow) {}
    // The root and type lists select rootSelection() and typeSelection().
    virtual void showListSelections() {}
    // Repaints the fretboard at once when the playing sequence tracks the
    // chord on it; called last when a chord is applied from outside.
    virtual void redrawFretboardIfTracking() {}
};

inline const QString kTonicMissingMessage = QStringLiteral("Unable to find tonic positions to mark it!");

class CurrentChordModel {
public:
    // The lists start with the root "C" and the second type name of the
    // sorted list selected; the state's names are read back from them.
    explicit CurrentChordModel(AppState &state, ChordPanelHost *host = nullptr);

    void setHost(ChordPanelHost *host) { m_host = host; }

    // The twelve note names in note order, and the catalogue's type names
    // sorted without regard to case: the lists' entries.
    static const QStringList &rootEntries();
    static const QStringList &typeEntries();

    int rootSelection() const { return m_rootSelection; }
    int typeSelection() const { return m_typeSelection; }

    // A selection change in either list: the names and the root are read
    // from the lists' entries, the diagram is redrawn, the scale manager
    // follows in its modes and the fretboard is redrawn. The position is
    // kept; it falls back to position 1 when the new chord lacks it.
    void selectionChanged(int rootIndex, int typeIndex);

    // Applies the root name, type name and position someone else put into
    // the state (ID_REFRESH_CHORD_PANEL): the lists select the first entry that
    // starts with each name, the root is read back from the root list, the
    // diagram is redrawn and the scale manager follows whatever the mode.
    void applyCurrentChord();

    // A chord symbol typed in the panel ("F#m7b5", "Bb/D"): the lists select
    // its root and type as a selection change does. A slash chord then
    // takes the first position whose lowest sounding note is the bass, if
    // any. Returns what the status bar says: why a symbol that cannot be
    // shown changed nothing, or that no position has the bass lowest;
    // empty when the panel shows the symbol as typed.
    QString applyChordSymbol(const QString &symbol);

    // Position commands, index 0..7 for positions 1..8.
    void selectPosition(int index);
    void toggleOctaveShift();
    // When the octave shift's rule disables it while it is on, switches it
    // off and redraws both displays; returns whether it did.
    bool switchOffOctaveShiftIfDisabled();

    // Brings the position back to 0 when the current chord's block has no
    // fingering there. The block itself is the state's, looked up again
    // whenever the chord, the tuning or the capo has changed.
    void refreshBlock();
    // What the diagram paints now: refreshes the block, then the root flags
    // while root marks are on. When the flags cannot be found (no valid
    // fingering) they are cleared.
    ChordDiagramInput diagramInput();
    // Whether the last diagramInput() could not mark the roots and no
    // message was shown yet for this chord; a true answer counts as shown.
    bool takeTonicMissingReport();

    const ChordVoicing &block() const;
    // The fingering of the current position (a valid one after a refresh,
    // unless the chord has none).
    const ChordPosition &currentFingering() const;
    bool currentFingeringValid() const { return currentFingering().valid != 0; }
    const std::array<int, 6> &rootFlags() const { return m_rootFlags; }
    // The MIDI pitch each string sounds in the current fingering, low E
    // first, 0 for a string not played; all 0 without a valid fingering.
    // What the chord players play.
    std::array<unsigned char, 6> currentPitches() const;

    // With a capo: what sounds and the shape that plays it, "A Major — G
    // shape, capo 2"; empty without a capo.
    QString capoShapeText() const;

    // A new record of the current chord: the eight fingerings, the live
    // strum pattern, the octave shift, the names and the position.
    std::unique_ptr<CChord> takeCurrentChord() const;

    // On a mouse move over the panel: with the left button down, no drag
    // running and a sequence view to drop on, marks the drag as running and
    // puts the current chord in transit. Returns whether a drag started;
    // the caller then captures the mouse for the view and shows the cursor.
    bool startChordDrag(bool leftButtonDown, bool hasActiveSequenceView);

    // The panel was shown or hidden.
    void setPanelVisible(bool visible);
    bool panelVisible() const;

    // Update rules.
    CommandState positionState(int index) const;
    CommandState octaveShiftState() const;
    CommandState chordInfoState() const;
    CommandState settingsState() const;
    CommandState strumState() const; // also the arpeggio
    CommandState continuousState() const;
    CommandState shutUpState(bool fretboardVisible) const;
    CommandState patternSettingsState() const;
    // The rule of any chord-panel or player command by id, else nothing.
    std::optional<CommandState> commandState(int id, bool fretboardVisible) const;

private:
    void redrawDiagram();
    // The strings of p that sound the current root, in the tuning in force.
    bool tonicPositions(const ChordPosition &p, std::array<int, 6> &flags) const;
    void redrawFretboard();

    AppState &m_state;
    ChordPanelHost *m_host;
    int m_rootSelection = 0;
    int m_typeSelection = 1;
    std::array<int, 6> m_rootFlags{};
    bool m_tonicMissing = false;
    QString m_reportedChord;
};

// The position (0..7) a position command id stands for, or -1.
int positionIndexOfCommand(int id);
