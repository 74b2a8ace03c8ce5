#include "sequence/sequence_undo.h"

#include <algorithm>
#include <utility>

#include "data/quor_doc.h"

namespace {

using ChordRecord = std::unique_ptr<CChord>;

ChordRecord takeAt(CQuorDoc &doc, int index) {
    ChordRecord chord = std::move(doc.chords[static_cast<std::size_t>(index)]);
    doc.chords.erase(doc.chords.begin() + index);
    return chord;
}

void putAt(CQuorDoc &doc, int index, ChordRecord chord) {
    doc.chords.insert(doc.chords.begin() + index, std::move(chord));
}

void swapProperties(CQuorDoc &doc, SequenceProperties &other) {
    SequenceProperties current = propertiesOf(doc);
    doc.title = other.title;
    doc.subtitle = other.subtitle;
    doc.author = other.author;
    doc.comments = other.comments;
    doc.settings = other.settings;
    other = std::move(current);
}

// One recorded change: undo and redo put the selected index back as it was
// before and after it.
class SequenceCommand : public QUndoCommand {
public:
    SequenceCommand(CQuorDoc &doc, const QString &name, int selectedBefore)
        : QUndoCommand(name), m_doc(doc), m_selectedBefore(selectedBefore), m_selectedAfter(doc.selected) {}

    void undo() override {
        revert();
        m_doc.selected = m_selectedBefore;
    }
    void redo() override {
        // The change itself was made before it was recorded.
        if (m_done) {
            m_done = false;
            return;
        }
        apply();
        m_doc.selected = m_selectedAfter;
    }

protected:
    virtual void apply() = 0;
    virtual void revert() = 0;
    CQuorDoc &m_doc;

private:
    int m_selectedBefore;
    int m_selectedAfter;
    bool m_done = true;
};

class InsertedCommand : public SequenceCommand {
public:
    InsertedCommand(CQuorDoc &doc, const QString &name, int index, int selectedBefore)
        : SequenceCommand(doc, name, selectedBefore), m_index(index) {}

protected:
    void apply() override { putAt(m_doc, m_index, std::move(m_held)); }
    void revert() override { m_held = takeAt(m_doc, m_index); }

private:
    int m_index;
    ChordRecord m_held;
};

class RemovedCommand : public SequenceCommand {
public:
    RemovedCommand(CQuorDoc &doc, const QString &name, int index, ChordRecord removed, int selectedBefore)
        : SequenceCommand(doc, name, selectedBefore), m_index(index), m_held(std::move(removed)) {}

protected:
    void apply() override { m_held = takeAt(m_doc, m_index); }
    void revert() override { putAt(m_doc, m_index, std::move(m_held)); }

private:
    int m_index;
    ChordRecord m_held;
};

class ReplacedCommand : public SequenceCommand {
public:
    ReplacedCommand(CQuorDoc &doc, int index, ChordRecord previous, int selectedBefore)
        : SequenceCommand(doc, undo_names::kReplace, selectedBefore), m_index(index),
          m_held(std::move(previous)) {}

protected:
    void apply() override { std::swap(m_doc.chords[static_cast<std::size_t>(m_index)], m_held); }
    void revert() override { apply(); }

private:
    int m_index;
    ChordRecord m_held;
};

class MovedCommand : public SequenceCommand {
public:
    MovedCommand(CQuorDoc &doc, int from, int to, int selectedBefore)
        : SequenceCommand(doc, undo_names::kMove, selectedBefore), m_from(from), m_to(to) {}

protected:
    void apply() override { putAt(m_doc, m_to, takeAt(m_doc, m_from)); }
    void revert() override { putAt(m_doc, m_from, takeAt(m_doc, m_to)); }

private:
    int m_from;
    int m_to;
};

class InvertedCommand : public SequenceCommand {
public:
    InvertedCommand(CQuorDoc &doc, int selectedBefore)
        : SequenceCommand(doc, undo_names::kInvert, selectedBefore) {}

protected:
    void apply() override { std::reverse(m_doc.chords.begin(), m_doc.chords.end()); }
    void revert() override { apply(); }
};

// The whole list of chords changed (remove all, transpose): the other list
// is held and swapped back in.
class ChordListCommand : public SequenceCommand {
public:
    ChordListCommand(CQuorDoc &doc, const QString &name, std::vector<ChordRecord> chords, int selectedBefore)
        : SequenceCommand(doc, name, selectedBefore), m_held(std::move(chords)) {}

protected:
    void apply() override { std::swap(m_doc.chords, m_held); }
    void revert() override { std::swap(m_doc.chords, m_held); }

private:
    std::vector<ChordRecord> m_held;
};

class PatternCommand : public SequenceCommand {
public:
    PatternCommand(CQuorDoc &doc, int index, const StrumPattern &before)
        : SequenceCommand(doc, undo_names::kPattern, doc.selected), m_index(index), m_other(before) {}

protected:
    void apply() override {
        CChord &chord = *m_doc.chords[static_cast<std::size_t>(m_index)];
        StrumPattern current{chord.patternLength, chord.pattern};
        chord.patternLength = m_other.length;
        chord.pattern = m_other.cells;
        m_other = current;
    }
    void revert() override { apply(); }

private:
    int m_index;
    StrumPattern m_other;
};

class PropertiesCommand : public SequenceCommand {
public:
    PropertiesCommand(CQuorDoc &doc, const SequenceProperties &before)
        : SequenceCommand(doc, undo_names::kProperties, doc.selected), m_other(before) {}

protected:
    void apply() override { swapProperties(m_doc, m_other); }
    void revert() override { apply(); }

private:
    SequenceProperties m_other;
};

} // namespace

