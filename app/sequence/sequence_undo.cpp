/*
 * Records changes to a sequence as commands on a QUndoStack, so that they can be taken back and
 * made again. A SequenceUndo method builds a command and push() hands it to the stack, which runs
 * redo() at once; redo() and undo() call the subclass's edit() and reverse() and then set the
 * selection. Removed chords are held by their command and moved back by index, so steps must run
 * in stack order. A move between two sequences is a pair of commands joined by a MoveLink, and
 * undo() or redo() on one history steps the other through follow().
 */
#include "sequence/sequence_undo.h"

#include <QPointer>

#include <algorithm>
#include <utility>

#include "data/quor_doc.h"
#include "settings/app_state.h"

namespace {

// One change: redo() makes it with an editing function and undo() takes it
// back; both then set the selection as it was after and before the change.
class SequenceCommand : public QUndoCommand {
public:
    // The selection is noted here and not in redo(), so a command must be built before its change
    // is made.
    SequenceCommand(CQuorDoc &doc, const QString &name) : QUndoCommand(name), m_doc(doc), m_before(selectionOf(doc)) {}

    void redo() final {
        edit();
        // The first run keeps the selection the editing function left; later runs put that one
        // back, since another chord may have been selected in between.
        if (m_afterKnown)
            restoreSelection(m_doc, m_after);
        else
            m_after = selectionOf(m_doc);
        m_afterKnown = true;
    }
    void undo() final {
        reverse();
        restoreSelection(m_doc, m_before);
    }

    // The selection the first redo leaves, instead of the editing function's.
    void setSelectionAfter(const SequenceSelection &after) {
        m_after = after;
        m_afterKnown = true;
    }

protected:
    virtual void edit() = 0;
    virtual void reverse() = 0;
    CQuorDoc &m_doc;

private:
    SequenceSelection m_before;
    SequenceSelection m_after;
    bool m_afterKnown = false;
};

class InsertCommand : public SequenceCommand {
public:
    InsertCommand(CQuorDoc &doc, const QString &name, int index, ChordRecords chords)
        : SequenceCommand(doc, name), m_index(index), m_held(std::move(chords)) {}
    int index() const { return m_index; }

protected:
    void edit() override {
        // The count is taken before m_held is moved from, and m_index becomes the place the chords
        // really went to, so that reverse() takes out the same ones.
        m_count = static_cast<int>(m_held.size());
        m_index = insertChords(m_doc, m_index, std::move(m_held));
    }
    void reverse() override { m_held = takeChords(m_doc, {m_index, m_count}); }

private:
    int m_index;
    int m_count = 0;
    ChordRecords m_held;
};

class RemoveCommand : public SequenceCommand {
public:
    RemoveCommand(CQuorDoc &doc, const QString &name, ChordRange range)
        : SequenceCommand(doc, name), m_range(range) {}

protected:
    void edit() override { m_held = takeChords(m_doc, m_range); }
    void reverse() override { insertChords(m_doc, m_range.first, std::move(m_held)); }

private:
    ChordRange m_range;
    ChordRecords m_held;
};

class MoveCommand : public SequenceCommand {
public:
    MoveCommand(CQuorDoc &doc, ChordRange range, int index)
        : SequenceCommand(doc, undo_names::kMove), m_range(range), m_index(index) {}

protected:
    // The index counts in the list without the moved chords. Moving range {1, 2} of A B C D E to
    // index 3 first leaves A D E, then gives A D E B C; reverse() takes two chords at 3 and puts
    // them back at 1.
    void edit() override { m_index = insertChords(m_doc, m_index, takeChords(m_doc, m_range)); }
    void reverse() override {
        insertChords(m_doc, m_range.first, takeChords(m_doc, {m_index, m_range.count}));
    }

private:
    ChordRange m_range;
    int m_index;
};

class ReplaceCommand : public SequenceCommand {
public:
    ReplaceCommand(CQuorDoc &doc, int index, std::unique_ptr<CChord> chord)
        : SequenceCommand(doc, undo_names::kReplace), m_index(index), m_held(std::move(chord)) {}

protected:
    // Exchanges the held chord with the one at m_index; a second exchange restores the first
    // state, which is why reverse() is edit() again.
    void edit() override { m_held = replaceChord(m_doc, m_index, std::move(m_held)); }
    void reverse() override { edit(); }

private:
    int m_index;
    std::unique_ptr<CChord> m_held;
};

class InvertCommand : public SequenceCommand {
public:
    explicit InvertCommand(CQuorDoc &doc) : SequenceCommand(doc, undo_names::kInvert) {}

protected:
    void edit() override { invertSequence(m_doc); }
    void reverse() override { invertSequence(m_doc); }
};

class RemoveAllCommand : public SequenceCommand {
public:
    RemoveAllCommand(CQuorDoc &doc, SharedUiState &ui) : SequenceCommand(doc, undo_names::kRemoveAll), m_ui(ui) {}

protected:
    void edit() override { m_held = takeAllChords(m_doc, m_ui); }
    void reverse() override { m_doc.chords = std::move(m_held); }

private:
    // Held by reference for a later redo, so the shared state must outlive the history.
    SharedUiState &m_ui;
    ChordRecords m_held;
};

class TransposeCommand : public SequenceCommand {
public:
    TransposeCommand(CQuorDoc &doc, int semitones, bool selectedOnly, const voicing::Tuning &tuning, int capo)
        : SequenceCommand(doc, undo_names::kTranspose), m_semitones(semitones), m_selectedOnly(selectedOnly),
          m_tuning(tuning), m_capo(capo) {}
    const TransposeResult &result() const { return m_result; }

protected:
    void edit() override {
        // Undo puts this copy of the whole list back instead of transposing the other way. The
        // CChord objects are then different ones, so pointers to chords must not be kept across
        // it.
        m_before = copyChords(m_doc, {0, chordCount(m_doc)});
        m_result = transposeSequence(m_doc, m_semitones, m_selectedOnly, m_tuning, m_capo);
    }
    void reverse() override { m_doc.chords = std::move(m_before); }

private:
    int m_semitones;
    bool m_selectedOnly;
    // A copy of the tuning, so that a later redo transposes with the values the step was made
    // with.
    voicing::Tuning m_tuning;
    int m_capo;
    TransposeResult m_result;
    ChordRecords m_before;
};

class PatternCommand : public SequenceCommand {
public:
    PatternCommand(CQuorDoc &doc, int index, const StrumPattern &pattern)
        : SequenceCommand(doc, undo_names::kPattern), m_index(index), m_other(pattern) {}

protected:
    void edit() override { m_other = setChordPattern(m_doc, m_index, m_other); }
    void reverse() override { edit(); }

private:
    int m_index;
    StrumPattern m_other;
};

class PropertiesCommand : public SequenceCommand {
public:
    PropertiesCommand(CQuorDoc &doc, const SequenceProperties &properties)
        : SequenceCommand(doc, undo_names::kProperties), m_other(properties) {}

protected:
    void edit() override {
        // The current values are read before they are overwritten and then kept for the next
        // exchange; undo runs the same steps.
        SequenceProperties current = propertiesOf(m_doc);
        applyProperties(m_doc, m_other);
        m_other = std::move(current);
        m_doc.setModified();
    }
    void reverse() override { edit(); }

private:
    SequenceProperties m_other;
};

// The two halves of a move between sequences, one in each history. Each
// half changes its own document; the histories move together through the
// link while both sequences are open.
struct MoveLink {
    // Turns null when the history is destroyed; partnerOf() then gives no partner, and the
    // remaining half is undone and redone alone.
    QPointer<SequenceUndo> source;
    QPointer<SequenceUndo> target;
    const QUndoCommand *sourceHalf = nullptr;
    const QUndoCommand *targetHalf = nullptr;

