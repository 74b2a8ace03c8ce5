/*
 * Edits the chord list and selection of a document, with no widgets involved. The selection lives
 * in three document fields, and selectedRange is the one place that turns them into a range, so
 * the commands here read it from there. Chords change hands as owned pointers: taking and
 * replacing give the old chords to the caller, while copying and the clipboard go through deep
 * copies, so no chord belongs to two lists. Taking chords out does not repair the selected index;
 * the caller does that afterwards, as takeChordsForDrag shows.
 */
#include "sequence/sequence_editing.h"

#include <algorithm>

#include "core/messages.h"
#include "data/quor_doc.h"
#include "settings/app_state.h"
#include "settings/current_chord_store.h"

namespace {

std::unique_ptr<CChord> copyOf(const CChord &chord) {
    auto copy = std::make_unique<CChord>();
    copy->copyFrom(chord);
    return copy;
}

// With anchor and end at -1, selectedRange can no longer find a range and falls back to the single
// chord at index. An index of -1 selects nothing.
void selectOnly(CQuorDoc &doc, int index) {
    doc.selected = index;
    doc.selectionAnchor = -1;
    doc.selectionEnd = -1;
}

} // namespace

int chordCount(const CQuorDoc &doc) {
    return static_cast<int>(doc.chords.size());
}

bool hasSelectedChord(const CQuorDoc &doc) {
    const int selected = doc.selected;
    return selected >= 0 && selected < chordCount(doc);
}

ChordRange selectedRange(const CQuorDoc &doc) {
    if (!hasSelectedChord(doc))
        return {};
    const int selected = doc.selected;
    const int anchor = doc.selectionAnchor;
    // A range holds only while selectionEnd still equals selected. Code that moves selected alone
    // therefore drops the range without touching the other two fields.
    if (doc.selectionEnd != selected || anchor < 0 || anchor >= chordCount(doc))
        return {selected, 1};
    // The anchor may lie on either side: anchor 5 with selected 2 gives first 2 and count 4.
    const int first = std::min(anchor, selected);
    return {first, std::max(anchor, selected) - first + 1};
}

bool extendSelection(CQuorDoc &doc, int index) {
    if (index < 0 || index >= chordCount(doc))
        return false;
    const ChordRange range = selectedRange(doc);
    int anchor = index;
    // The anchor survives only while a real range holds; otherwise the selected chord becomes the
    // anchor. From selected 2, extending to 5 selects 2 to 5, and extending next to 0 pivots on 2
    // and selects 0 to 2.
    if (!range.isEmpty())
        anchor = range.count > 1 ? doc.selectionAnchor : int(doc.selected);
    doc.selectionAnchor = anchor;
    doc.selected = index;
    doc.selectionEnd = index;
    return true;
}

void selectRange(CQuorDoc &doc, ChordRange range) {
    if (range.count <= 1) {
        selectOnly(doc, range.first);
        return;
    }
    doc.selectionAnchor = range.first;
    doc.selected = range.end() - 1;
    doc.selectionEnd = range.end() - 1;
}

ChordRecords copyChords(const CQuorDoc &doc, ChordRange range) {
    ChordRecords copies;
    for (int i = std::max(range.first, 0); i < std::min(range.end(), chordCount(doc)); ++i)
        copies.push_back(copyOf(*doc.chords[static_cast<std::size_t>(i)]));
    return copies;
}

int insertChords(CQuorDoc &doc, int index, ChordRecords chords) {
    // Clamping keeps begin() + at a valid iterator; a negative index inserts first and one past
    // the end appends.
    const int at = std::clamp(index, 0, chordCount(doc));
    const int count = static_cast<int>(chords.size());
    doc.chords.insert(doc.chords.begin() + at, std::make_move_iterator(chords.begin()),
                      std::make_move_iterator(chords.end()));
    doc.setModified();
    selectRange(doc, {at, std::max(count, 1)});
    return at;
}

ChordRecords takeChords(CQuorDoc &doc, ChordRange range) {
    const int first = std::clamp(range.first, 0, chordCount(doc));
    // The end is clamped to no less than first, so a range outside the list takes nothing and
    // leaves the modified mark alone. With 5 chords, range {3, 4} ends at 7, is cut to 5 and takes
    // two chords.
    const int end = std::clamp(range.end(), first, chordCount(doc));
    ChordRecords taken(std::make_move_iterator(doc.chords.begin() + first),
                       std::make_move_iterator(doc.chords.begin() + end));
    // The moved-from slots are null pointers by now and have to be erased before anything reads
    // the list.
    doc.chords.erase(doc.chords.begin() + first, doc.chords.begin() + end);
    if (end > first)
        doc.setModified();
    return taken;
}

int indexBeforeSelection(const CQuorDoc &doc) {
    const ChordRange range = selectedRange(doc);
    return range.isEmpty() ? 0 : range.first;
}

int indexAfterSelection(const CQuorDoc &doc) {
    const ChordRange range = selectedRange(doc);
    if (!range.isEmpty())
        return range.end();
    // A selected index past the last chord appends.
    const int selected = doc.selected;
    // With 4 chords and selected 6 this gives min(7, 4) = 4, the append position.
    return selected != -1 && !doc.chords.empty() ? std::min(selected + 1, chordCount(doc)) : 0;
}

bool selectChord(CQuorDoc &doc, int index, SelectionChange &change) {
    // Choosing the chord that is already selected returns here, so a range ending on it stays, and
    // change is left as the caller passed it.
    if (index < 0 || index >= chordCount(doc) || index == doc.selected)
        return false;
    // Must be read before selectOnly overwrites the selected index.
    change.unselected = chordCount(doc) > 1 && hasSelectedChord(doc) ? int(doc.selected) : -1;
    change.selected = index;
    selectOnly(doc, index);
    return true;
}

