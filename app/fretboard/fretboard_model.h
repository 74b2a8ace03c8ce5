// The fretboard without widgets: the board's cells and their notes, the
// layers that say which cells are lit, how each mode fills them from the
// current chord or scale, the hit test and tracing text of the panel, and the
// free configuration the user freezes and edits.
#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/command_dispatcher.h"
#include "fretboard/fretboard_config_file.h"
#include "zv_chord.h"
#include "tuning.h"

// The fretboard modes: the positions of the mode list's sorted entries.
enum FretboardMode : int {
    kModeCurrentChord = 0,
    kModeAllNotes = 1,
    kModeAllPositions = 2,
    kModeAllScales = 3,
    kModeScaleMatches = 4,
};
constexpr int kFretboardModeCount = 5;

constexpr bool isScaleMode(int mode) {
    return mode == kModeAllScales || mode == kModeScaleMatches;
}

// The mode list's texts in the order the panel adds them; the list sorts
// them, and the sorted position of a text is its mode.
QStringList fretboardModeEntries();
// The same texts sorted: entry k is the text of mode k.
QStringList sortedFretboardModeEntries();

// Twelve values for the notes 0..11 semitones above a key: 0 when the note
// belongs to the scale, 1 when not.
using ScaleMask = std::array<int, 12>;

// MIDI notes of the open strings, low string first; standard tuning unless
// the tuning in force says otherwise.
using OpenNotes = std::array<int, 6>;
inline constexpr OpenNotes kStandardOpenNotes = voicing::kStandardOpenNotes;

// Note number 0..11 (C = 0) of string s (0 = low E), fret f (0 = open).
int fretNote(int string, int fret, const OpenNotes &open = kStandardOpenNotes);
// MIDI note the cell sounds: the open string's note plus the fret.
int fretMidiNote(int string, int fret, const OpenNotes &open = kStandardOpenNotes);
// "C", "C#\Db", ... "B"; empty for a number outside 0..11.
QString noteName(int note);

// The board's position inside the panel: its top-left corner at (6, 6).
constexpr QPoint kBoardOrigin{6, 6};
constexpr int kBoardWidth = 540;

// The left-handed view draws the board mirrored left to right. A pointer
// over it stands for the mirror-image point over the plain board, which the
// hit test, the tracing and the note player read; mirroring twice gives the
// point back. Without the mirror the point is the pointer itself.
constexpr QPoint mirroredPanelPoint(QPoint panelPoint) {
    return {2 * kBoardOrigin.x() + kBoardWidth - 1 - panelPoint.x(), panelPoint.y()};
}
constexpr QPoint boardPoint(QPoint panelPoint, bool leftHanded) {
    return leftHanded ? mirroredPanelPoint(panelPoint) : panelPoint;
}

struct BoardCell {
    int string = 0;
    int fret = 0;
    bool operator==(const BoardCell &) const = default;
};

// The cell under a point in panel coordinates, if the point is on the board.
std::optional<BoardCell> hitTest(QPoint panelPoint);

// The tracing text for a pointer at a panel point: the string, fret and
// note under it, or "No string selected" off the board.
// In another tuning the strings are named by their open notes.
QString tracingText(QPoint panelPoint, const OpenNotes &open = kStandardOpenNotes);
// Every text the tracing can give in standard tuning, so the box can be
// made to hold the longest.
QStringList allTracingTexts();

// What the fill reads of the current chord and of the scale manager.
struct FretFillInput {
    int mode = kModeCurrentChord;
    // The chord: its root (0..11), its eight fingerings, the one shown and
    // whether it is shifted up an octave.
    int root = 0;
    ChordVoicing block{};
    int position = 0;
    bool octaveShift = false;
    // The scale manager's key and the note mask of its current scale.
    int key = 0;
    ScaleMask scaleMask{};
    // The tuning's open notes, and the capo the chord's frets count from.
    OpenNotes openNotes = kStandardOpenNotes;
    int capo = 0;
};

class AppState;

