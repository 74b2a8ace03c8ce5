// "Name this chord": its rule, the list it shows for the checked cells, the
// chord it sends to the chord panel, and the fretboard panel keeping it up
// to date.
#include "fretboard/chord_namer_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "core/command_dispatcher.h"
#include "fret_bar_fixture.h"
#include "fretboard/fret_bar.h"
#include "fretboard/fretboard_display.h"
#include "fretboard/fretboard_model.h"
#include "fretboard/scale_manager.h"
#include "message_recorder.h"
#include "qt_test_app.h"
#include "res/ids.h"
#include "settings/app_state.h"
#include "settings/current_chord_store.h"

namespace {

const auto &kQtApp = testAppEnvironment<QApplication>();

// Checks the cells of a shape written low E first, e.g. "x32010".
void check(FretboardModel &model, const char *frets) {
    const std::optional<chordnamer::Shape> shape = chordnamer::parseShape(frets);
    ASSERT_TRUE(shape.has_value());
    for (auto &string : model.config.checked)
        string.fill(0);
    for (std::size_t s = 0; s < 6; ++s)
        if ((*shape)[s] != chordnamer::kMuted)
            model.config.checked[s][static_cast<std::size_t>((*shape)[s])] = 1;
}

class ChordNamerDialogTest : public ::testing::Test {
protected:
    void SetUp() override { model.toggleLock(FretFillInput{}); }

    QStringList column(const CChordNamerDlg &dialog, int c) const {
        QStringList out;
        for (int i = 0; i < dialog.readingsList()->topLevelItemCount(); ++i)
            out << dialog.readingsList()->topLevelItem(i)->text(c);
        return out;
    }

    AppState state{QStringLiteral("/tmp")};
    FretboardModel model;
    std::vector<int> sent;
    CChordNamerDlg::SendCommand sender = [this](int id) { sent.push_back(id); };
};

} // namespace

TEST(ChordNamerRule, EnabledInFreeModeOnAVisibleBoardWithTwoCheckedCells) {
    FretboardModel model;
    const auto enabled = [&](bool visible) {
        return fretboardCommandState(ID_FRET_NAME_CHORD, model, true, visible).value().enabled;
    };
    model.config.checked[0][3] = 1;
    model.config.checked[0][5] = 1; // two cells, one string: still two cells
    EXPECT_FALSE(enabled(true)) << "not in free configuration mode";
    model.toggleLock(FretFillInput{});
    model.config.checked[0][3] = 1;
    EXPECT_FALSE(enabled(true)) << "one checked cell";
    model.config.checked[0][5] = 1;
    EXPECT_TRUE(enabled(true));
    EXPECT_FALSE(enabled(false)) << "hidden board";
    EXPECT_FALSE(fretboardCommandState(ID_FRET_NAME_CHORD, model, true, true)->checked.has_value());
}

TEST_F(ChordNamerDialogTest, ListsTheReadingsOfTheCheckedShapeBestFirst) {
    check(model, "x02210");
    CChordNamerDlg dialog(state, model, sender);
    EXPECT_EQ(dialog.windowTitle(), "Name this chord");
    EXPECT_EQ(dialog.heading()->text(), "Frets, low E first: x 0 2 2 1 0");
    const QStringList names = column(dialog, 0);
    ASSERT_GE(names.size(), 3);
    EXPECT_EQ(names[0], "A Minor (m)");
    // The program's note names, sharps and flats both.
    EXPECT_EQ(names[1], "C 6th (6) / A");
    EXPECT_EQ(column(dialog, 1)[0], "");
    EXPECT_EQ(column(dialog, 1)[1], "5 (G)");
    ASSERT_GE(names.size(), 5);
    EXPECT_EQ(names[4], "A Minor 6th (m6)");
    EXPECT_EQ(column(dialog, 1)[4], "6 (F#\\Gb)");
    EXPECT_EQ(dialog.count()->text(), QString("%1 readings, best first").arg(names.size()));
    EXPECT_EQ(dialog.readingsList()->currentItem(), dialog.readingsList()->topLevelItem(0));
}

