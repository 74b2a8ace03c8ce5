// The fretboard without a mouse: the focus cell the arrows move, Space
// playing it as a click does, Enter checking it in free configuration
// mode, and what a screen reader finds on the board.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

#include "core/command_dispatcher.h"
#include "fretboard/fret_bar.h"
#include "fretboard/fret_button.h"
#include "fretboard/fretboard_display.h"
#include "fretboard/fretboard_focus.h"
#include "qt_test_app.h"
#include "res/ids.h"
#include "settings/app_state.h"
#include "settings/current_chord_store.h"
#include "settings/fretboard_store.h"
#include "settings/view_flags_store.h"
#include "sound/midi_event.h"
#include "sound/midi_out.h"
#include "sound/recording_backend.h"
#include "sound/timer_service.h"

namespace {

// The widgets in these tests need a QApplication, so this is bound at namespace scope, before a
// test body can build one.
const auto &kQtApp = testAppEnvironment<QApplication>();

// Cells are {string, fret} with string 0 the low E. Keys name directions on the screen, so with
// mirrored set the same key moves the other way along the frets.
struct MoveCase {
    BoardCell from;
    Qt::Key key;
    bool mirrored;
    BoardCell to;
};

TEST(FretboardFocus, ArrowsWalkTheBoardAsDrawnAndStopAtItsEdges) {
    const MoveCase cases[] = {
        {{0, 0}, Qt::Key_Right, false, {0, 1}},
        {{0, 0}, Qt::Key_Left, false, {0, 0}}, // the nut
        {{0, 5}, Qt::Key_Left, false, {0, 4}},
        {{0, 5}, Qt::Key_Left, true, {0, 6}}, // the nut on the right
        {{0, 5}, Qt::Key_Right, true, {0, 4}},
        {{0, 24}, Qt::Key_Right, false, {0, 24}},
        {{0, 3}, Qt::Key_Up, false, {1, 3}}, // the low string at the bottom
        {{5, 3}, Qt::Key_Up, false, {5, 3}},
        {{0, 3}, Qt::Key_Down, false, {0, 3}},
        {{2, 7}, Qt::Key_Home, false, {2, 0}},
        {{2, 7}, Qt::Key_End, true, {2, 24}},
    };
    for (const MoveCase &c : cases) {
        // An empty result means the key is not a move; a move stopped by an edge still returns a
        // value, the cell it started from. That is why {0, 0} with Left expects {0, 0}.
        const std::optional<BoardCell> to = movedFocusCell(c.from, c.key, c.mirrored);
        ASSERT_TRUE(to.has_value());
        EXPECT_EQ(*to, c.to) << c.from.string << "/" << c.from.fret << " key " << c.key;
    }
    EXPECT_FALSE(movedFocusCell({0, 0}, Qt::Key_A, false).has_value());
}

TEST(FretboardFocus, ACellsPanelPointIsOnTheCell) {
    for (const BoardCell cell : {BoardCell{0, 0}, BoardCell{5, 24}, BoardCell{3, 12}})
        EXPECT_EQ(hitTest(cellPanelPoint(cell)), cell);
}

// Runs a real fret bar on a recording MIDI backend. Tests send keys to the board, then read the
// focus cell, the model or the notes that reached the recorder.
class FretboardKeysTest : public ::testing::Test {
protected:
    FretboardKeysTest() {
        auto backend = std::make_unique<RecordingBackend>();
        // Ownership moves to midi on the next line, so the plain pointer is taken first; it stays
        // usable as long as midi keeps the backend.
        recorder = backend.get();
        midi.Open(MidiOpenResult{std::move(backend), MidiOpenError::None});
        bar = std::make_unique<CFretBar>(state, commands, midi, timers);
        bar->show();
        // The window has to be exposed before the board is given the focus. EXPECT is used because
        // ASSERT returns from the function, which a constructor does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(bar.get()));
        bar->activateWindow();
        board()->setFocus(Qt::TabFocusReason);
    }