// The fill input of the program's current state: the fretboard mode, the
// current chord (its fingerings looked up from its root and type name) and
// the scale manager's key with the mask of its current scale.
FretFillInput currentFillInput(const AppState &state, const ScaleMask &scaleMask);
// The fingering of the current chord's current position.
ChordPosition currentFingering(const AppState &state);

// A label for each pitch class 0..11 (C = 0); an empty one draws the cell as
// the plain box.
using CellLabels = std::array<QString, 12>;

// The degree of every note from the chord's root, as the chord's formula
// (the catalogue's spelling, "1 , 3 , 5 , 7b") names its own tones ("b7",
// "9", "#5") and the scale names the others; in the scale modes from the
// scale manager's key, as scale degrees ("1", "b3", "5").
CellLabels degreeLabels(const FretFillInput &input, std::string_view chordFormula);
// The same for the program's state: the current chord's formula; no labels
// at all while the degrees are off.
CellLabels currentCellLabels(const AppState &state, const FretFillInput &input);

// Clears the note and root layers and lights them for the input's mode.
// The root layer is filled in every mode, whether root marks are shown or
// not, because freezing the board copies it.
void fillFretboard(const FretFillInput &input, FretboardLayer &notes, FretboardLayer &roots);

inline bool cellOn(const FretboardLayer &layer, BoardCell c) {
    return layer[c.string][c.fret] != 0;
}

// The board's layers and its free configuration. The note and root layers
// follow the chord panel or the scale manager at every paint; the checked
// and marked layers, title and comments are the free configuration, shown
// while free configuration mode is on.
class FretboardModel {
public:
    FretboardLayer notes{};
    FretboardLayer roots{};
    FretboardConfiguration config;

    bool freeMode() const { return m_freeMode; }

    // Refills the note and root layers; a paint in the normal state calls it.
    void fill(const FretFillInput &input) { fillFretboard(input, notes, roots); }

    // Toggles free configuration mode. Entering freezes what the board shows
    // for current (the lit cells become the checked cells and the root cells
    // the marked ones, replacing whatever the configuration held); leaving
    // keeps the configuration but it is shown no more.
    void toggleLock(const FretFillInput &current);

    // Clears both configuration layers, the title and the comments.
    void newConfiguration();
    // Rotate the configuration's cells one fret toward the nut or away from
    // it, string by string; the cell pushed off one end comes in at the
    // other.
    void moveLeft();
    void moveRight();
    void removeAllMarks();
    // The number of checked cells of the configuration.
    int checkedCellCount() const;

    // The panel point of the last right-click or double-click on the panel,
    // which Check and Mark act on.
    QPoint lastPointer() const { return m_lastPointer; }
    void setLastPointer(QPoint panelPoint) { m_lastPointer = panelPoint; }
    // The cell under the last pointer position, in free configuration mode.
    std::optional<BoardCell> pointerCell() const;
    bool pointerChecked() const;
    bool pointerMarked() const;
    // Toggle the cell under the last pointer position: off becomes 1, any
    // other value 0. Nothing happens when Check and Mark are disabled.
    void toggleCheckAtPointer();
    void toggleMarkAtPointer();

    // Whether a click on cell c sounds: always unless only checked notes may
    // play, then only lit cells (normal state) or checked cells (free
    // configuration mode).
    bool cellPlays(BoardCell c, bool playOnlyCheckedNotes) const;

private:
    bool m_freeMode = false;
    QPoint m_lastPointer{0, 0};
};

// The context menu position that Shift+F10 uses: off the board, so Check
// and Mark are disabled there.
constexpr QPoint kKeyboardMenuPoint{5, 5};

// The rule of a fretboard command (mouse tracing, lock, the configuration
// commands, Check, Mark, naming the checked shape, redraw, settings) for a
// board that is visible or not; nullopt for an id that is not a fretboard
// command.
std::optional<CommandState> fretboardCommandState(int commandId, const FretboardModel &model,
                                                  bool mouseTracing, bool fretboardVisible);