ChordRecords takeChordsForDrag(CQuorDoc &doc, ChordRange range) {
    ChordRecords taken = takeChords(doc, range);
    // Runs on the shortened list: dragging {3, 2} out of 5 chords leaves 3, so the selection
    // becomes min(3, 2) = 2.
    selectOnly(doc, doc.chords.empty() ? -1 : std::min(range.first, chordCount(doc) - 1));
    return taken;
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

int dropIndexAtPoint(const CQuorDoc &doc, QPoint documentPoint, const SequenceLayout &layout) {
    if (isAfterLastChord(documentPoint, chordCount(doc), layout))
        return chordCount(doc);
    return dropIndex(doc, documentPoint.x(), layout);
}

int dropIndex(const CQuorDoc &doc, int x, const SequenceLayout &layout) {
    const int selected = doc.selected;
    if (selected < 0 || doc.chords.empty())
        return 0;
    // Only the selected chord's column counts, not its row.
    const int centre = kThumbnailPitch * (selected % layout.columns()) + layout.margin() + kThumbnailWidth / 2;
    // An x exactly on the centre counts as after the chord. The minimum matters when the selected
    // index lies past the last chord.
    return std::min(x < centre ? selected : selected + 1, chordCount(doc));
}

// The index is not checked and must name a chord. The selection does not change, and passing the
// returned chord back in restores the old state.
std::unique_ptr<CChord> replaceChord(CQuorDoc &doc, int index, std::unique_ptr<CChord> chord) {
    std::swap(doc.chords[static_cast<std::size_t>(index)], chord);
    doc.setModified();
    return chord;
}

bool copySelection(const CQuorDoc &doc, SharedUiState &ui) {
    const ChordRange range = selectedRange(doc);
    if (range.isEmpty())
        return false;
    fillClipboard(ui, copyChords(doc, range));
    return true;
}

// Takes ownership of the chords, so a caller that wants to keep its own passes copies, as
// copySelection does. The first chord is stored apart from those that follow it.
void fillClipboard(SharedUiState &ui, ChordRecords chords) {
    ui.clipboardFollowing.clear();
    if (chords.empty())
        return;
    ui.clipboardChord = std::move(chords.front());
    for (std::size_t i = 1; i < chords.size(); ++i)
        ui.clipboardFollowing.push_back(std::move(chords[i]));
    ui.clipboardHoldsChord = 1;
}

ChordRecords clipboardCopies(const SharedUiState &ui) {
    ChordRecords copies;
    if (ui.clipboardHoldsChord == 0 || ui.clipboardChord == nullptr)
        return copies;
    // Fresh copies leave the clipboard intact, so the same chords can be pasted repeatedly.
    copies.push_back(copyOf(*ui.clipboardChord));
    for (const auto &chord : ui.clipboardFollowing)
        copies.push_back(copyOf(*chord));
    return copies;
}

bool confirmRemoveAll(const CQuorDoc &doc) {
    if (doc.playing != 0) {
        showMessage(kStopPlayingMessage, kStopPlayingCaption, MessageIcon::Warning);
        return false;
    }
    // The emptiness test comes after the answer, so the question appears for an empty sequence
    // too, but OK then still returns false.
    return showMessage(kConfirmRemoveMessage, kConfirmRemoveCaption, MessageIcon::Question,
                       MessageButtons::OkCancel) == MessageAnswer::Ok &&
           !doc.chords.empty();
}

ChordRecords takeAllChords(CQuorDoc &doc, SharedUiState &ui) {
    ChordRecords removed = std::move(doc.chords);
    doc.chords.clear();
    ui.activeSequenceHasChords = 0;
    doc.setModified();
    return removed;
}

bool invertSequence(CQuorDoc &doc) {
    if (doc.chords.empty()) {
        showMessage(kNothingToInvertMessage, kNothingToInvertCaption, MessageIcon::Error);
        return false;
    }
    std::reverse(doc.chords.begin(), doc.chords.end());
    // Reversing a single chord changes nothing, so the document is not marked modified, yet the
    // call still succeeds. As the selected index stays, another chord is usually selected
    // afterwards: index 1 of 5 now names the chord that was at 3.
    if (doc.chords.size() > 1)
        doc.setModified();
    return true;
}

StrumPattern patternOf(const CChord &chord) {
    return StrumPattern{chord.patternLength, chord.pattern.cells()};
}

StrumPattern setChordPattern(CQuorDoc &doc, int index, const StrumPattern &pattern) {
    CChord &chord = *doc.chords[static_cast<std::size_t>(index)];
    // A copy by value, taken before the chord is overwritten, so that the caller gets the old
    // pattern.
    const StrumPattern previous = patternOf(chord);
    chord.patternLength = std::clamp(pattern.length, kMinPatternLength, kMaxPatternLength);
    chord.pattern = pattern.cells;
    if (pattern.length != previous.length || pattern.cells != previous.cells)
        doc.setModified();
    return previous;
}

bool sendChordToPanel(const CQuorDoc &doc, int index, AppState &state) {
    if (index < 0 || index >= chordCount(doc))
        return false;
    const CChord &chord = *doc.chords[static_cast<std::size_t>(index)];
    state.chord().setChordByNames(chord.rootName, chord.typeName, chord.position);
    state.chord().setOctaveShift(chord.octaveShift != 0);
    return true;
}