    CFretButton *board() const { return bar->board(); }
    void keys(std::initializer_list<Qt::Key> list) {
        for (Qt::Key key : list)
            QTest::keyClick(board(), key);
    }
    std::vector<int> notesOn() const {
        std::vector<int> notes;
        // Keeps note-on messages of whichever channel. Velocity 0 is dropped because MIDI treats
        // it as a note off. In 0x643090 the status is 0x90, the velocity 0x64 and the note 0x30,
        // so 48 is added.
        for (const RecordedMidi &m : recorder->messages())
            if (m.kind == MidiEventKind::Short && (m.word & 0xF0) == 0x90 && ((m.word >> 16) & 0xFF) != 0)
                notes.push_back(static_cast<int>((m.word >> 8) & 0x7F));
        return notes;
    }

    AppState state{QStringLiteral("/tmp")};
    CommandDispatcher commands;
    CMidiOut midi;
    RecordingBackend *recorder = nullptr;
    TimerService timers{false};
    std::unique_ptr<CFretBar> bar;
};

} // namespace

TEST_F(FretboardKeysTest, SpacePlaysTheFocusCellAsAClickDoes) {
    ASSERT_TRUE(board()->hasFocus());
    keys({Qt::Key_Up, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right}); // A string, fret 3: C
    // Up goes from string 0 to string 1 and three Rights reach fret 3. The open A is MIDI note 45,
    // so Space plays 45 + 3 = 48.
    EXPECT_EQ(board()->focusCell(), (BoardCell{1, 3}));
    keys({Qt::Key_Space});
    EXPECT_EQ(notesOn(), std::vector<int>{48});
    keys({Qt::Key_Home, Qt::Key_Space}); // the open A
    EXPECT_EQ(notesOn(), (std::vector<int>{48, 45}));
}

TEST_F(FretboardKeysTest, TheFocusCellIsOutlinedOnlyWhileTheBoardHasTheFocus) {
    keys({Qt::Key_Right});
    EXPECT_EQ(board()->paintInput().focusCell, (BoardCell{0, 1}));
    // The same input without its focus cell, so that the outline is the one thing that can make
    // the two images differ.
    FretboardInput plain = board()->paintInput();
    plain.focusCell.reset();
    QImage with(kFretButtonSize, QImage::Format_RGB32);
    QImage without(kFretButtonSize, QImage::Format_RGB32);
    {
        QPainter p(&with);
        paintFretboard(p, board()->paintInput());
    }
    {
        QPainter p(&without);
        paintFretboard(p, plain);
    }
    EXPECT_NE(with, without);
    // Outside the ring around the cell nothing differs.
    const QRect ring = fretCellRect(0, 1).adjusted(-2, -2, 3, 3);
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (!ring.contains(x, y)) {
                ASSERT_EQ(with.pixel(x, y), without.pixel(x, y)) << x << "," << y;
            }
        }
    }
    board()->clearFocus();
    EXPECT_FALSE(board()->paintInput().focusCell.has_value());
}

TEST_F(FretboardKeysTest, EnterChecksTheFocusCellInFreeConfigurationModeOnly) {
    keys({Qt::Key_Up, Qt::Key_Up, Qt::Key_Right, Qt::Key_Right}); // D string, fret 2
    const FretboardLayer before = bar->model().config.checked;
    keys({Qt::Key_Return});
    EXPECT_EQ(bar->model().config.checked, before) << "not in free configuration mode";
    // Locking copies the lit notes into the checked layer, so whether D string fret 2 starts
    // checked depends on the current chord. The test compares with the state found here, not with
    // a fixed value.
    ASSERT_TRUE(commands.sendCommand(ID_FRET_LOCK_CONFIG));
    const int wasChecked = bar->model().config.checked[2][2];
    keys({Qt::Key_Return});
    EXPECT_NE(bar->model().config.checked[2][2] != 0, wasChecked != 0);
    keys({Qt::Key_Enter});
    EXPECT_EQ(bar->model().config.checked[2][2] != 0, wasChecked != 0);
}

