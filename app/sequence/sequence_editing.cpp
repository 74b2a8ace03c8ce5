#include "sequence/sequence_editing.h"

#include <algorithm>

#include "core/messages.h"
#include "data/quor_doc.h"
#include "settings/app_state.h"
#include "settings/current_chord_store.h"

namespace {

using ChordList = std::vector<std::unique_ptr<CChord>>;

int insertAt(CQuorDoc &doc, int index, std::unique_ptr<CChord> chord) {
    const int at = std::clamp(index, 0, chordCount(doc));
    doc.chords.insert(doc.chords.begin() + at, std::move(chord));
    doc.setModified();
    return at;
}

// Where a chord goes before the selection: at the selected chord, first
// when nothing is selected. The inserted chord becomes the selected one.
int insertBefore(CQuorDoc &doc, std::unique_ptr<CChord> chord) {
    const int selected = doc.selected;
    const int at = selected != -1 && !doc.chords.empty() && selected < chordCount(doc) ? selected : 0;
    doc.selected = insertAt(doc, at, std::move(chord));
    return doc.selected;
}

int insertAfter(CQuorDoc &doc, std::unique_ptr<CChord> chord) {
    const int selected = doc.selected;
    int at = 0;
    if (selected != -1 && !doc.chords.empty())
        at = std::min(selected + 1, chordCount(doc));
    doc.selected = insertAt(doc, at, std::move(chord));
    return doc.selected;
}

std::unique_ptr<CChord> copyOf(const CChord &chord) {
    auto copy = std::make_unique<CChord>();
    copy->copyFrom(chord);
    return copy;
}

} // namespace

int chordCount(const CQuorDoc &doc) {
    return static_cast<int>(doc.chords.size());
}

bool hasSelectedChord(const CQuorDoc &doc) {
    const int selected = doc.selected;
    return selected >= 0 && selected < chordCount(doc);
}

bool selectChord(CQuorDoc &doc, int index, SelectionChange &change) {
    if (index < 0 || index >= chordCount(doc) || index == doc.selected)
        return false;
    change.unselected = chordCount(doc) > 1 && hasSelectedChord(doc) ? int(doc.selected) : -1;
    change.selected = index;
    doc.selected = index;
    return true;
}

std::unique_ptr<CChord> takeChordForDrag(CQuorDoc &doc, int index) {
    if (index < 0 || index >= chordCount(doc))
        return nullptr;
    std::unique_ptr<CChord> chord = std::move(doc.chords[static_cast<std::size_t>(index)]);
    doc.chords.erase(doc.chords.begin() + index);
    doc.setModified();
    if (doc.chords.empty())
        doc.selected = -1;
    else if (doc.selected >= chordCount(doc))
        doc.selected = doc.selected - 1;
    return chord;
}

int dropChord(CQuorDoc &doc, std::unique_ptr<CChord> chord, int x, const SequenceLayout &layout) {
    const int selected = doc.selected;
    if (selected >= 0 && !doc.chords.empty()) {
        const int centre =
            kThumbnailPitch * (selected % layout.columns()) + layout.margin() + kThumbnailWidth / 2;
        if (x < centre)
            doc.selected = insertAt(doc, selected, std::move(chord));
        else
            doc.selected = insertAt(doc, selected + 1, std::move(chord));
    } else {
        doc.selected = insertAt(doc, 0, std::move(chord));
    }
    return doc.selected;
}

bool isAfterLastChord(QPoint documentPoint, int chordCount, const SequenceLayout &layout) {
    if (chordCount <= 0)
        return false;
    const Bounds last = layout.chordBox(chordCount - 1);
    // A row's band reaches from its box top down to the next row's.
    const int bandTop = last.top;
    const int bandBottom = last.top + kThumbnailPitch;
    if (documentPoint.y() >= bandBottom)
        return true;
    return documentPoint.y() >= bandTop && documentPoint.x() >= last.right;
}

int dropChordAtPoint(CQuorDoc &doc, std::unique_ptr<CChord> chord, QPoint documentPoint,
                     const SequenceLayout &layout) {
    if (!isAfterLastChord(documentPoint, chordCount(doc), layout))
        return dropChord(doc, std::move(chord), documentPoint.x(), layout);
    doc.selected = insertAt(doc, chordCount(doc), std::move(chord));
    return doc.selected;
}

