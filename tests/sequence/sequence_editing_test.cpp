// Editing operations on a document, as the view makes them through its
// history: drags, drops, inserts, the shared clipboard, remove all, invert,
// pattern edits and sending to the panel.
#include <gtest/gtest.h>

#include "message_recorder.h"
#include "sequence/sequence_editing.h"
#include "sequence/sequence_undo.h"
#include "settings/current_chord_store.h"
#include "settings/sequence_defaults_store.h"
#include "view_fixtures.h"

namespace {

// Each test gets a fresh state, document, layout and undo history. Member order matters, because
// members are built from top to bottom: the document takes its settings from the application state
// and the history is bound to the document, so neither may move above what it uses.
class EditingTest : public ::testing::Test {
protected:
    AppState state;
    CQuorDoc doc{state.sequenceDefaults().values()};
    // A column is 100 wide: two margins of 30 and five columns of 100 make up the outer 560.
    // leftHalf() and rightHalf() write out the same numbers, so a change of width here has to be
    // carried over to them.
    const SequenceLayout layout = SequenceLayout::fromOuterWidth(560); // 5 columns, margin 30
    SequenceUndo history{doc};
};

// Wraps a single chord as the list that the insert calls take. The chord is moved in, since a
// unique_ptr cannot be copied.
ChordRecords one(std::unique_ptr<CChord> chord) {
    ChordRecords chords;
    chords.push_back(std::move(chord));
    return chords;
}

// The horizontal document position of the left or right half of a column.
int leftHalf(int column) {
    // The offsets 20 and 70 fall on either side of the column's middle at 50, so column 2 gives
    // 250 here and 300 in rightHalf().
    return 30 + 100 * column + 20;
}
int rightHalf(int column) {
    return 30 + 100 * column + 70;
}

// The chord is taken out first, so the drop position is read against the four chords that remain.
// The left half of column 2 gives index 2 and restores the order; the right half gives 3, which
// puts C behind D.
TEST_F(EditingTest, DraggingTheThirdOfFiveBackInPlaceOrOneToTheRight) {
    for (const bool right : {false, true}) {
        fillDoc(doc, {"A", "B", "C", "D", "E"});
        // Cleared so that the flag checked at the end must come from the drag or the drop.
        doc.setModified(false);
        SelectionChange change;
        ASSERT_TRUE(selectChord(doc, 2, change));
        // The range reads as first index and count, so {2, 1} is C alone.
        ChordRecords dragged = takeChordsForDrag(doc, {2, 1});
        ASSERT_EQ(dragged.size(), 1u);
        EXPECT_EQ(tagsOf(doc), QStringList({"A", "B", "D", "E"}));
        EXPECT_EQ(doc.selected, 2); // now D, where the chord will land
        const int at = insertChords(doc, dropIndex(doc, right ? rightHalf(2) : leftHalf(2), layout), std::move(dragged));
        EXPECT_EQ(tagsOf(doc),
                  right ? QStringList({"A", "B", "D", "C", "E"}) : QStringList({"A", "B", "C", "D", "E"}));
        EXPECT_EQ(at, right ? 3 : 2);
        EXPECT_EQ(doc.selected, at); // the dragged chord ends up selected
        EXPECT_TRUE(doc.isModified());
    }
}

// Taking C leaves indexes 0 and 1, so the selection cannot stay at 2 as it does for a chord in the
// middle. The drop on the right half of column 1 then gives 2, the end of the list, and the
// selection follows the chord there.
TEST_F(EditingTest, DraggingTheLastChordSelectsTheOneBeforeIt) {
    fillDoc(doc, {"A", "B", "C"});
    SelectionChange change;
    selectChord(doc, 2, change);
    ChordRecords dragged = takeChordsForDrag(doc, {2, 1});
    EXPECT_EQ(doc.selected, 1);
    // Only the anchor's column counts, not its row.
    insertChords(doc, dropIndex(doc, rightHalf(1), layout), std::move(dragged));
    EXPECT_EQ(tagsOf(doc), QStringList({"A", "B", "C"}));
    EXPECT_EQ(doc.selected, 2);
}

TEST_F(EditingTest, DraggingTheOnlyChordPutsItBackFirst) {
    fillDoc(doc, {"A"});
    SelectionChange change;
    selectChord(doc, 0, change);
    ChordRecords dragged = takeChordsForDrag(doc, {0, 1});
    EXPECT_TRUE(doc.chords.empty());
    EXPECT_EQ(doc.selected, -1);
    // Column 3 lies well past the end of the empty list, yet the drop index comes out as 0, so the
    // insert stays within bounds.
    EXPECT_EQ(insertChords(doc, dropIndex(doc, rightHalf(3), layout), std::move(dragged)), 0);
    EXPECT_EQ(tagsOf(doc), QStringList({"A"}));
    EXPECT_EQ(doc.selected, 0);
}

TEST_F(EditingTest, DropIntoAnEmptySequenceGoesFirst) {
    fillDoc(doc, 0);
    // The position is 30 + 400 + 70 = 500, in the last column, and still gives 0. insertChords()
    // returns the index where the chord landed, which is also the new selection.
    EXPECT_EQ(history.insertChords(undo_names::kDrop, dropIndex(doc, rightHalf(4), layout), one(makeChord("N"))), 0);
    EXPECT_EQ(doc.selected, 0);
    EXPECT_EQ(tagsOf(doc), QStringList({"N"}));
    EXPECT_TRUE(doc.isModified());
}

// selectChord() returns false when nothing moves, so the caller has nothing to repaint. When it
// returns true, the change holds the old and the new index.
TEST_F(EditingTest, SelectionChangeRepaintsThePreviousChordOnlyWhenThereIsOne) {
    fillDoc(doc, {"A", "B", "C"});
    doc.selected = 0;
    SelectionChange change;
    EXPECT_FALSE(selectChord(doc, 0, change)); // already selected
    EXPECT_FALSE(selectChord(doc, 3, change)); // no such chord
    ASSERT_TRUE(selectChord(doc, 2, change));
    EXPECT_EQ(change.unselected, 0);
    EXPECT_EQ(change.selected, 2);
    // With no earlier selection the old index is reported as -1, which a caller must not use to
    // look up a chord.
    doc.selected = -1;
    ASSERT_TRUE(selectChord(doc, 1, change));
    EXPECT_EQ(change.unselected, -1);
    EXPECT_FALSE(doc.isModified()); // selecting is no edit
}

TEST_F(EditingTest, InsertAfterAndBeforeTheSelectedChord) {
    fillDoc(doc, {"A", "B", "C", "D"});
    doc.selected = 2;
    // One past the selected index 2 is 3, so D moves up to 4 and the selection goes to the new
    // chord.
    EXPECT_EQ(history.insertChords(undo_names::kInsert, indexAfterSelection(doc), one(makeChord("N"))), 3);
    EXPECT_EQ(tagsOf(doc), QStringList({"A", "B", "C", "N", "D"}));
    EXPECT_EQ(doc.selected, 3);

    fillDoc(doc, {"A", "B", "C", "D"});
    doc.selected = 2;
    // Here the selected chord's own index is used: C is pushed to 3, and the selection, still 2,
    // now means the new chord.
    EXPECT_EQ(history.insertChords(undo_names::kInsert, indexBeforeSelection(doc), one(makeChord("N"))), 2);
    EXPECT_EQ(tagsOf(doc), QStringList({"A", "B", "N", "C", "D"}));
    EXPECT_EQ(doc.selected, 2);

    fillDoc(doc, {"A", "B"});
    doc.selected = -1; // nothing selected: first
    // One past -1 is 0, so inserting after the selection has a valid place even when there is
    // none.
    history.insertChords(undo_names::kInsert, indexAfterSelection(doc), one(makeChord("N")));
    EXPECT_EQ(tagsOf(doc), QStringList({"N", "A", "B"}));
    EXPECT_EQ(doc.selected, 0);

    fillDoc(doc, {"A", "B"});
    doc.selected = 1;
    doc.setModified(false);
    // An explicit index wins over the selection: chord 1 is selected, but the new chord goes to 0
    // and takes the selection with it.
    history.insertChords(undo_names::kInsert, 0, one(makeChord("N")));
    EXPECT_EQ(tagsOf(doc), QStringList({"N", "A", "B"}));
    EXPECT_EQ(doc.selected, 0);
    EXPECT_TRUE(doc.isModified());
}

TEST_F(EditingTest, ReplaceNeedsASelectedChord) {
    fillDoc(doc, {"A", "B"});
    doc.selected = 1;
    ASSERT_TRUE(hasSelectedChord(doc));
    history.replaceChord(doc.selected, makeChord("N"));
    EXPECT_EQ(tagsOf(doc), QStringList({"A", "N"}));
    doc.setModified(false);
    // Index 5 is past the end of two chords, so a comparison with -1 is not enough: the selection
    // has to be held against the size of the list, and a replace outside it must not count as an
    // edit.
    doc.selected = 5;
    EXPECT_FALSE(hasSelectedChord(doc));
    history.replaceChord(doc.selected, makeChord("M"));
    EXPECT_EQ(tagsOf(doc), QStringList({"A", "N"}));
    EXPECT_FALSE(doc.isModified());
}

// A cut moves the selection to the chord before the gap. Chord 0 has none before it, so the result
// is -1 although B and C remain.
TEST_F(EditingTest, CutOfChordZeroLeavesNoSelection) {
    fillDoc(doc, {"A", "B", "C"});
    doc.selected = 0;
    ASSERT_TRUE(history.cut(state.ui));
    EXPECT_EQ(tagsOf(doc), QStringList({"B", "C"}));
    EXPECT_EQ(doc.selected, -1);
    EXPECT_EQ(state.ui.clipboardHoldsChord, 1);
    ASSERT_NE(state.ui.clipboardChord, nullptr);
    EXPECT_EQ(state.ui.clipboardChord->rootName, QStringLiteral("A"));
    EXPECT_TRUE(doc.isModified());
    // Without a selected chord, cut and copy do nothing.
    EXPECT_FALSE(history.cut(state.ui));
    // A refused cut or copy must leave the clipboard alone, so that the chord cut earlier can
    // still be pasted.
    EXPECT_FALSE(copySelection(doc, state.ui));
    EXPECT_EQ(state.ui.clipboardChord->rootName, QStringLiteral("A"));
}

// ChordRange holds the first index and a count. The chord selected at the start is the anchor:
// extending from 1 to 3 covers three chords and gives {1, 3}, while extending from 1 to 0 covers
// two and gives {0, 2}.
TEST_F(EditingTest, ARangeHoldsUntilTheSelectionMovesByItself) {
    fillDoc(doc, {"A", "B", "C", "D", "E"});
    doc.selected = 1;
    EXPECT_EQ(selectedRange(doc), (ChordRange{1, 1}));
    ASSERT_TRUE(extendSelection(doc, 3));
    EXPECT_EQ(selectedRange(doc), (ChordRange{1, 3}));
    ASSERT_TRUE(extendSelection(doc, 0)); // from the same anchor, the other way
    EXPECT_EQ(selectedRange(doc), (ChordRange{0, 2}));
    // Five chords end at index 4. The refused call keeps the range {0, 2}, as the next two checks
    // show: its start is 0 and one past its end is 2.
    EXPECT_FALSE(extendSelection(doc, 5));
    EXPECT_EQ(indexBeforeSelection(doc), 0);
    EXPECT_EQ(indexAfterSelection(doc), 2);

    // Cut takes the range into the clipboard, first chord where it always was.
    ASSERT_TRUE(extendSelection(doc, 2));
    // The anchor is still 1, so the range is now B and C. The selection ends on A, the chord
    // before the gap.
    ASSERT_TRUE(history.cut(state.ui));
    EXPECT_EQ(tagsOf(doc), QStringList({"A", "D", "E"}));
    EXPECT_EQ(doc.selected, 0);
    ASSERT_NE(state.ui.clipboardChord, nullptr);
    EXPECT_EQ(state.ui.clipboardChord->rootName, QStringLiteral("B"));
    // The clipboard splits a range: clipboardChord holds the first chord and clipboardFollowing
    // the rest.
    ASSERT_EQ(state.ui.clipboardFollowing.size(), 1u);
    EXPECT_EQ(state.ui.clipboardFollowing[0]->rootName, QStringLiteral("C"));

    // The player moving the selection ends the range without a word.
    ASSERT_TRUE(extendSelection(doc, 2));
    // Extending from anchor 0 to 2 made a range of three. This write does not go through
    // extendSelection(), so selectedRange() has to find that the old range no longer fits the
    // selection and fall back to a single chord.
    doc.selected = 1;
    EXPECT_EQ(selectedRange(doc), (ChordRange{1, 1}));
    // Copying a single chord has to empty clipboardFollowing, which held C since the cut;
    // otherwise C would still trail the new clipboard chord.
    ASSERT_TRUE(copySelection(doc, state.ui));
    EXPECT_TRUE(state.ui.clipboardFollowing.empty());
}

TEST_F(EditingTest, CopyThenPasteAfterThreeTimesMakesIndependentCopies) {
    fillDoc(doc, {"A", "B"});
    doc.selected = 0;
    ASSERT_TRUE(copySelection(doc, state.ui));
    EXPECT_FALSE(doc.isModified()); // copying changes nothing
    // Each paste lands after the selected chord and takes the selection, so the copies go to 1, 2
    // and 3. The argument false means after, true means before.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(history.paste(state.ui, false));
    EXPECT_EQ(tagsOf(doc), QStringList({"A", "A", "A", "A", "B"}));
    EXPECT_EQ(doc.selected, 3);
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            EXPECT_NE(doc.chords[i].get(), doc.chords[j].get());
    // A change to one copy must reach neither its neighbour nor the clipboard, which both keep
    // length 4.
    doc.chords[1]->patternLength = 9;
    EXPECT_EQ(doc.chords[2]->patternLength, 4);
    EXPECT_EQ(state.ui.clipboardChord->patternLength, 4);

    // Pasting before chord 3 puts the copy at 3 itself, so the selected index stays while the list
    // grows from five to six.
    ASSERT_TRUE(history.paste(state.ui, true));
    EXPECT_EQ(doc.selected, 3);
    EXPECT_EQ(doc.chords.size(), 6u);
}

TEST_F(EditingTest, PasteWithAnEmptyClipboardDoesNothing) {
    fillDoc(doc, {"A"});
    EXPECT_FALSE(history.paste(state.ui, true));
    EXPECT_FALSE(history.paste(state.ui, false));
    EXPECT_EQ(doc.chords.size(), 1u);
}

// The clipboard belongs to the application state and not to a document, so one sequence can paste
// what another cut. Each document has its own history, and an edit goes through the one bound to
// it.
TEST_F(EditingTest, CutInOneSequencePasteInAnother) {
    CQuorDoc other(state.sequenceDefaults().values());
    fillDoc(doc, {"A", "B"});
    fillDoc(other, {"X", "Y"});
    doc.selected = 1;
    ASSERT_TRUE(history.cut(state.ui));
    other.selected = 0;
    SequenceUndo otherHistory(other);
    ASSERT_TRUE(otherHistory.paste(state.ui, false));
    EXPECT_EQ(tagsOf(doc), QStringList({"A"}));
    EXPECT_EQ(tagsOf(other), QStringList({"X", "B", "Y"}));
    EXPECT_TRUE(other.isModified());
}

// confirmRemoveAll() only asks and reports; the chords go in history.removeAll(), called after a
// true answer. Each block has its own recorder, so its message count starts from none.
TEST_F(EditingTest, RemoveAllRefusesWhilePlayingAndAsksOtherwise) {
    fillDoc(doc, {"A", "B"});
    doc.selected = 1;
    // Set to 1 first, so that the 0 at the end can be seen to come from the removal.
    state.ui.activeSequenceHasChords = 1;
    {
        MessageRecorder recorder;
        // Playback is checked before the question is put: the one message recorded is the refusal.
        doc.playing = 1;
        EXPECT_FALSE(confirmRemoveAll(doc));
        ASSERT_EQ(recorder.messages.size(), 1u);
        EXPECT_EQ(recorder.messages[0].text, kStopPlayingMessage);
        EXPECT_EQ(recorder.messages[0].caption, QStringLiteral("Invalid request : Remove all chords"));
        EXPECT_EQ(doc.chords.size(), 2u);
        doc.playing = 0;
    }
    {
        MessageRecorder recorder(MessageAnswer::Cancel);
        EXPECT_FALSE(confirmRemoveAll(doc));
        ASSERT_EQ(recorder.messages.size(), 1u);
        EXPECT_EQ(recorder.messages[0].text,
                  QStringLiteral("Please confirm that you want to delete\n all chords in this sequence."));
        EXPECT_EQ(recorder.messages[0].caption, QStringLiteral("Remove all chords..."));
        EXPECT_EQ(recorder.messages[0].buttons, MessageButtons::OkCancel);
        EXPECT_EQ(recorder.messages[0].icon, MessageIcon::Question);
        EXPECT_EQ(doc.chords.size(), 2u);
        EXPECT_FALSE(doc.isModified());
    }
    {
        MessageRecorder recorder(MessageAnswer::Ok);
        ASSERT_TRUE(confirmRemoveAll(doc));
        history.removeAll(state.ui);
        EXPECT_TRUE(doc.chords.empty());
        // The selection may thus point past the end of an empty list, so code that uses it needs
        // hasSelectedChord() first.
        EXPECT_EQ(doc.selected, 1); // left as it was
        EXPECT_EQ(state.ui.activeSequenceHasChords, 0);
        EXPECT_TRUE(doc.isModified());
    }
}

// The chords are mirrored but the selection is not. With three chords, index 1 is the middle and
// still shows B, while index 0 goes from A to C.
TEST_F(EditingTest, InvertKeepsTheSelectedIndex) {
    const struct {
        int selected;
        QString selectedAfter;
    } cases[] = {{1, "B"}, {0, "C"}};
    for (const auto &c : cases) {
        fillDoc(doc, {"A", "B", "C"});
        doc.selected = c.selected;
        ASSERT_TRUE(invertSequence(doc));
        EXPECT_EQ(tagsOf(doc), QStringList({"C", "B", "A"}));
        EXPECT_EQ(doc.selected, c.selected);
        EXPECT_EQ(doc.chords[static_cast<std::size_t>(c.selected)]->rootName, c.selectedAfter);
        EXPECT_TRUE(doc.isModified());
    }
    fillDoc(doc, 0);
    MessageRecorder recorder;
    EXPECT_FALSE(invertSequence(doc));
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, QStringLiteral("There is nothing to invert!"));
    EXPECT_EQ(recorder.messages[0].caption, QStringLiteral("Quor Error"));
}

