// What screen readers find in the chord panel's custom-painted parts, and
// the pattern grid driven by keys alone.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QListWidget>
#include <QTest>

#include "chordpanel/chord_button.h"
#include "chordpanel/chord_diagram_accessible.h"
#include "chordpanel/current_chord.h"
#include "chordpanel/pattern_dialog.h"
#include "chordpanel/pattern_grid.h"
#include "chordpanel/pattern_grid_accessible.h"
#include "qt_test_app.h"
#include "settings/app_state.h"
#include "settings/current_chord_store.h"
#include "settings/tuning_store.h"

namespace {

// Bound at namespace scope, so the QApplication environment is requested before a test body builds
// its first widget.
const auto &kQtApp = testAppEnvironment<QApplication>();

// Takes ints so the cases can be written as plain brace lists; each value is narrowed to uint8_t
// and must therefore stay within 0 to 255. Setting valid separates these shapes from the
// value-initialised ChordPosition{}, which is expected to read as "no fingering".
ChordPosition shape(std::array<int, 6> frets, std::array<int, 6> fingers) {
    ChordPosition p{};
    for (std::size_t s = 0; s < 6; ++s) {
        p.frets[s] = static_cast<uint8_t>(frets[s]);
        p.fingers[s] = static_cast<uint8_t>(fingers[s]);
    }
    p.valid = 1;
    return p;
}

// One call and its expected text; position counts from zero, so 2 with a count of 4 is spoken as
// "position 3 of 4".
struct NameCase {
    const char *root;
    const char *type;
    int position;
    int count;
    ChordPosition fingering;
    int capo;
    const char *name;
};

// Frets 199 and 200 both read as "x". A muted string keeps its place among the frets but is
// dropped from the fingers: the first case lists six frets and five fingers, with "-" for a
// sounding string that has no finger. The capo is mentioned only when it isn't zero.
TEST(ChordDiagramName, SaysTheChordThePositionTheFretsAndTheFingersOfTheSoundingStrings) {
    const NameCase cases[] = {
        {"C", "Major", 0, 5, shape({200, 3, 2, 0, 1, 0}, {200, 3, 2, 200, 1, 200}), 0,
         "C Major, position 1 of 5: x 3 2 0 1 0, fingers 3 2 - 1 -"},
        // A finger stored on an open string is no finger.
        {"A", "Minor", 2, 4, shape({199, 0, 2, 2, 1, 0}, {200, 1, 2, 3, 1, 4}), 0,
         "A Minor, position 3 of 4: x 0 2 2 1 0, fingers - 2 3 1 -"},
        {"F#\\Gb", "Dominant 7th (7)", 0, 8, shape({2, 4, 2, 3, 2, 2}, {1, 3, 1, 2, 1, 1}), 2,
         "F#/Gb Dominant 7th (7), position 1 of 8: 2 4 2 3 2 2, fingers 1 3 1 2 1 1, capo 2"},
        {"C", "Nonexistent", 0, 0, ChordPosition{}, 0, "C Nonexistent, no fingering"},
    };
    for (const NameCase &c : cases)
        EXPECT_EQ(chordDiagramAccessibleName(c.root, c.type, c.position, c.count, c.fingering, c.capo), c.name);
}

// The interface is fetched once and asked again after the second setChord, so a name cached at
// creation would fail here.
TEST(ChordDiagramAccessible, AGraphicNamedByTheChordItShowsNow) {
    AppState state(QStringLiteral("/tmp"));
    CurrentChordModel model(state);
    CChordButton button(model);
    state.chord().setChord(0, QStringLiteral("C"), QStringLiteral("Major"), 4);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&button);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Graphic);
    EXPECT_EQ(iface->text(QAccessible::Name).toStdString(), "C Major, position 5 of 5: x 3 2 0 1 0, fingers 4 3 - 2 -");
    state.chord().setChord(9, QStringLiteral("A"), QStringLiteral("Minor (m)"), 0);
    EXPECT_TRUE(iface->text(QAccessible::Name).startsWith("A Minor (m), position 1 of ")) << qPrintable(iface->text(QAccessible::Name));
}