    SequenceUndo *partnerOf(const SequenceUndo *history) const {
        return history == source.data() ? target.data() : source.data();
    }
    const QUndoCommand *halfIn(const SequenceUndo *history) const {
        return history == source.data() ? sourceHalf : targetHalf;
    }
};

// A half that goes (its history cleared, or its redo steps dropped by a
// new change) leaves the link, so the other half never takes a stranger
// for it.
class LinkedHalf {
public:
    LinkedHalf(std::shared_ptr<MoveLink> link, bool source) : m_link(std::move(link)), m_source(source) {}
    virtual ~LinkedHalf() { (m_source ? m_link->sourceHalf : m_link->targetHalf) = nullptr; }
    const MoveLink &link() const { return *m_link; }

private:
    std::shared_ptr<MoveLink> m_link;
    bool m_source;
};

class MoveOutCommand : public RemoveCommand, public LinkedHalf {
public:
    MoveOutCommand(CQuorDoc &doc, ChordRange range, std::shared_ptr<MoveLink> link)
        : RemoveCommand(doc, undo_names::kMove, range), LinkedHalf(std::move(link), true) {}
};

class MoveInCommand : public InsertCommand, public LinkedHalf {
public:
    MoveInCommand(CQuorDoc &doc, int index, ChordRecords chords, std::shared_ptr<MoveLink> link)
        : InsertCommand(doc, undo_names::kMove, index, std::move(chords)), LinkedHalf(std::move(link), false) {}
};

// LinkedHalf is not a QUndoCommand, so the cast goes sideways within the whole object; it gives
// null for other commands and for a null pointer.
const LinkedHalf *linkedHalf(const QUndoCommand *command) {
    return dynamic_cast<const LinkedHalf *>(command);
}

} // namespace