TEST_F(ChordNamerDialogTest, ShowThisChordSetsThePanelAtTheClosestPosition) {
    check(model, "x32010");
    CChordNamerDlg dialog(state, model, sender);
    auto *show = dialog.findChild<QPushButton *>();
    ASSERT_NE(show, nullptr);
    ASSERT_EQ(show->text(), "Show this chord");
    show->click();
    EXPECT_EQ(sent, std::vector<int>{ID_REFRESH_CHORD_PANEL});
    EXPECT_EQ(state.chord().rootName(), "C");
    EXPECT_EQ(state.chord().typeName(), "Major");
    EXPECT_EQ(state.chord().position(), 4); // x 3 2 0 1 0 is C major's fifth position

    // With the octave shift on, the position whose frets lie 12 lower.
    check(model, "x,15,14,12,13,12");
    dialog.refresh();
    state.chord().setOctaveShift(1);
    dialog.showChord();
    EXPECT_EQ(state.chord().position(), 4);
    state.chord().setOctaveShift(0);

    // A double click sends that reading: G 6th over E is the E minor 7th.
    check(model, "022030");
    dialog.refresh();
    QTreeWidgetItem *g6 = nullptr;
    for (int i = 0; i < dialog.readingsList()->topLevelItemCount(); ++i)
        if (dialog.readingsList()->topLevelItem(i)->text(0) == "G 6th (6) / E")
            g6 = dialog.readingsList()->topLevelItem(i);
    ASSERT_NE(g6, nullptr);
    dialog.readingsList()->setCurrentItem(g6);
    emit dialog.readingsList()->itemDoubleClicked(g6, 0);
    EXPECT_EQ(state.chord().rootName(), "G");
    EXPECT_EQ(state.chord().typeName(), "6th (6)");
    EXPECT_EQ(sent.size(), 3u);
}

TEST_F(ChordNamerDialogTest, WithoutASelectionItSaysSoAndSendsNothing) {
    check(model, "x32010");
    CChordNamerDlg dialog(state, model, sender);
    dialog.readingsList()->clearSelection();
    MessageRecorder messages;
    const QString before = state.chord().typeName();
    dialog.showChord();
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "You have to select a chord!");
    EXPECT_EQ(messages.messages[0].caption, "!!!");
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(state.chord().typeName(), before);
}

TEST_F(ChordNamerDialogTest, RefreshRebuildsOnlyWhenTheShapeChanged) {
    check(model, "x32010");
    CChordNamerDlg dialog(state, model, sender);
    QTreeWidget *list = dialog.readingsList();
    list->setCurrentItem(list->topLevelItem(2));
    dialog.refresh();
    EXPECT_EQ(list->currentItem(), list->topLevelItem(2)) << "the same shape keeps the selection";

    model.config.checked[0][0] = 1; // the open low E: C major over E
    dialog.refresh();
    EXPECT_EQ(list->topLevelItem(0)->text(0), "C Major / E");
    EXPECT_EQ(list->currentItem(), list->topLevelItem(0));

    // A single note, then no free configuration: an empty list that says why.
    check(model, "xxxxx0");
    dialog.refresh();
    EXPECT_EQ(list->topLevelItemCount(), 0);
    EXPECT_EQ(dialog.count()->text(), "No chord reading: check two different notes or more.");
    model.toggleLock(FretFillInput{});
    dialog.refresh();
    EXPECT_EQ(dialog.heading()->text(), "Lock the configuration and check the frets of a chord.");
}

// A configuration frozen from a scale has a cell on every scale note; each
// string sounds its highest checked fret, as under the hand on a guitar.
TEST(ChordNamerRule, AFrozenScaleSoundsTheHighestCheckedFretOfEachString) {
    FretboardModel model;
    FretFillInput scale;
    scale.mode = kModeAllScales;
    scale.key = 9; // A: A B C# E F#
    scale.scaleMask = scaleMaskOf(QStringLiteral("Pentatonic major"));
    model.toggleLock(scale);
    ASSERT_TRUE(model.freeMode());
    ASSERT_NE(model.config.checked[2][2], 0) << "the open-position E on the D string is checked too";
    // D and G strings: their 24th frets (D, G) lie outside the scale.
    EXPECT_EQ(checkedShape(model), (chordnamer::Shape{24, 24, 23, 23, 24, 24}));
}

