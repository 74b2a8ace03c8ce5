// The chord panel's model of the current chord: the list selections that
// show the chord store's root and type, the diagram's root marks, and the
// panel's commands. The chord itself (root, type, position, octave shift
// and block) is the chord store's, which other windows read and write.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

#include "chordpanel/chord_diagram.h"
#include "core/command_dispatcher.h"
#include "zv_chord.h"

class AppState;
class CChord;

// What the chord panel cannot know by itself: the scale manager's key
// follows a chord picked in the panel only in the scale modes, but a chord
// applied from elsewhere in every mode. A change of the chord store alone
// does not say which it was, so the panel tells its host.
class ChordPanelHost {
public:
    enum class ScaleKeyFollow {
        InScaleModes, // only while the fretboard shows a scale manager mode
        AnyMode,
    };

    virtual ~ChordPanelHost() = default;
    // The scale manager's key takes the current root unless it is held, and
    // in the scale matches mode the matches are searched again.
    virtual void followRootInScaleManager(ScaleKeyFollow) {}
};

inline const QString kTonicMissingMessage = QStringLiteral("Unable to find tonic positions to mark it!");

class CurrentChordModel : public QObject {
    Q_OBJECT
public:
    // The lists start with the root "C" and the second type name of the
    // sorted list selected, which the chord store is set to; from then on
    // the model follows the chord, tuning and view stores.
    explicit CurrentChordModel(AppState &state, ChordPanelHost *host = nullptr);

    void setHost(ChordPanelHost *host) { m_host = host; }
    const AppState &state() const { return m_state; }

    // The twelve note names in note order, and the catalogue's type names
    // sorted without regard to case: the lists' entries.
    static const QStringList &rootEntries();
    static const QStringList &typeEntries();

    int rootSelection() const { return m_rootSelection; }
    int typeSelection() const { return m_typeSelection; }

    // A selection change in either list: the chord store takes the names
    // and the root of the lists' entries and the scale manager follows in
    // its modes. The position is kept; it falls back to position 1 when the
    // new chord lacks it.
    void selectionChanged(int rootIndex, int typeIndex);

    // A chord someone else put into the chord store was applied
    // (ID_REFRESH_CHORD_PANEL): the scale manager follows whatever the mode.
    void applyCurrentChord();
    // The chord panel's settings were edited: the diagram is drawn again.
    void settingsChanged();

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

    // What the diagram paints now. Reads only: the root flags were found
    // when the chord, the tuning or the settings last changed.
    ChordDiagramInput diagramInput() const;
    // Whether the root marks are on and could not be found for the chord
    // shown, and no message was shown yet for this chord; a true answer
    // counts as shown.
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

    // The chord's name as a picture of it is titled: "C# Minor 7th (m7)".
    QString chordTitle() const;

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

signals:
    // The diagram, the list selections or the root marks changed.
    void changed();

private:
    // Follows the stores: the list selections show the chord store's names
    // and the root flags are found again.
    void chordChanged();
    void findRootFlags();
    // The strings of p that sound the current root, in the tuning in force.
    bool tonicPositions(const ChordPosition &p, std::array<int, 6> &flags) const;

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
