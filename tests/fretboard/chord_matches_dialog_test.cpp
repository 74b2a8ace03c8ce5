/*
 * Drives the chord matches dialog through its widgets and checks what reaches the shared state.
 * The fixture sets the scale to C major, and each dialog searches on opening and again when a
 * filter box is clicked. Its list is compared with a direct call of searchChordMatches using the
 * same key, mask and filters. Choosing an entry must store root, type and position in the state
 * and send a command, which the fixture records instead of passing on.
 */
#include "fretboard/chord_matches_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "fretboard/scale_manager.h"
#include "message_recorder.h"
#include "qt_test_app.h"
#include "res/ids.h"
#include "settings/current_chord_store.h"
#include "settings/fretboard_store.h"

namespace {

// Widgets cannot be built without a QApplication, so it is requested at namespace scope, ahead of
// the test bodies.
const auto &kQtApp = testAppEnvironment<QApplication>();

class ChordMatchesDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ChordVoicing block;
        GetChord(0, "Major", &block);
        scales.changeMode(kModeAllScales, block.positions[0]); // key C, "Ionic (Major)"
    }

    QStringList listed(const CChordMatchesDlg &dialog) const {
        QStringList out;
        for (int i = 0; i < dialog.list()->count(); ++i) {
            out.append(dialog.list()->item(i)->text());
        }
        return out;
    }

    // Declared before scales, which is built from it; members are initialised in the order they
    // are declared.
    AppState state{QStringLiteral("/tmp")};
    ScaleManager scales{state};
    std::vector<int> sent;
    CChordMatchesDlg::SendCommand sender = [this](int id) { sent.push_back(id); };
};

} // namespace

TEST_F(ChordMatchesDialogTest, OpensWithTheHeadingTheListAndItsCount) {
    CChordMatchesDlg dialog(state, scales, sender);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Chord matches"));
    EXPECT_EQ(dialog.heading()->text(), QStringLiteral("Chord matches for the C Ionic (Major) scale"));
    const QStringList expected = searchChordMatches(0, scales.scaleMask(), {});
    EXPECT_EQ(listed(dialog), expected);
    // The expected list comes from the same search the dialog uses, so one known entry is checked
    // by name.
    EXPECT_TRUE(expected.contains(QStringLiteral("C Major pos 1")));
    EXPECT_EQ(dialog.count()->text(), QStringLiteral("Found %1 matches").arg(expected.size()));
    // Relies on the filter ids being consecutive from the first to the last. The ASSERT stops the
    // test before a missing box is dereferenced.
    for (int id = IDC_MATCHES_HIDE_MAJOR; id <= IDC_MATCHES_HIDE_HIGHER_POSITIONS; ++id) {
        ASSERT_NE(dialog.filterBox(id), nullptr) << id;
        EXPECT_FALSE(dialog.filterBox(id)->isChecked());
    }
    EXPECT_EQ(dialog.filterBox(IDC_MATCHES_HIDE_HIGHER_POSITIONS)->text(),
              QStringLiteral("Hide positions over the 1st"));
}

TEST_F(ChordMatchesDialogTest, EachFilterClickSearchesAgain) {
    CChordMatchesDlg dialog(state, scales, sender);
    dialog.show();
    QTest::mouseClick(dialog.filterBox(IDC_MATCHES_HIDE_OTHER_KEYS), Qt::LeftButton);
    EXPECT_TRUE(dialog.filters().hideOtherKeys);
    ChordMatchFilters f;
    f.hideOtherKeys = true;
    EXPECT_EQ(listed(dialog), searchChordMatches(0, scales.scaleMask(), f));

    // Both key filters are now on, and between them they hide every root.
    QTest::mouseClick(dialog.filterBox(IDC_MATCHES_HIDE_CURRENT_KEY), Qt::LeftButton);
    EXPECT_EQ(dialog.list()->count(), 0);
    EXPECT_EQ(dialog.count()->text(), QStringLiteral("Found 0 matches"));

    // This click clears the first box again, so only the current key stays hidden; filters follow
    // the state of the boxes, not the last click.
    QTest::mouseClick(dialog.filterBox(IDC_MATCHES_HIDE_OTHER_KEYS), Qt::LeftButton);
    f = {};
    f.hideCurrentKey = true;
    EXPECT_EQ(listed(dialog), searchChordMatches(0, scales.scaleMask(), f));
}