int insertAtBeginning(CQuorDoc &doc, std::unique_ptr<CChord> chord) {
    doc.selected = insertAt(doc, 0, std::move(chord));
    return 0;
}

int insertAfterSelection(CQuorDoc &doc, std::unique_ptr<CChord> chord) {
    return insertAfter(doc, std::move(chord));
}

int insertBeforeSelection(CQuorDoc &doc, std::unique_ptr<CChord> chord) {
    return insertBefore(doc, std::move(chord));
}

bool replaceSelection(CQuorDoc &doc, std::unique_ptr<CChord> chord) {
    if (!hasSelectedChord(doc) || chord == nullptr)
        return false;
    doc.chords[static_cast<std::size_t>(doc.selected.load())] = std::move(chord);
    doc.setModified();
    return true;
}

bool cutSelection(CQuorDoc &doc, SharedUiState &ui) {
    if (!hasSelectedChord(doc))
        return false;
    const int selected = doc.selected;
    ui.clipboardChord = std::move(doc.chords[static_cast<std::size_t>(selected)]);
    doc.chords.erase(doc.chords.begin() + selected);
    doc.selected = selected - 1;
    ui.clipboardHoldsChord = 1;
    doc.setModified();
    return true;
}

bool copySelection(const CQuorDoc &doc, SharedUiState &ui) {
    if (!hasSelectedChord(doc))
        return false;
    ui.clipboardChord = copyOf(*doc.chords[static_cast<std::size_t>(doc.selected.load())]);
    ui.clipboardHoldsChord = 1;
    return true;
}

bool pasteBeforeSelection(CQuorDoc &doc, const SharedUiState &ui) {
    if (ui.clipboardHoldsChord == 0 || ui.clipboardChord == nullptr)
        return false;
    insertBefore(doc, copyOf(*ui.clipboardChord));
    return true;
}

bool pasteAfterSelection(CQuorDoc &doc, const SharedUiState &ui) {
    if (ui.clipboardHoldsChord == 0 || ui.clipboardChord == nullptr)
        return false;
    insertAfter(doc, copyOf(*ui.clipboardChord));
    return true;
}

bool removeAllChords(CQuorDoc &doc, SharedUiState &ui, std::vector<std::unique_ptr<CChord>> *removed) {
    if (doc.playing != 0) {
        showMessage(kStopPlayingMessage, kStopPlayingCaption, MessageIcon::Warning);
        return false;
    }
    if (showMessage(kConfirmRemoveMessage, kConfirmRemoveCaption, MessageIcon::Question,
                    MessageButtons::OkCancel) != MessageAnswer::Ok)
        return false;
    if (doc.chords.empty())
        return false;
    if (removed != nullptr) {
        removed->clear();
        for (auto &chord : doc.chords)
            removed->push_back(std::move(chord));
    }
    doc.RemoveAllChords();
    ui.activeSequenceHasChords = 0;
    doc.setModified();
    return true;
}

bool invertSequence(CQuorDoc &doc) {
    if (doc.chords.empty()) {
        showMessage(kNothingToInvertMessage, kNothingToInvertCaption, MessageIcon::Error);
        return false;
    }
    std::reverse(doc.chords.begin(), doc.chords.end());
    if (doc.chords.size() > 1)
        doc.setModified();
    return true;
}

bool modifySelectedPattern(CQuorDoc &doc, const PatternEditor &editor) {
    if (!hasSelectedChord(doc) || !editor)
        return false;
    CChord &chord = *doc.chords[static_cast<std::size_t>(doc.selected.load())];
    StrumPattern pattern{chord.patternLength, chord.pattern};
    editor(pattern);
    const bool changed = pattern.length != chord.patternLength || pattern.cells != chord.pattern;
    chord.patternLength = std::clamp(pattern.length, kMinPatternLength, kMaxPatternLength);
    chord.pattern = pattern.cells;
    if (changed)
        doc.setModified();
    return changed;
}

bool sendChordToPanel(const CQuorDoc &doc, int index, AppState &state) {
    if (index < 0 || index >= chordCount(doc))
        return false;
    const CChord &chord = *doc.chords[static_cast<std::size_t>(index)];
    state.chord().setChordByNames(chord.rootName, chord.typeName, chord.position);
    state.chord().setOctaveShift(chord.octaveShift != 0);
    return true;
}
