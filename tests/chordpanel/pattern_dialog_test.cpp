/*
 * Opens the real pattern dialog and works it through its own widgets, then compares three things:
 * the working pattern being edited, the result handed back, and what the grid shows. File prompts
 * are answered by a callback and messages are caught by a recorder, so no test waits for a person.
 * Grid items count down the six strings before moving to the next step, and the item numbers in
 * the tests rely on that. The last test needs no dialog: it paints single cells into small images
 * and reads their pixels.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

#include "chordpanel/pattern_dialog.h"
#include "chordpanel/pattern_grid.h"
#include "message_recorder.h"
#include "qt_test_app.h"
#include "res/ids.h"
#include "sound/strum_pattern_file.h"
#include <QApplication>

namespace {

// Three cells lie inside the length of 32 and two beyond it, so a test can tell whether hidden
// steps are lost.
StrumPattern samplePattern() {
    StrumPattern p;
    p.length = 32;
    for (auto &row : p.cells)
        row.fill(0);
    p.cells[0][0] = 1;  // high E, step 0
    p.cells[5][3] = 1;  // low E, step 3
    p.cells[2][20] = 1; // G, step 20
    p.cells[4][40] = 1; // beyond the length: kept, never shown
    p.cells[1][63] = 1;
    return p;
}

// Row 2 at step 20 is item 20 * 6 + 2 = 122. The step must be below the shown length, because
// later steps have no item to ask.
bool cellShownOn(const CPatternDlg &dialog, int row, int step) {
    const int item = step * 6 + row;
    return dialog.grid()->item(item)->isSelected();
}

class PatternDialogTest : public ::testing::Test {
protected:
    // Widgets need a running QApplication, so it must exist before a test builds its dialog.
    PatternDialogTest() { testApp(); }

    // Handles the pending events, so the layout is settled before positions are measured or
    // clicked.
    void show(CPatternDlg &dialog) {
        dialog.show();
        QApplication::processEvents();
    }

    // Searches by text because the list does not start at 1: its first entry is 64. The change of
    // index is what makes the dialog react, as it would for a user.
    void chooseLength(CPatternDlg &dialog, int length) {
        QComboBox *list = dialog.lengthList();
        list->setCurrentIndex(list->findText(QString::number(length)));
    }

    // Scrolls first and measures afterwards. The rectangle is relative to the viewport, so one
    // taken before the scrolling would send the click to the wrong place.
    void clickItem(CPatternDlg &dialog, int item) {
        PatternGridList *grid = dialog.grid();
        grid->scrollToItem(grid->item(item));
        const QRect rect = grid->visualItemRect(grid->item(item));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
    }
};

TEST_F(PatternDialogTest, GridHasSixStringsAColumnAndAColumnAStep) {
    CPatternDlg dialog(samplePattern());
    show(dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Pattern settings"));
    PatternGridList *grid = dialog.grid();
    ASSERT_EQ(grid->count(), 6 * 32);
    const QRect first = grid->visualItemRect(grid->item(0));
    // Samples both ends of a column and the last item. Item 13 is column 2, row 1, so it sits 30
    // pixels right of and 15 below the first.
    for (int i : {1, 5, 6, 7, 13, 191}) {
        const QRect rect = grid->visualItemRect(grid->item(i));
        EXPECT_EQ(rect.left() - first.left(), 15 * (i / 6)) << i;
        EXPECT_EQ(rect.top() - first.top(), 15 * (i % 6)) << i;
        EXPECT_EQ(rect.width(), 15) << i;
    }
    // The viewport holds six items a column and not a seventh.
    EXPECT_GE(grid->viewport()->height(), 6 * 15);
    EXPECT_LT(grid->viewport()->height(), 7 * 15);
    // Selected exactly where the cells sound.
    int selected = 0;
    // The pattern has five cells set, but only the three within the length have an item to select.
    for (int i = 0; i < grid->count(); ++i)
        selected += grid->item(i)->isSelected() ? 1 : 0;
    EXPECT_EQ(selected, 3);
    EXPECT_TRUE(cellShownOn(dialog, 0, 0));
    EXPECT_TRUE(cellShownOn(dialog, 5, 3));
    EXPECT_TRUE(cellShownOn(dialog, 2, 20));
    EXPECT_EQ(dialog.lengthList()->currentText(), QStringLiteral("32"));
    EXPECT_EQ(dialog.lengthList()->count(), 64);
    EXPECT_EQ(dialog.lengthList()->itemText(0), QStringLiteral("64"));
    // Controls are found by their object name, which is the numeric id written as text.
    EXPECT_EQ(dialog.findChild<QComboBox *>(QString::number(IDC_PATTERN_NAME))->currentText(),
              QStringLiteral("Current Pattern"));
}

TEST_F(PatternDialogTest, ClickingACellTogglesItAndOkHandsItBack) {
    const StrumPattern original = samplePattern();
    CPatternDlg dialog(original);
    show(dialog);
    // Step 4 times six strings plus row 1 is item 25.
    clickItem(dialog, 4 * 6 + 1); // B string, step 4: on
    clickItem(dialog, 0);         // high E, step 0: off
    EXPECT_EQ(dialog.workingPattern().cells[1][4], 1);
    EXPECT_EQ(dialog.workingPattern().cells[0][0], 0);
    // Edits stay in the working pattern. The result changes only once the dialog is accepted.
    EXPECT_EQ(dialog.result().cells, original.cells); // not yet accepted
    dialog.findChild<QPushButton *>(QString::number(IDOK))->click();
    EXPECT_EQ(dialog.result().cells[1][4], 1);
    EXPECT_EQ(dialog.result().cells[0][0], 0);
    EXPECT_EQ(dialog.result().cells[4][40], 1);
}

TEST_F(PatternDialogTest, CancelHandsBackThePatternPassedIn) {
    const StrumPattern original = samplePattern();
    CPatternDlg dialog(original);
    show(dialog);
    // Changes both a cell and the length, so cancelling has to discard the two kinds of edit.
    clickItem(dialog, 7);
    chooseLength(dialog, 5);
    dialog.findChild<QPushButton *>(QString::number(IDCANCEL))->click();
    EXPECT_EQ(dialog.result().length, original.length);
    EXPECT_EQ(dialog.result().cells, original.cells);
}

TEST_F(PatternDialogTest, ShorterLengthHidesStepsThatComeBackUnchanged) {
    CPatternDlg dialog(samplePattern());
    show(dialog);
    chooseLength(dialog, 8);
    EXPECT_EQ(dialog.workingPattern().length, 8);
    // Eight steps of six strings are 48 items, so the last one, 47, lies in column 7.
    EXPECT_EQ(dialog.grid()->count(), 48);
    const QRect last = dialog.grid()->visualItemRect(dialog.grid()->item(47));
    const QRect first = dialog.grid()->visualItemRect(dialog.grid()->item(0));
    EXPECT_EQ(last.left() - first.left(), 7 * 15); // 8 columns
    chooseLength(dialog, 32);
    EXPECT_EQ(dialog.grid()->count(), 192);
    EXPECT_TRUE(cellShownOn(dialog, 2, 20));
    // Going to 8 steps and back must not touch any cell: the length decides what is shown, not
    // what is stored.
    EXPECT_EQ(dialog.workingPattern().cells, samplePattern().cells);
}

TEST_F(PatternDialogTest, NewGivesThirtyTwoEmptySteps) {
    StrumPattern p = samplePattern();
    // Starts from 12, so that the 32 expected below can only come from the New button.
    p.length = 12;
    CPatternDlg dialog(p);
    show(dialog);
    EXPECT_EQ(dialog.lengthList()->currentText(), QStringLiteral("12"));
    dialog.findChild<QPushButton *>(QString::number(IDC_PATTERN_NEW))->click();
    EXPECT_EQ(dialog.workingPattern().length, 32);
    // Covers all the stored steps, so cells beyond the new length are cleared as well.
    for (const auto &row : dialog.workingPattern().cells)
        for (std::int32_t cell : row)
            EXPECT_EQ(cell, 0);
    EXPECT_EQ(dialog.lengthList()->currentText(), QStringLiteral("32"));
    EXPECT_EQ(dialog.grid()->selectedItems().size(), 0);
    dialog.accept();
    EXPECT_EQ(dialog.result().length, 32);
}

TEST_F(PatternDialogTest, SaveAndLoadRoundTripEveryCellWithThePromptsOfTheDialogs) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("walk.ptn"));
    std::vector<PatternFileRequest> asked;
    // The callback reads this variable at each prompt, so changing it later changes the next
    // answer. An empty path stands for a cancelled prompt.
    QString answer = path;

    StrumPattern p = samplePattern();
    p.length = 20;
    CPatternDlg dialog(p);
    dialog.setFileAsker([&](QWidget *parent, const PatternFileRequest &request) {
        EXPECT_EQ(parent, &dialog);
        asked.push_back(request);
        return answer;
    });
    show(dialog);
    dialog.findChild<QPushButton *>(QString::number(IDC_PATTERN_SAVE))->click();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].kind, PatternFileRequest::Kind::Save);
    EXPECT_EQ(asked[0].title, QStringLiteral("Save pattern as...."));
    EXPECT_EQ(asked[0].filter, QStringLiteral("Pattern files (*.ptn)"));
    EXPECT_EQ(asked[0].defaultSuffix, QStringLiteral("ptn"));
    // Six strings of 64 four-byte cells are 1536 bytes, and the length adds 4. The size is the
    // same for every pattern length.
    EXPECT_EQ(QFile(path).size(), 1540);

    // Empties the pattern first, so the cells compared after loading must have come from the file.
    dialog.newPattern();
    dialog.findChild<QPushButton *>(QString::number(IDC_PATTERN_LOAD))->click();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].kind, PatternFileRequest::Kind::Open);
    EXPECT_EQ(asked[1].title, QStringLiteral("Open pattern file"));
    EXPECT_EQ(asked[1].filter, QStringLiteral("Pattern files (*.ptn)"));
    EXPECT_EQ(dialog.workingPattern().length, 20);
    EXPECT_EQ(dialog.workingPattern().cells, p.cells); // beyond the length too
    EXPECT_EQ(dialog.lengthList()->currentText(), QStringLiteral("20"));
    EXPECT_EQ(dialog.grid()->count(), 120);
    EXPECT_TRUE(cellShownOn(dialog, 5, 3));

    // A cancelled load keeps the pattern and shows it again.
    answer.clear();
    chooseLength(dialog, 4);
    dialog.loadPattern();
    EXPECT_EQ(dialog.workingPattern().length, 4);
    EXPECT_EQ(dialog.grid()->count(), 24);
}

TEST_F(PatternDialogTest, ALengthOutsideOneToSixtyFourIsRefusedWithAMessage) {
    QTemporaryDir dir;
    // The nearest values outside each end of the range, and a negative one.
    for (const std::int32_t length : {0, 65, -3}) {
        StrumPattern bad = samplePattern();
        bad.length = length;
        const QString path = dir.filePath(QStringLiteral("bad%1.ptn").arg(length));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(writeStrumPatternBytes(bad));
        // Closing writes out what is still buffered, so the dialog reads a complete file.
        file.close();

        CPatternDlg dialog(samplePattern());
        dialog.setFileAsker([&](QWidget *, const PatternFileRequest &) { return path; });
        show(dialog);
        // Created after the dialog is shown and anew for each length, so the count covers just
        // this load.
        MessageRecorder recorder;
        dialog.loadPattern();
        ASSERT_EQ(recorder.messages.size(), 1u) << length;
        EXPECT_TRUE(recorder.messages[0].text.contains(QStringLiteral("1 to 64")))
            << recorder.messages[0].text.toStdString();
        EXPECT_EQ(dialog.workingPattern().length, 32);
        // The cells must match too: a bad length refuses the file as a whole.
        EXPECT_EQ(dialog.workingPattern().cells, samplePattern().cells);
        EXPECT_EQ(dialog.grid()->count(), 192);
    }
}

TEST_F(PatternDialogTest, AShortFileIsRefusedByNameAndChangesNothing) {
    QTemporaryDir dir;
    StrumPattern other = samplePattern();
    // Length and cells differ from the sample in the dialog, so a load that stopped halfway would
    // be noticed.
    other.length = 16;
    other.cells[3][3] = 1;
    const QString path = dir.filePath(QStringLiteral("half.ptn"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 770 is half of the full 1540 bytes.
    file.write(writeStrumPatternBytes(other).first(770));
    file.close();

    CPatternDlg dialog(samplePattern());
    dialog.setFileAsker([&](QWidget *, const PatternFileRequest &) { return path; });
    show(dialog);
    MessageRecorder recorder;
    dialog.loadPattern();
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_TRUE(recorder.messages[0].text.contains(path));
    EXPECT_EQ(dialog.workingPattern().length, 32);
    EXPECT_EQ(dialog.workingPattern().cells, samplePattern().cells);
}

TEST_F(PatternDialogTest, AMissingFileIsReportedAndChangesNothing) {
    CPatternDlg dialog(samplePattern());
    // The directory does not exist, so the same path fails for reading and for writing.
    dialog.setFileAsker(
        [](QWidget *, const PatternFileRequest &) { return QStringLiteral("/nonexistent/x.ptn"); });
    show(dialog);
    MessageRecorder recorder;
    dialog.loadPattern();
    EXPECT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(dialog.workingPattern().cells, samplePattern().cells);
    dialog.savePattern();
    // The recorder keeps the earlier message, so a failed save brings the total to two.
    EXPECT_EQ(recorder.messages.size(), 2u);
}

// The cell painter: the square two pixels in, the cross, the focus fill.
TEST(PatternCell, SquareCrossAndFocusFill) {
    testApp();
    const QRgb white = qRgb(255, 255, 255);
    const QRgb outline = qRgb(20, 100, 10);
    const QRgb cross = qRgb(50, 200, 0);
    // Paints one 15-pixel cell at the origin on white, so a pixel the painter leaves alone stays
    // white.
    auto paint = [&](bool selected, bool focused) {
        QImage image(15, 15, QImage::Format_RGB32);
        image.fill(white);
        QPainter painter(&image);
        paintPatternCell(painter, {0, 0, 15, selected, focused});
        return image;
    };
    // Forces the alpha to opaque, because qRgb colours carry full alpha and the comparison takes
    // in all four bytes.
    auto px = [](const QImage &image, int x, int y) { return image.pixel(x, y) | 0xFF000000u; };
    // Square from (2, 2) to (13, 13), exclusive.
    const QImage off = paint(false, false);
    EXPECT_EQ(px(off, 2, 2), outline);
    EXPECT_EQ(px(off, 12, 12), outline);
    EXPECT_EQ(px(off, 13, 13), white);
    EXPECT_EQ(px(off, 1, 1), white);
    EXPECT_EQ(px(off, 7, 7), white);
    EXPECT_EQ(px(off, 5, 5), white);

    const QImage focusedOff = paint(false, true);
    // Focus on an empty cell fills the inside with black and leaves the outline alone.
    EXPECT_EQ(px(focusedOff, 7, 7), qRgb(0, 0, 0));
    EXPECT_EQ(px(focusedOff, 2, 2), outline);

    // A selected cell has to look the same with and without focus: the cross takes the place of
    // the black fill.
    for (const bool focused : {false, true}) {
        const QImage on = paint(true, focused);
        EXPECT_EQ(px(on, 5, 5), cross) << focused; // on the first diagonal
        // The second diagonal runs where x + y is 14, as in 9 + 5. The point (7, 3) below is on
        // neither diagonal.
        EXPECT_EQ(px(on, 9, 5), cross) << focused; // on the second one
        EXPECT_EQ(px(on, 7, 3), white) << focused; // between the arms, not filled
        EXPECT_EQ(px(on, 2, 2), outline) << focused;
    }
}

} // namespace
