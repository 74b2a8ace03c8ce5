/*
 * Drives the tip dialog as a user would, by clicking its buttons and pressing Escape, and compares
 * the displayed tip, the colours and the values left in the profile. Each test gets a scratch
 * directory with a two-tip file, and dialogs built one after another share m_profile, which is how
 * the reading position and the start-up choice pass between them.
 */
#include "scratch_profile.h"
#include "settings/profile.h"
#include "shell/tip_dialog.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>
#include <QApplication>

#include "qt_test_app.h"

namespace {

const auto &kQtApp = testAppEnvironment<QApplication>();

class TipDialogTest : public testing::Test {
protected:
    void SetUp() override {
        // The first line is a comment and is never shown, which leaves two tips: enough to see one
        // step forward and one wrap.
        QFile file(m_scratch.file("tips.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("; Quor tips\nTip A\nTip B\n");
    }
    QString tips() const { return m_scratch.file("tips.txt"); }
    // Matches the label exactly, including the "&" that marks the shortcut letter, and returns
    // null when no button has that text.
    static QPushButton *button(QDialog &dialog, const QString &text) {
        for (QPushButton *b : dialog.findChildren<QPushButton *>())
            if (b->text() == text)
                return b;
        return nullptr;
    }

    // Declared before m_profile, so it is constructed first and destroyed last.
    ScratchProfile m_scratch;
    Profile m_profile;
};

TEST_F(TipDialogTest, ShowsTipsInGreenOnBlackAndNextTipGoesOn) {
    CTipDlg dialog(m_profile, tips());
    EXPECT_EQ(dialog.windowTitle(), "Tip of the Day");
    EXPECT_EQ(dialog.tipText(), "Tip A\n");
    QPushButton *next = button(dialog, "&Next Tip");
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->isEnabled());
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(dialog.tipText(), "Tip B\n");
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(dialog.tipText(), "Tip A\n");

    QLabel *text = dialog.findChild<QLabel *>("tipText");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->palette().color(QPalette::WindowText), QColor(20, 170, 0));
    const QImage shot = dialog.grab().toImage();
    // The picture area (dialog units 20,17 to 210,128) is black below the
    // banner, where no text stands.
    EXPECT_EQ(shot.pixelColor(312, 205), QColor(Qt::black));
    EXPECT_NE(shot.pixelColor(5, 5), QColor(Qt::black));
}

TEST_F(TipDialogTest, WithoutATipsFileNextTipIsDisabled) {
    CTipDlg dialog(m_profile, m_scratch.file("missing.txt"));
    EXPECT_EQ(dialog.tipText(), "Tips file does not exist in the prescribed directory");
    EXPECT_FALSE(button(dialog, "&Next Tip")->isEnabled());
}

TEST_F(TipDialogTest, CloseStoresTheStartUpChoiceAndEscapeStoresNothing) {
    {
        CTipDlg dialog(m_profile, tips());
        EXPECT_TRUE(dialog.showAtStartup());
        dialog.findChild<QCheckBox *>()->setChecked(false);
        // The dialog has to be visible first, or the isVisible() check after Escape would prove
        // nothing.
        dialog.show();
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
    }
    // Tests for the key itself, because a missing entry and a stored "show" both read back as
    // true.
    EXPECT_FALSE(m_profile.settings().contains("Tip/StartUp"));
    {
        CTipDlg dialog(m_profile, tips());
        EXPECT_TRUE(dialog.showAtStartup());
        dialog.findChild<QCheckBox *>()->setChecked(false);
        QTest::mouseClick(button(dialog, "&Close"), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    // The stored value is inverted: 1 means the box was unchecked, so no tip at start-up.
    EXPECT_EQ(m_profile.tipStartUp(), 1);
    CTipDlg next(m_profile, tips());
    EXPECT_FALSE(next.showAtStartup());
    EXPECT_FALSE(next.findChild<QCheckBox *>()->isChecked());
}

// Building a dialog already reads a tip, even if it is never shown, so the second one starts at
// "Tip B".
TEST_F(TipDialogTest, NextDialogShowsTheTipAfterTheLastOneRead) {
    { CTipDlg dialog(m_profile, tips()); } // read "Tip A"
    CTipDlg dialog(m_profile, tips());
    EXPECT_EQ(dialog.tipText(), "Tip B\n");
}

} // namespace