TEST_F(EditingTest, ModifyPatternStoresWhatTheDialogLeaves) {
    fillDoc(doc, {"A", "B"});
    doc.setModified(false);
    // What the dialog starts from, and what it leaves.
    StrumPattern pattern = patternOf(*doc.chords[1]);
    EXPECT_EQ(pattern.length, 4);
    EXPECT_EQ(pattern.cells[0][0], 1);
    pattern.length = 8;
    // Step 7 is the last one of the new length 8 and lies beyond the old length of 4.
    pattern.cells[5][7] = 1;
    history.setPattern(1, pattern);
    EXPECT_EQ(doc.chords[1]->patternLength, 8);
    EXPECT_EQ(doc.chords[1]->pattern.cell(5, 7), 1);
    EXPECT_EQ(doc.chords[0]->patternLength, 4);
    EXPECT_TRUE(doc.isModified());

    // A dialog closed without a change records nothing.
    history.markSaved();
    // Setting the pattern a chord already has must not push a command, or a saved document would
    // turn modified. The count of 1 is the real change above.
    history.setPattern(1, patternOf(*doc.chords[1]));
    EXPECT_FALSE(doc.isModified());
    EXPECT_EQ(history.stack().count(), 1);
    // A length out of range is brought into it.
    pattern.length = 500;
    history.setPattern(0, pattern);
    EXPECT_EQ(doc.chords[0]->patternLength, kMaxPatternLength);
}

TEST_F(EditingTest, SendingAChordStoredAnOctaveUpSwitchesThePanelsShiftOn) {
    fillDoc(doc, 0);
    doc.chords.push_back(makeChord(QStringLiteral("G#\\Ab"), 3, 1));
    doc.chords[0]->typeName = QStringLiteral("Minor (m)");
    // Starting the panel at 0 makes the 1 checked below proof that the chord's own shift was
    // carried over.
    state.chord().setOctaveShift(0);
    ASSERT_TRUE(sendChordToPanel(doc, 0, state));
    EXPECT_EQ(state.chord().rootName(), QStringLiteral("G#\\Ab"));
    EXPECT_EQ(state.chord().typeName(), QStringLiteral("Minor (m)"));
    EXPECT_EQ(state.chord().position(), 3);
    EXPECT_EQ(state.chord().octaveShift(), 1);
    // Index 1 is past the only chord, so the call is refused. Sending, whether done or refused,
    // does not count as an edit.
    EXPECT_FALSE(sendChordToPanel(doc, 1, state));
    EXPECT_FALSE(doc.isModified());
}

} // namespace