TEST_F(ChordNamerDialogTest, ChordsOutsideThePanelsListSayItAndCannotBeShown) {
    check(model, "x30000"); // C D G B E
    CChordNamerDlg dialog(state, model, sender);
    QTreeWidget *list = dialog.readingsList();
    ASSERT_GE(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "Cmaj9");
    EXPECT_EQ(list->topLevelItem(0)->text(3), "not in the chord panel's list");
    EXPECT_FALSE(dialog.showButton()->isEnabled());
    emit list->itemDoubleClicked(list->topLevelItem(0), 0);
    EXPECT_TRUE(sent.empty());

    // E minor 7th over C is in the panel's list.
    EXPECT_EQ(list->topLevelItem(1)->text(0), "E Minor 7th (m7) / C");
    EXPECT_EQ(list->topLevelItem(1)->text(3), "");
    list->setCurrentItem(list->topLevelItem(1));
    EXPECT_TRUE(dialog.showButton()->isEnabled());
    dialog.showButton()->click();
    EXPECT_EQ(sent, std::vector<int>{ID_REFRESH_CHORD_PANEL});
    EXPECT_EQ(state.chord().typeName(), "Minor 7th (m7)");

    // With no selection the button stays on to say what is wanted.
    list->clearSelection();
    EXPECT_TRUE(dialog.showButton()->isEnabled());
}

// The window's rows read as quor-chords --name prints them, in the
// program's note names ("C#\\Db") where the tool writes sharps.
TEST_F(ChordNamerDialogTest, TheListReadsAsTheToolPrints) {
    const chordnamer::ChordNamer &namer = theChordNamer();
    for (const char *frets : {"x30000", "x32210", "132010", "x32013", "320001", "022030"}) {
        SCOPED_TRACE(frets);
        check(model, frets);
        CChordNamerDlg dialog(state, model, sender);
        const std::vector<chordnamer::Reading> readings = namer.name(*chordnamer::parseShape(frets));
        ASSERT_EQ(dialog.readingsList()->topLevelItemCount(), static_cast<int>(readings.size()));
        for (int i = 0; i < dialog.readingsList()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *row = dialog.readingsList()->topLevelItem(i);
            QString line = row->text(0);
            if (!row->text(1).isEmpty())
                line += "  missing " + row->text(1);
            if (!row->text(2).isEmpty())
                line += "  extra " + row->text(2);
            if (!row->text(3).isEmpty())
                line += "  " + row->text(3);
            for (int n = 0; n < 12; ++n)
                line.replace(noteName(n), QString::fromStdString(
                                              chordnamer::sharpNoteNames()[static_cast<std::size_t>(n)]));
            EXPECT_EQ(line.toStdString(),
                      namer.readingLine(readings[static_cast<std::size_t>(i)], chordnamer::sharpNoteNames()));
        }
    }
}

// The fretboard panel opens the namer by its command and keeps it on what
// the board shows.
TEST(ChordNamerOnThePanel, TheCommandOpensItAndChecksUpdateIt) {
    FretBarFixture f;
    CFretBar &bar = f.bar();
    CommandDispatcher &commands = f.commands;
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));

    ASSERT_TRUE(commands.sendCommand(ID_FRET_LOCK_CONFIG));
    check(bar.model(), "x3201x");
    EXPECT_EQ(bar.chordNamer(), nullptr);
    ASSERT_TRUE(commands.sendCommand(ID_FRET_NAME_CHORD));
    CChordNamerDlg *namer = bar.chordNamer();
    ASSERT_NE(namer, nullptr);
    EXPECT_TRUE(namer->isVisible());
    EXPECT_EQ(namer->readingsList()->topLevelItem(0)->text(0), "C Major");

    // Checking the open high E through the panel's Check command.
    const QRect cell = fretCellRect(5, 0);
    bar.model().setLastPointer(cell.center() + kBoardOrigin);
    ASSERT_TRUE(commands.sendCommand(ID_FRET_CHECK));
    EXPECT_EQ(namer->heading()->text(), "Frets, low E first: x 3 2 0 1 0");

    // Sent to the panel: the board repaints, the list stays as it was.
    namer->readingsList()->setCurrentItem(namer->readingsList()->topLevelItem(1));
    commands.setHandler(ID_REFRESH_CHORD_PANEL, [&] { bar.chordApplied(); });
    namer->showChord();
    EXPECT_EQ(namer->readingsList()->currentItem(), namer->readingsList()->topLevelItem(1));

    // A second command brings the same window up again.
    ASSERT_TRUE(commands.sendCommand(ID_FRET_NAME_CHORD));
    EXPECT_EQ(bar.chordNamer(), namer);
    namer->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(bar.chordNamer(), nullptr);
}