// Reads the same fields that applyProperties() writes. A new field has to be added to both, or
// PropertiesCommand would fail to carry it or would reset it to its default.
SequenceProperties propertiesOf(const CQuorDoc &doc) {
    SequenceProperties properties;
    properties.title = doc.title;
    properties.subtitle = doc.subtitle;
    properties.author = doc.author;
    properties.comments = doc.comments;
    properties.settings = doc.settings;
    properties.timeSignature = doc.extension.timeSignature;
    properties.tempo = doc.extension.tempo;
    properties.practice = doc.extension.practice;
    return properties;
}

void applyProperties(CQuorDoc &doc, const SequenceProperties &properties) {
    doc.title = properties.title;
    doc.subtitle = properties.subtitle;
    doc.author = properties.author;
    doc.comments = properties.comments;
    doc.settings = properties.settings;
    doc.extension.timeSignature = properties.timeSignature;
    doc.extension.tempo = properties.tempo;
    doc.extension.practice = properties.practice;
}

SequenceSelection selectionOf(const CQuorDoc &doc) {
    return SequenceSelection{doc.selected, doc.selectionAnchor, doc.selectionEnd};
}

void restoreSelection(CQuorDoc &doc, const SequenceSelection &selection) {
    doc.selected = selection.selected;
    doc.selectionAnchor = selection.anchor;
    doc.selectionEnd = selection.end;
}

SequenceUndo::SequenceUndo(CQuorDoc &doc, QObject *parent) : QObject(parent), m_doc(doc) {
    connect(&m_stack, &QUndoStack::cleanChanged, this, [this] { refreshModified(); });
}

void SequenceUndo::push(QUndoCommand *command) {
    // The stack takes ownership, drops the steps that could be redone and runs redo() right here.
    // The mark is set afterwards because a command may set it by itself, as PropertiesCommand
    // does, and changed() goes out last so that receivers see the final state.
    m_stack.push(command);
    refreshModified();
    emit changed();
}

void SequenceUndo::refreshModified() {
    m_doc.setModified(!m_stack.isClean());
}

int SequenceUndo::insertChords(const QString &name, int index, ChordRecords chords) {
    if (chords.empty())
        return -1;
    auto *command = new InsertCommand(m_doc, name, index, std::move(chords));
    push(command);
    // Read after the push, since edit() stores the index that insertChords settled on; the stack
    // keeps the command, as none of these merges with another.
    return command->index();
}

void SequenceUndo::removeChords(const QString &name, ChordRange range, int selectedAfter) {
    if (range.isEmpty())
        return;
    auto *command = new RemoveCommand(m_doc, name, range);
    command->setSelectionAfter(SequenceSelection{selectedAfter, -1, -1});
    push(command);
}

bool SequenceUndo::cut(SharedUiState &ui) {
    const ChordRange range = selectedRange(m_doc);
    if (!copySelection(m_doc, ui))
        return false;
    // For a range that starts at 0 the selection afterwards is 0 - 1 = -1, which is none.
    removeChords(undo_names::kDelete, range, range.first - 1);
    return true;
}

bool SequenceUndo::paste(const SharedUiState &ui, bool before) {
    ChordRecords copies = clipboardCopies(ui);
    if (copies.empty())
        return false;
    insertChords(undo_names::kPaste, before ? indexBeforeSelection(m_doc) : indexAfterSelection(m_doc),
                 std::move(copies));
    return true;
}

void SequenceUndo::moveChords(ChordRange range, int index) {
    if (!range.isEmpty())
        push(new MoveCommand(m_doc, range, index));
}

// The target gets copies while the source's command keeps the chords it took out, so each history
// can undo its half without needing the other's records. A move within one sequence does nothing
// here and belongs to moveChords().
void SequenceUndo::moveChordsTo(SequenceUndo &target, ChordRange range, int index) {
    if (range.isEmpty() || &target == this)
        return;
    auto link = std::make_shared<MoveLink>();
    link->source = this;
    link->target = &target;
    ChordRecords copies = copyChords(m_doc, range);
    auto *out = new MoveOutCommand(m_doc, range, link);
    // The source selects the chord that took the place of the moved ones.
    const int left = chordCount(m_doc) - range.count;
    // When the last two of 5 chords go (first is 3), 3 are left and min(3, 2) = 2 selects the new
    // last one; when all go, it is -1.
    out->setSelectionAfter(SequenceSelection{left == 0 ? -1 : std::min(range.first, left - 1), -1, -1});
    auto *in = new MoveInCommand(target.m_doc, index, std::move(copies), link);
    // Both halves are in the link before the first push, as a receiver of changed() may ask
    // canUndo(), which compares them. Until target.push() has run, the answer for the source is
    // no.
    link->sourceHalf = out;
    link->targetHalf = in;
    push(out);
    target.push(in);
}