TEST_F(ChordMatchesDialogTest, ShowThisChordWithoutASelectionSaysSo) {
    CChordMatchesDlg dialog(state, scales, sender);
    // Must be there before the click so that the message is recorded.
    MessageRecorder recorder;
    // The button is found by its object name, which is its id written as a decimal number.
    dialog.findChild<QPushButton *>(QString::number(IDC_MATCHES_SHOW_CHORD))->click();
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, QStringLiteral("You have to select a chord!"));
    EXPECT_EQ(recorder.messages[0].caption, QStringLiteral("!!!"));
    EXPECT_EQ(recorder.messages[0].buttons, MessageButtons::Ok);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(state.chord().typeName(), CurrentChordStore::startTypeName());
}

TEST_F(ChordMatchesDialogTest, DoubleClickSendsTheEntryToTheChordPanel) {
    CChordMatchesDlg dialog(state, scales, sender);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QList<QListWidgetItem *> items =
        dialog.list()->findItems(QStringLiteral("C Major pos 3"), Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    // The item's rectangle is relative to the visible part of the list, so it is scrolled into
    // view first and the clicks go to the viewport.
    dialog.list()->scrollToItem(items[0]);
    const QPoint at = dialog.list()->visualItemRect(items[0]).center();
    // A Qt item view accepts a double click only on the item pressed just before, hence the single
    // click.
    QTest::mouseClick(dialog.list()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(dialog.list()->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(state.chord().rootName(), QStringLiteral("C"));
    EXPECT_EQ(state.chord().typeName(), QStringLiteral("Major"));
    // Entries count positions from 1 and the state from 0, so "pos 3" is stored as 2.
    EXPECT_EQ(state.chord().position(), 2);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), ID_REFRESH_CHORD_PANEL);
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(ChordMatchesDialogTest, ShowThisChordSendsASharpRootWhole) {
    // Set before the dialog is built, because its constructor already fills the list.
    state.fretboard().setScaleManagerKey(2); // D major has F# minor chords
    CChordMatchesDlg dialog(state, scales, sender);
    const QList<QListWidgetItem *> items =
        dialog.list()->findItems(QStringLiteral("F#\\Gb "), Qt::MatchStartsWith);
    ASSERT_FALSE(items.isEmpty());
    dialog.list()->setCurrentItem(items[0]);
    dialog.showChord();
    const ChordMatchEntry entry = *parseChordMatchEntry(items[0]->text());
    EXPECT_EQ(state.chord().rootName(), QStringLiteral("F#\\Gb"));
    EXPECT_EQ(state.chord().typeName(), entry.typeName);
    EXPECT_EQ(state.chord().position(), entry.position);
    EXPECT_EQ(sent, std::vector<int>{ID_REFRESH_CHORD_PANEL});
}

TEST_F(ChordMatchesDialogTest, ALaterSearchUsesTheKeyAsItIsThen) {
    CChordMatchesDlg dialog(state, scales, sender);
    // The key changes behind the open dialog's back, so a search that kept the key from opening
    // would still list C.
    state.fretboard().setScaleManagerKey(7); // moved by a chord sent to the panel
    dialog.filterBox(IDC_MATCHES_HIDE_OTHER_KEYS)->click();
    // Without this an empty list would pass the loop unchecked.
    ASSERT_GT(dialog.list()->count(), 0);
    for (int i = 0; i < dialog.list()->count(); ++i) {
        EXPECT_TRUE(dialog.list()->item(i)->text().startsWith(QStringLiteral("G "))) << i;
    }
    // The heading is not rebuilt by a search and still names the key the dialog opened with.
    EXPECT_EQ(dialog.heading()->text(), QStringLiteral("Chord matches for the C Ionic (Major) scale"));
}