TEST_F(FretboardKeysTest, LeftHandedTheArrowsFollowTheMirroredBoard) {
    state.view().setLeftHanded(true);
    // The flag changed after the board was built and must still take effect. Left now leads away
    // from the nut, so two presses from fret 0 reach fret 2, note 40 + 2 = 42.
    keys({Qt::Key_Left, Qt::Key_Left});
    EXPECT_EQ(board()->focusCell(), (BoardCell{0, 2}));
    keys({Qt::Key_Space}); // low E, fret 2: F#
    EXPECT_EQ(notesOn(), std::vector<int>{42});
}

TEST_F(FretboardKeysTest, TheTracingBoxNamesTheFocusCellWhileTracing) {
    state.fretboard().setMouseTracing(1);
    keys({Qt::Key_Right});
    EXPECT_EQ(bar->tracingBox()->text(), tracingText(cellPanelPoint({0, 1})));
}

TEST_F(FretboardKeysTest, ScreenReadersFindATableOfNamedCellsAndTheFocusCell) {
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(board());
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Table);
    EXPECT_EQ(iface->text(QAccessible::Name), "Fretboard display");
    EXPECT_EQ(iface->text(QAccessible::Description), "Shows the current chord (or scale)");
    ASSERT_EQ(iface->childCount(), 6 * 25);
    // The high string's row first, the nut at the left.
    QAccessibleInterface *first = iface->child(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->role(), QAccessible::Cell);
    EXPECT_EQ(first->parent(), iface);
    EXPECT_EQ(iface->indexOfChild(first), 0);
    EXPECT_TRUE(first->text(QAccessible::Name).startsWith(tracingText(cellPanelPoint({5, 0}))));
    EXPECT_EQ(iface->child(0), first) << "children are made once";
    EXPECT_EQ(first->rect(), QRect(board()->mapToGlobal(fretCellRect(5, 0).topLeft()), QSize(11, 10)));

    keys({Qt::Key_Right, Qt::Key_Right, Qt::Key_Right});
    QAccessibleInterface *focus = iface->focusChild();
    ASSERT_NE(focus, nullptr);
    // Children run row by row from the high string, 25 to a row, so a cell's index is (5 - string)
    // * 25 + fret. String 0 at fret 3 is 5 * 25 + 3 = 128.
    EXPECT_EQ(iface->indexOfChild(focus), 5 * 25 + 3);
    EXPECT_TRUE(focus->state().focused);
    EXPECT_FALSE(first->state().focused);
    EXPECT_EQ(iface->childAt(focus->rect().center().x(), focus->rect().center().y()), focus);
    // Zoomed, the boxes are where the scaled board draws the cells.
    board()->resize(kFretButtonSize * 2);
    // The interface obtained before the resize must work its rectangle out anew: 11 by 10 becomes
    // 22 by 20, and the offset doubles too.
    EXPECT_EQ(first->rect(), QRect(board()->mapToGlobal(fretCellRect(5, 0).topLeft() * 2), QSize(22, 20)));
    board()->resize(kFretButtonSize);

    // C Major's fifth position, x 3 2 0 1 0, lights the A string's third
    // fret (the root) and the D string's second, and not the D's third.
    state.chord().setChord(0, QStringLiteral("C"), QStringLiteral("Major"), 4);
    ASSERT_NE(board()->model().notes[1][3], 0);
    EXPECT_TRUE(iface->child(4 * 25 + 3)->text(QAccessible::Name).endsWith(", root"));
    EXPECT_TRUE(iface->child(3 * 25 + 2)->text(QAccessible::Name).endsWith(", lit"));
    EXPECT_TRUE(iface->child(3 * 25 + 2)->state().selected);
    EXPECT_FALSE(iface->child(3 * 25 + 3)->state().selected);
    // An unlit cell's name ends with the note itself, without a suffix: D string, 50 + 3 = 53, an
    // F.
    EXPECT_TRUE(iface->child(3 * 25 + 3)->text(QAccessible::Name).endsWith("note: F"));
}
