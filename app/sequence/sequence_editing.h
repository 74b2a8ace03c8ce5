// Editing a sequence: selecting chords (one, or a range), dragging and
// dropping them, inserting the chord panel's current chord, replacing, the
// clipboard shared by every sequence (cut, copy, paste), removing all
// chords, inverting the order, editing one chord's strum pattern and
// sending a chord to the chord panel. Every operation that changes the
// sequence marks the document modified. These are the bodies of the undo
// commands (sequence_undo.h), which the view carries out. No widgets.
#pragma once

#include <QString>

#include <memory>
#include <vector>

#include "data/strum_pattern.h"
#include "sequence/sequence_layout.h"

class AppState;
class CChord;
class CQuorDoc;
struct SharedUiState;

// Messages of the operations that refuse or ask.
inline const QString kStopPlayingMessage = QStringLiteral("You must stop playing before removing chords!");
inline const QString kStopPlayingCaption = QStringLiteral("Invalid request : Remove all chords");
inline const QString kConfirmRemoveMessage =
    QStringLiteral("Please confirm that you want to delete\n all chords in this sequence.");
inline const QString kConfirmRemoveCaption = QStringLiteral("Remove all chords...");
inline const QString kNothingToInvertMessage = QStringLiteral("There is nothing to invert!");
inline const QString kNothingToInvertCaption = QStringLiteral("Quor Error");

using ChordRecords = std::vector<std::unique_ptr<CChord>>;

int chordCount(const CQuorDoc &doc);
// Whether the selected index names a chord.
bool hasSelectedChord(const CQuorDoc &doc);

// A run of neighbouring chords.
struct ChordRange {
    int first = 0;
    int count = 0;
    bool isEmpty() const { return count <= 0; }
    int end() const { return first + count; }
    bool contains(int index) const { return index >= first && index < end(); }
    friend bool operator==(const ChordRange &, const ChordRange &) = default;
};
// The chords the editing commands act on: the range from the anchor to the
// selected chord while one holds, else the selected chord, else none.
ChordRange selectedRange(const CQuorDoc &doc);
// Selects the chords from the anchor (the selected chord when no range
// holds) to index; index becomes the selected chord. False when index names
// no chord.
bool extendSelection(CQuorDoc &doc, int index);
// Selects range, its last chord the selected one (one chord: no range).
void selectRange(CQuorDoc &doc, ChordRange range);

// Copies of the chords of range.
ChordRecords copyChords(const CQuorDoc &doc, ChordRange range);
// Inserts chords at index (brought into 0..count); they become the
// selection. Returns where the first went.
int insertChords(CQuorDoc &doc, int index, ChordRecords chords);
// Takes the chords of range out (the part inside the list); the selected
// index is left for the caller to set.
ChordRecords takeChords(CQuorDoc &doc, ChordRange range);
// Where a chord goes before and after the selection: at the first selected
// chord, after the last; first when nothing is selected.
int indexBeforeSelection(const CQuorDoc &doc);
int indexAfterSelection(const CQuorDoc &doc);

// A selection that moved: the chord to repaint unselected (-1 for none) and
// the chord to repaint selected.
struct SelectionChange {
    int unselected = -1;
    int selected = -1;
};

// Selects chord index alone when it is not the selected one. The previously
// selected chord needs repainting only when it names a chord and the
// sequence has more than one. Returns false when nothing changed.
bool selectChord(CQuorDoc &doc, int index, SelectionChange &change);

// Starts a drag of the chords of range: takes them out of the list. The
// selection then names the chord that took the place of the first (one
// less past the end, -1 when the list is empty).
ChordRecords takeChordsForDrag(CQuorDoc &doc, ChordRange range);

// Where a chord dropped at the horizontal document position x goes: with a
// selected chord before it when x lies left of the centre of the selected
// chord's column, else after it; without one first.
int dropIndex(const CQuorDoc &doc, int x, const SequenceLayout &layout);

// Whether the document point lies on the empty space after the last chord:
// right of it in its row, or below its row.
bool isAfterLastChord(QPoint documentPoint, int chordCount, const SequenceLayout &layout);
// Where a chord dropped at the document point goes: after the last chord
// at the end, elsewhere as dropIndex says.
int dropIndexAtPoint(const CQuorDoc &doc, QPoint documentPoint, const SequenceLayout &layout);

// Chord takes index's place; returns the chord that stood there.
std::unique_ptr<CChord> replaceChord(CQuorDoc &doc, int index, std::unique_ptr<CChord> chord);

// Copies of the selected chords into the clipboard.
bool copySelection(const CQuorDoc &doc, SharedUiState &ui);
// Chords into the clipboard, replacing what it held.
void fillClipboard(SharedUiState &ui, ChordRecords chords);
// New copies of the clipboard's chords, none when it holds none.
ChordRecords clipboardCopies(const SharedUiState &ui);

// Remove all: refuses while the sequence plays, else asks to confirm.
// Returns whether to go ahead (there are chords and the user said OK).
bool confirmRemoveAll(const CQuorDoc &doc);
// Every chord out of the list, the flag cleared; the selected index stays.
ChordRecords takeAllChords(CQuorDoc &doc, SharedUiState &ui);

// Reverses the order of the chords; the selected index stays. An empty
// sequence gets a message instead.
bool invertSequence(CQuorDoc &doc);

// Chord index's pattern becomes pattern (its length brought into range);
// returns the pattern it had.
StrumPattern setChordPattern(CQuorDoc &doc, int index, const StrumPattern &pattern);
StrumPattern patternOf(const CChord &chord);

// The chord panel takes chord index's root name, type name, position and
// octave shift into the current chord; the caller then posts ID_REFRESH_CHORD_PANEL.
// Returns false when index names no chord.
bool sendChordToPanel(const CQuorDoc &doc, int index, AppState &state);