SequenceProperties propertiesOf(const CQuorDoc &doc) {
    SequenceProperties properties{doc.title, doc.subtitle, doc.author, doc.comments, {}};
    properties.settings = doc.settings;
    return properties;
}

SequenceUndo::SequenceUndo(CQuorDoc &doc, QObject *parent) : QObject(parent), m_doc(doc) {
    connect(&m_stack, &QUndoStack::cleanChanged, this, [this] { refreshModified(); });
}

void SequenceUndo::push(QUndoCommand *command) {
    m_stack.push(command);
    refreshModified();
}

void SequenceUndo::refreshModified() {
    m_doc.setModified(!m_stack.isClean());
}

void SequenceUndo::inserted(const QString &name, int index, int selectedBefore) {
    push(new InsertedCommand(m_doc, name, index, selectedBefore));
}

void SequenceUndo::removed(const QString &name, int index, std::unique_ptr<CChord> removed,
                           int selectedBefore) {
    if (removed != nullptr)
        push(new RemovedCommand(m_doc, name, index, std::move(removed), selectedBefore));
}

void SequenceUndo::replaced(int index, std::unique_ptr<CChord> previous, int selectedBefore) {
    if (previous != nullptr)
        push(new ReplacedCommand(m_doc, index, std::move(previous), selectedBefore));
}

void SequenceUndo::moved(int from, int to, int selectedBefore) {
    push(new MovedCommand(m_doc, from, to, selectedBefore));
}

void SequenceUndo::inverted(int selectedBefore) {
    push(new InvertedCommand(m_doc, selectedBefore));
}

void SequenceUndo::removedAll(std::vector<std::unique_ptr<CChord>> chords, int selectedBefore) {
    push(new ChordListCommand(m_doc, undo_names::kRemoveAll, std::move(chords), selectedBefore));
}

void SequenceUndo::chordsChanged(const QString &name, std::vector<std::unique_ptr<CChord>> before,
                                 int selectedBefore) {
    push(new ChordListCommand(m_doc, name, std::move(before), selectedBefore));
}

void SequenceUndo::patternChanged(int index, const StrumPattern &before) {
    push(new PatternCommand(m_doc, index, before));
}

void SequenceUndo::propertiesChanged(const SequenceProperties &before) {
    push(new PropertiesCommand(m_doc, before));
}

bool SequenceUndo::canUndo() const {
    return m_doc.playing == 0 && m_stack.canUndo();
}

bool SequenceUndo::canRedo() const {
    return m_doc.playing == 0 && m_stack.canRedo();
}

void SequenceUndo::undo() {
    if (!canUndo())
        return;
    m_stack.undo();
    refreshModified();
    emit changed();
}

void SequenceUndo::redo() {
    if (!canRedo())
        return;
    m_stack.redo();
    refreshModified();
    emit changed();
}

void SequenceUndo::markSaved() {
    m_stack.setClean();
    refreshModified();
}
