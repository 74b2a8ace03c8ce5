// The undo history of one sequence. Every change to a document is recorded
// as a command that knows how to take itself back and do itself again; the
// commands are made after the change was carried out by the editing
// functions, so the first redo that QUndoStack::push asks for does nothing.
// The document counts as modified exactly while the history stands away from
// the point where it was last opened or saved. No widgets.
#pragma once

#include <QObject>
#include <QString>
#include <QUndoCommand>
#include <QUndoStack>

#include <memory>
#include <vector>

#include "data/chord.h"
#include "data/sequence_settings.h"
#include "data/strum_pattern.h"

class CQuorDoc;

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
};
SequenceProperties propertiesOf(const CQuorDoc &doc);

class SequenceUndo : public QObject {
    Q_OBJECT
public:
    explicit SequenceUndo(CQuorDoc &doc, QObject *parent = nullptr);

    QUndoStack &stack() { return m_stack; }
    const QUndoStack &stack() const { return m_stack; }

    // Each records a change that has just been made; selectedBefore is the
    // selected index before it, the selected index now is the one after.
    // A chord was inserted at index.
    void inserted(const QString &name, int index, int selectedBefore);
    // The chord that stood at index was taken out; removed is the record (or
    // a copy of it) that undo puts back.
    void removed(const QString &name, int index, std::unique_ptr<CChord> removed, int selectedBefore);
    // The chord at index replaced previous.
    void replaced(int index, std::unique_ptr<CChord> previous, int selectedBefore);
    // The chord at from now stands at to.
    void moved(int from, int to, int selectedBefore);
    void inverted(int selectedBefore);
    // Every chord was removed; they are the records that were there.
    void removedAll(std::vector<std::unique_ptr<CChord>> chords, int selectedBefore);
    // Chords throughout the list changed; before is the whole list as it was.
    void chordsChanged(const QString &name, std::vector<std::unique_ptr<CChord>> before, int selectedBefore);
    // Chord index's pattern was before.
    void patternChanged(int index, const StrumPattern &before);
    // The texts and settings were before.
    void propertiesChanged(const SequenceProperties &before);

    // Undo and redo, refused while the sequence plays.
    bool canUndo() const;
    bool canRedo() const;
    void undo();
    void redo();

    // The document was opened or saved: this is the state without changes.
    void markSaved();
    // The modified mark follows the history again (after a change that was
    // put back by hand, such as a chord dragged back to its place).
    void refreshModified();

signals:
    // The document changed by an undo or a redo, or a change was recorded.
    void changed();

private:
    void push(QUndoCommand *command);

    CQuorDoc &m_doc;
    QUndoStack m_stack;
};
