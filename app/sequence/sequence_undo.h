// The undo history of one sequence. Every change to a document is a
// command: its redo() makes the change (the first time too, when it is
// pushed) with the editing functions of sequence_editing.h, and its undo()
// takes it back. The document counts as modified exactly while the history
// stands away from the point where it was last opened or saved. No widgets.
#pragma once

#include <QObject>
#include <QString>
#include <QUndoCommand>
#include <QUndoStack>

#include <memory>
#include <optional>
#include <vector>

#include "data/chord.h"
#include "data/sequence_settings.h"
#include "data/sequence_timing.h"
#include "data/strum_pattern.h"
#include "sequence/sequence_editing.h"
#include "sequence/transpose.h"

class CQuorDoc;
struct SharedUiState;

// The names the menu shows after "Undo " and "Redo ".
namespace undo_names {
inline const QString kInsert = QStringLiteral("Insert chord");
inline const QString kPaste = QStringLiteral("Paste chord");
inline const QString kDrop = QStringLiteral("Drop chord");
inline const QString kMove = QStringLiteral("Move chord");
inline const QString kDelete = QStringLiteral("Delete chord");
inline const QString kReplace = QStringLiteral("Replace chord");
inline const QString kInvert = QStringLiteral("Invert sequence");
inline const QString kRemoveAll = QStringLiteral("Remove all chords");
inline const QString kPattern = QStringLiteral("Modify pattern");
inline const QString kProperties = QStringLiteral("Change properties");
inline const QString kTranspose = QStringLiteral("Transpose");
} // namespace undo_names

// A sequence's four texts and settings, as the properties sheet changes them.
struct SequenceProperties {
    QString title;
    QString subtitle;
    QString author;
    QString comments;
    SequenceSettings settings;
    // The metre, tempo and practice of the extension block.
    std::optional<TimeSignature> timeSignature;
    std::optional<int> tempo;
    std::optional<PracticeSettings> practice;
};
SequenceProperties propertiesOf(const CQuorDoc &doc);
void applyProperties(CQuorDoc &doc, const SequenceProperties &properties);

// The selected chord and the range, as undo and redo put them back.
struct SequenceSelection {
    int selected = -1;
    int anchor = -1;
    int end = -1;
};
SequenceSelection selectionOf(const CQuorDoc &doc);
void restoreSelection(CQuorDoc &doc, const SequenceSelection &selection);

class SequenceUndo : public QObject {
    Q_OBJECT
public:
    explicit SequenceUndo(CQuorDoc &doc, QObject *parent = nullptr);

    QUndoStack &stack() { return m_stack; }
    const QUndoStack &stack() const { return m_stack; }

    // Each makes a change and records it. Undo puts the chords and the
    // selection back as they were before it, redo as they were after it.
    // Chords go in at index (brought into range) and become the selection;
    // returns where the first went.
    int insertChords(const QString &name, int index, ChordRecords chords);
    // The chords of range go; selectedAfter is then the selected chord.
    void removeChords(const QString &name, ChordRange range, int selectedAfter);
    // Cut ("Delete chord"): copies of the selected chords go into the
    // clipboard (undo leaves it as it is), the chords out of the sequence,
    // the selection to the chord before them (none before the first).
    // False when nothing is selected.
    bool cut(SharedUiState &ui);
    // New copies of the clipboard's chords before or after the selected
    // chords (first when nothing is selected), then selected ("Paste
    // chord"). False when the clipboard is empty.
    bool paste(const SharedUiState &ui, bool before);
    // The chords of range go to index of the list without them ("Move chord").
    void moveChords(ChordRange range, int index);
    // The chords of range go to index of target's list, one step in both
    // histories ("Move chord"): undoing or redoing it in either sequence
    // does it in both, as long as it is the latest step of each.
    void moveChordsTo(SequenceUndo &target, ChordRange range, int index);
    void replaceChord(int index, std::unique_ptr<CChord> chord);
    void invert();
    void removeAll(SharedUiState &ui);
    // Transposes as transposeSequence does; a transpose that moved no chord
    // is not recorded.
    TransposeResult transpose(int semitones, bool selectedOnly, const voicing::Tuning &tuning, int capo);
    void setPattern(int index, const StrumPattern &pattern);
    void setProperties(const SequenceProperties &properties);

    // Undo and redo, refused while the sequence plays, and for a move
    // between sequences while it is not the latest step of the other one.
    bool canUndo() const;
    bool canRedo() const;
    void undo();
    void redo();

    // The document was opened or saved: this is the state without changes.
    void markSaved();
    // The modified mark follows the history again (after a change that was
    // put back by hand, such as a chord dragged back to its place).
    void refreshModified();

    CQuorDoc &document() const { return m_doc; }

signals:
    // The document changed by an undo or a redo, or a change was made.
    void changed();

private:
    void push(QUndoCommand *command);
    // The other history moves along with a step of a move between sequences.
    void follow(bool undo);

    CQuorDoc &m_doc;
    QUndoStack m_stack;
};