class PatternGridKeysTest : public ::testing::Test {
protected:
    // Key presses need a shown, focused grid. NoUpdate makes row 0 current without touching the
    // selection, so the tests count their moves from string 1, step 1 with the pattern still
    // empty.
    PatternGridKeysTest() : dialog(emptyStrumPattern()) {
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        dialog.activateWindow();
        dialog.grid()->setFocus(Qt::TabFocusReason);
        dialog.grid()->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    }
    void keys(std::initializer_list<Qt::Key> list) {
        for (Qt::Key key : list)
            QTest::keyClick(dialog.grid(), key);
    }

    CPatternDlg dialog;
};

} // namespace

TEST_F(PatternGridKeysTest, ArrowsMoveAndSpaceSwitchesTheCell) {
    // Cells are indexed [string][step] from zero: two Rights and one Down lead from [0][0] to
    // [1][2].
    keys({Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Space}); // step 3, B string
    EXPECT_NE(dialog.workingPattern().cells[1][2], 0);
    // Continues from [1][2]: two Downs reach [3][2], then Left reaches [3][1].
    keys({Qt::Key_Down, Qt::Key_Down, Qt::Key_Space, Qt::Key_Left, Qt::Key_Space}); // D string, steps 3 and 2
    EXPECT_NE(dialog.workingPattern().cells[3][2], 0);
    EXPECT_NE(dialog.workingPattern().cells[3][1], 0);
    keys({Qt::Key_Space}); // off again
    EXPECT_EQ(dialog.workingPattern().cells[3][1], 0);
    EXPECT_EQ(dialog.workingPattern().cells[1][2], 1) << "moving does not switch cells";
    // Three cells were switched on and one off again, so exactly two remain; a stray switch
    // elsewhere would change the total.
    int on = 0;
    for (const auto &row : dialog.workingPattern().cells)
        for (int cell : row)
            on += cell != 0;
    EXPECT_EQ(on, 2);
}

TEST_F(PatternGridKeysTest, ScreenReadersFindATableOfStringsAndSteps) {
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(dialog.grid());
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Table);
    EXPECT_EQ(iface->text(QAccessible::Name), "Pattern");
    ASSERT_EQ(iface->childCount(), 6 * 32);
    // Row by row: the high E's 32 steps first.
    EXPECT_EQ(iface->child(0)->text(QAccessible::Name), "String 1, step 1, off");
    EXPECT_EQ(iface->child(1)->text(QAccessible::Name), "String 1, step 2, off");
    EXPECT_EQ(iface->child(32)->text(QAccessible::Name), "String 2, step 1, off");
    EXPECT_EQ(iface->child(0)->role(), QAccessible::Cell);

    keys({Qt::Key_Right, Qt::Key_Down, Qt::Key_Space}); // string 2, step 2
    QAccessibleInterface *focus = iface->focusChild();
    ASSERT_NE(focus, nullptr);
    // Children run string by string, so string 2, step 2 is 1 * 32 + 1 = 33.
    EXPECT_EQ(iface->indexOfChild(focus), 32 + 1);
    EXPECT_EQ(focus->text(QAccessible::Name), "String 2, step 2, on");
    EXPECT_TRUE(focus->state().selected);
    EXPECT_TRUE(focus->state().focused);
    // The list model runs step by step instead, six strings to a step, so the same cell is row 7
    // there.
    const QRect item = dialog.grid()->visualRect(dialog.grid()->model()->index(1 * 6 + 1, 0));
    // visualRect is relative to the viewport while accessible rectangles use screen coordinates,
    // hence the mapping of the corner; the size carries over unchanged.
    EXPECT_EQ(focus->rect(), QRect(dialog.grid()->viewport()->mapToGlobal(item.topLeft()), item.size()));
}
