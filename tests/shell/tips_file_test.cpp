/*
 * Checks how tips are picked out of a text file and how reading resumes between uses. Constructing
 * a TipsFile reads one tip, readNextTip() moves on and wraps at the end, and the profile carries
 * the byte position, the file's time stamp and the start-up choice to the next object. Tests
 * therefore close one TipsFile in an inner block, adjust the profile or the file, and open
 * another.
 */
#include "message_recorder.h"
#include "scratch_profile.h"
#include "settings/profile.h"
#include "shell/tips_file.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

class TipsFileTest : public testing::Test {
protected:
    QString tipsPath() const { return m_profileDir.file("tips.txt"); }

    // The default stamp is fixed, so rewriting the file within a test does not by itself look like
    // a change. The file is closed before the stamp is set, since flushing buffered text later
    // would give it a new modification time.
    void writeTips(const QByteArray &content,
                   const QDateTime &stamp = QDateTime(QDate(2024, 3, 5), QTime(9, 7, 1))) {
        QFile file(tipsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        setStamp(stamp);
    }
    void setStamp(const QDateTime &stamp) {
        QFile file(tipsPath());
        // ReadWrite keeps the content; WriteOnly alone would truncate the file.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    }

    ScratchProfile m_profileDir;
    Profile m_profile;
};

// Lines starting with a semicolon, a space or a tab, and empty lines, are not tips. That leaves
// three, starting at bytes 54, 74 and 86.
const QByteArray kThreeTips = "; comments first\n"
                              " an indented line\n"
                              "\tand a tabbed one\n"
                              "\n"
                              "First tip.\n"
                              ";between\n"
                              "Second tip.\n"
                              "Third tip.\n";

TEST_F(TipsFileTest, MissingFileShowsItsTextAndWritesNoPosition) {
    {
        TipsFile tips(m_profile, m_profileDir.file("none.txt"));
        EXPECT_FALSE(tips.isOpen());
        EXPECT_EQ(tips.tipText(), "Tips file does not exist in the prescribed directory");
        tips.readNextTip();
        EXPECT_EQ(tips.tipText(), "Tips file does not exist in the prescribed directory");
        EXPECT_TRUE(tips.showAtStartup());
    }
    // Checked after the block, so that whatever the destructor might store is covered too.
    EXPECT_FALSE(m_profile.settings().contains("Tip/FilePos"));
    EXPECT_FALSE(m_profile.settings().contains("Tip/TimeStamp"));
    EXPECT_FALSE(m_profile.settings().contains("Tip/StartUp"));
}

TEST_F(TipsFileTest, CommentsBlanksAndEmptyLinesAreSkippedAndTheLastTipWrapsToTheFirst) {
    writeTips(kThreeTips);
    TipsFile tips(m_profile, tipsPath());
    ASSERT_TRUE(tips.isOpen());
    EXPECT_EQ(tips.tipText(), "First tip.\n"); // the line end is part of the tip
    tips.readNextTip();
    EXPECT_EQ(tips.tipText(), "Second tip.\n");
    tips.readNextTip();
    EXPECT_EQ(tips.tipText(), "Third tip.\n");
    tips.readNextTip();
    EXPECT_EQ(tips.tipText(), "First tip.\n");
}

TEST_F(TipsFileTest, NextUseGoesOnAfterTheLastTipRead) {
    writeTips(kThreeTips);
    {
        TipsFile tips(m_profile, tipsPath());
        tips.readNextTip(); // "Second tip."
    }
    const qint64 stored = m_profile.tipFilePos();
    // The position is a byte offset to the line after the last tip read: "Second tip." starts at
    // 74 and takes 12 bytes with its line end, giving 86.
    EXPECT_EQ(stored, kThreeTips.indexOf("Third tip."));
    TipsFile again(m_profile, tipsPath());
    EXPECT_EQ(again.tipText(), "Third tip.\n");
}

TEST_F(TipsFileTest, ChangedTimeStampStartsAgainFromTheFirstTip) {
    writeTips(kThreeTips);
    { TipsFile tips(m_profile, tipsPath()); }
    const QString firstStamp = m_profile.tipTimeStamp();
    // The day is padded with a space to two columns, hence the double space before 5.
    EXPECT_EQ(firstStamp, "Tue Mar  5 09:07:01 2024");

    // Only the stamp changes, not the text. With the old stamp the next tip would have been
    // "Second tip.".
    setStamp(QDateTime(QDate(2024, 3, 6), QTime(10, 0, 0)));
    TipsFile tips(m_profile, tipsPath());
    EXPECT_EQ(tips.tipText(), "First tip.\n");
    EXPECT_EQ(m_profile.tipTimeStamp(), "Wed Mar  6 10:00:00 2024");
}

// With no tip to find, the search has to give up after one pass through the file instead of
// wrapping forever. The second content is an empty file, where position 6 lies past the end.
TEST_F(TipsFileTest, FileOfCommentLinesOnlyGivesAnEmptyTipWithoutHanging) {
    for (const QByteArray &content : {QByteArray("; one\n  two\n\tthree\n\n;four"), QByteArray()}) {
        writeTips(content);
        m_profile.setTipFilePos(6); // a line start, so a full pass wraps once
        TipsFile tips(m_profile, tipsPath());
        EXPECT_TRUE(tips.tipText().isEmpty());
        tips.readNextTip();
        EXPECT_TRUE(tips.tipText().isEmpty());
    }
}

TEST_F(TipsFileTest, TipBeforeTheStoredPositionIsFoundAfterWrapping) {
    writeTips("Only tip\n; trailing comment\n; another\n");
    { TipsFile tips(m_profile, tipsPath()); }
    // "Only tip" takes 9 bytes and the first comment 19, so 28 is where "; another" starts. No tip
    // follows it, and the search must go round to byte 0.
    m_profile.setTipFilePos(28); // the last comment line, same time stamp
    TipsFile tips(m_profile, tipsPath());
    EXPECT_EQ(tips.tipText(), "Only tip\n");
}

TEST_F(TipsFileTest, LongLinesAreReadInPiecesOf999Bytes) {
    // The first piece is full at 999 bytes and has no line end; the remaining "bbb" and its line
    // end then count as a tip of their own.
    const QByteArray longLine = QByteArray(999, 'a') + QByteArray("bbb\n");
    writeTips(longLine + " skipped\nShort\n");
    TipsFile tips(m_profile, tipsPath());
    EXPECT_EQ(tips.tipText(), QString(999, 'a'));
    tips.readNextTip();
    EXPECT_EQ(tips.tipText(), "bbb\n");
    tips.readNextTip();
    EXPECT_EQ(tips.tipText(), "Short\n");
}

TEST_F(TipsFileTest, WindowsLineEndsReadLikePlainOnes) {
    // The second line holds only a line end and must count as empty, so the carriage return may
    // not be taken for text.
    writeTips("; comment\r\n\r\nTip one\r\nTip two\r\n");
    TipsFile tips(m_profile, tipsPath());
    EXPECT_EQ(tips.tipText(), "Tip one\n");
    tips.readNextTip();
    EXPECT_EQ(tips.tipText(), "Tip two\n");
}

TEST_F(TipsFileTest, PositionThatCannotBeReachedIsReportedAndLeavesNoTip) {
    writeTips(kThreeTips);
    { TipsFile tips(m_profile, tipsPath()); }
    m_profile.setTipFilePos(-5);
    // Set up before the TipsFile, because the message is raised while that object is being
    // constructed.
    MessageRecorder recorder;
    TipsFile tips(m_profile, tipsPath());
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, "Trouble reading the tips file");
    EXPECT_EQ(recorder.messages[0].caption, "Quor");
    EXPECT_TRUE(tips.tipText().isEmpty());
    tips.readNextTip(); // the dialog still works
    EXPECT_EQ(tips.tipText(), "First tip.\n");
}

TEST_F(TipsFileTest, PositionPastTheEndWrapsToTheFirstTip) {
    writeTips(kThreeTips);
    { TipsFile tips(m_profile, tipsPath()); }
    // Unlike a negative position, one past the end is no error: reading finds the end of the file
    // at once and wraps without a message.
    m_profile.setTipFilePos(10000);
    MessageRecorder recorder;
    TipsFile tips(m_profile, tipsPath());
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_EQ(tips.tipText(), "First tip.\n");
}

TEST_F(TipsFileTest, StartUpChoiceIsReadAndStored) {
    writeTips(kThreeTips);
    // Inverted storage: 1 means do not show and 0 means show. setShowAtStartup() is followed by
    // storeShowAtStartup(), which puts the choice in the profile.
    m_profile.setTipStartUp(1);
    {
        TipsFile tips(m_profile, tipsPath());
        EXPECT_FALSE(tips.showAtStartup());
        tips.setShowAtStartup(true);
        tips.storeShowAtStartup();
    }
    EXPECT_EQ(m_profile.tipStartUp(), 0);
    TipsFile tips(m_profile, tipsPath());
    EXPECT_TRUE(tips.showAtStartup());
    tips.setShowAtStartup(false);
    tips.storeShowAtStartup();
    EXPECT_EQ(m_profile.tipStartUp(), 1);
}

// The text has the layout of C's asctime() without its closing line end: English names, a
// space-padded day and a 24-hour clock.
TEST(TipsTimeStamp, CLibraryTextForm) {
    EXPECT_EQ(TipsFile::timeStampText(QDateTime(QDate(1993, 6, 30), QTime(21, 49, 8))),
              "Wed Jun 30 21:49:08 1993");
    EXPECT_EQ(TipsFile::timeStampText(QDateTime(QDate(2023, 1, 1), QTime(0, 0, 0))),
              "Sun Jan  1 00:00:00 2023");
}

} // namespace