void SequenceUndo::replaceChord(int index, std::unique_ptr<CChord> chord) {
    if (chord != nullptr && index >= 0 && index < chordCount(m_doc))
        push(new ReplaceCommand(m_doc, index, std::move(chord)));
}

void SequenceUndo::invert() {
    push(new InvertCommand(m_doc));
}

void SequenceUndo::removeAll(SharedUiState &ui) {
    push(new RemoveAllCommand(m_doc, ui));
}

TransposeResult SequenceUndo::transpose(int semitones, bool selectedOnly, const voicing::Tuning &tuning, int capo) {
    auto command = std::make_unique<TransposeCommand>(m_doc, semitones, selectedOnly, tuning, capo);
    // Tried first: a transpose that moved nothing leaves no step (and keeps
    // the steps that redo would bring back).
    command->redo();
    // Copied out before the push, since the command then belongs to the stack. The trial has
    // already fixed the selection after the change, so the redo() of the push makes the change
    // again and restores that selection.
    const TransposeResult result = command->result();
    command->undo();
    if (result.transposed > 0)
        push(command.release());
    else
        refreshModified();
    return result;
}

void SequenceUndo::setPattern(int index, const StrumPattern &pattern) {
    if (index < 0 || index >= chordCount(m_doc))
        return;
    const StrumPattern current = patternOf(*m_doc.chords[static_cast<std::size_t>(index)]);
    if (current.length != pattern.length || current.cells != pattern.cells)
        push(new PatternCommand(m_doc, index, pattern));
}

void SequenceUndo::setProperties(const SequenceProperties &properties) {
    push(new PropertiesCommand(m_doc, properties));
}

bool SequenceUndo::canUndo() const {
    if (m_doc.playing != 0 || !m_stack.canUndo())
        return false;
    // The stack's index counts the steps done: with index 3, the next one to undo is command 2 and
    // the next one to redo is command 3.
    const LinkedHalf *half = linkedHalf(m_stack.command(m_stack.index() - 1));
    SequenceUndo *partner = half != nullptr ? half->link().partnerOf(this) : nullptr;
    if (partner == nullptr)
        return true;
    const QUndoStack &other = partner->m_stack;
    const QUndoCommand *partnerHalf = half->link().halfIn(partner);
    // The other half has to be the latest done step of its own history. A half that was dropped is
    // null in the link, which blocks this step while the other history exists.
    return partner->m_doc.playing == 0 && partnerHalf != nullptr && other.index() > 0 &&
           other.command(other.index() - 1) == partnerHalf;
}

bool SequenceUndo::canRedo() const {
    if (m_doc.playing != 0 || !m_stack.canRedo())
        return false;
    const LinkedHalf *half = linkedHalf(m_stack.command(m_stack.index()));
    SequenceUndo *partner = half != nullptr ? half->link().partnerOf(this) : nullptr;
    if (partner == nullptr)
        return true;
    const QUndoStack &other = partner->m_stack;
    const QUndoCommand *partnerHalf = half->link().halfIn(partner);
    // No range check is needed: command() gives null past the end, and partnerHalf is not null at
    // this point.
    return partner->m_doc.playing == 0 && partnerHalf != nullptr && other.command(other.index()) == partnerHalf;
}

void SequenceUndo::undo() {
    if (!canUndo())
        return;
    // Found before the stack moves, because afterwards the index points at another step. The
    // QPointer covers a receiver of changed() that destroys the partner.
    const LinkedHalf *half = linkedHalf(m_stack.command(m_stack.index() - 1));
    QPointer<SequenceUndo> partner = half != nullptr ? half->link().partnerOf(this) : nullptr;
    m_stack.undo();
    refreshModified();
    emit changed();
    if (partner != nullptr)
        partner->follow(true);
}

void SequenceUndo::redo() {
    if (!canRedo())
        return;
    const LinkedHalf *half = linkedHalf(m_stack.command(m_stack.index()));
    QPointer<SequenceUndo> partner = half != nullptr ? half->link().partnerOf(this) : nullptr;
    m_stack.redo();
    refreshModified();
    emit changed();
    if (partner != nullptr)
        partner->follow(false);
}

// Steps the stack directly, without canUndo() or canRedo(): the first history has already moved
// past its half, so they would refuse.
void SequenceUndo::follow(bool undo) {
    if (undo)
        m_stack.undo();
    else
        m_stack.redo();
    refreshModified();
    emit changed();
}

void SequenceUndo::markSaved() {
    // Marks the current index as clean, so undoing past it makes the document modified and redoing
    // back to it makes it unmodified again.
    m_stack.setClean();
    refreshModified();
}
