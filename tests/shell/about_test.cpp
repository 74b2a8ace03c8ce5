/*
 * Checks the texts behind the about box and the two dialogs themselves. The text functions turn
 * byte counts into whole kilobytes and a failed disk query into "Unavailable"; they are tried with
 * fixed figures first and then on the running system, where only the form of the result is known.
 * The dialogs are searched for their child labels and buttons.
 */
#include "shell/about_dialog.h"
#include "shell/about_info.h"
#include "shell/author_dialog.h"
#include "widgets/panel_templates.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <QApplication>

#include "qt_test_app.h"

namespace {

// Initialised before main, ahead of the tests. Qt needs a QApplication before the first widget is
// made, which the dialog tests depend on.
const auto &kQtApp = testAppEnvironment<QApplication>();

TEST(AboutInfo, MemoryInKilobytesRoundedDown) {
    EXPECT_EQ(physicalMemoryText(0), "0 KB");
    EXPECT_EQ(physicalMemoryText(2048ull * 1024 + 1023), "2048 KB");
    // The ull suffix keeps the product in 64 bits; 16 GB doesn't fit in a 32-bit int.
    EXPECT_EQ(physicalMemoryText(16ull * 1024 * 1024 * 1024), "16777216 KB");
    const QString actual = physicalMemoryText();
    // The pattern allows no leading zero, so a real machine must not report "0 KB".
    EXPECT_TRUE(QRegularExpression("^[1-9][0-9]* KB$").match(actual).hasMatch()) << qPrintable(actual);
}

TEST(AboutInfo, DiskSpaceNamesTheMountPointOfTheFolder) {
    EXPECT_EQ(diskSpaceText(10ull * 1024 + 512, "/home"), "10 KB Free on /home");
    EXPECT_EQ(diskSpaceText(DiskFigures{true, 2048 + 1023, "/srv/music"}), "2 KB Free on /srv/music");
    // A chroot's mount table does not name the folder.
    EXPECT_EQ(diskSpaceText(DiskFigures{}), "Unavailable");
    // Where the system names the folder's file system, its mount point
    // holds the folder.
    QTemporaryDir dir;
    const DiskFigures real = diskFiguresOf(dir.path());
    if (real.valid) {
        // Mount points are real paths, so symbolic links in the temporary folder's path are
        // resolved before the prefix is compared.
        const QString folder = QFileInfo(dir.path()).canonicalFilePath();
        EXPECT_TRUE(folder.startsWith(real.mountPoint)) << qPrintable(folder) << " on " << qPrintable(real.mountPoint);
        // Free space can change between the two queries, so only the ending is compared, not the
        // number.
        EXPECT_TRUE(diskSpaceText(dir.path()).endsWith(" KB Free on " + real.mountPoint));
    }
}

TEST(AboutInfo, DiskSpaceThatCannotBeReadIsUnavailable) {
    QTemporaryDir dir;
    // The parent folder exists, but the function must not fall back to its figures.
    EXPECT_EQ(diskSpaceText(dir.filePath("no/such/folder")), "Unavailable");
    EXPECT_EQ(diskSpaceText(QString()), "Unavailable");
}

TEST(AboutBox, ShowsNameVersionAndTheSystemLines) {
    // Both texts are passed in, so the checks don't depend on the machine. The box puts a label
    // before the memory text but shows the disk text as it is.
    CAboutDlg box("123 KB", "Unavailable");
    EXPECT_EQ(box.windowTitle(), "About Quor");
    EXPECT_EQ(box.memoryText(), "Physical memory: 123 KB");
    EXPECT_EQ(box.diskText(), "Unavailable");
    QStringList texts;
    for (const QLabel *label : box.findChildren<QLabel *>())
        texts << label->text();
    EXPECT_TRUE(texts.contains("Quor"));
    EXPECT_TRUE(texts.contains("Velisto Version 2.0"));
    for (const QString &text : texts)
        EXPECT_FALSE(text.contains("32 bit")) << qPrintable(text);
    EXPECT_EQ(box.size(), QSize(326, 224));
    QPushButton *ok = box.findChild<QPushButton *>();
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), "OK");
    // show() returns at once, where exec() would block the test until the box is closed.
    box.show();
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(box.result(), QDialog::Accepted);
}

TEST(AuthorBox, PictureFourLinesAndWow) {
    CAuthorDlg box;
    EXPECT_EQ(box.windowTitle(), "About the author...");
    int lines = 0;
    bool picture = false;
    for (const QLabel *label : box.findChildren<QLabel *>()) {
        // A label counts as the picture if it has a pixmap and as a line if it has text; empty
        // labels are skipped.
        if (!label->pixmap().isNull()) {
            picture = true;
            EXPECT_EQ(label->pixmap().size(), dialogUnitsToPixels({7, 7, 154, 106}).size());
        } else if (!label->text().isEmpty()) {
            ++lines;
        }
    }
    EXPECT_TRUE(picture);
    EXPECT_EQ(lines, 4);
    QPushButton *wow = box.findChild<QPushButton *>();
    ASSERT_NE(wow, nullptr);
    EXPECT_EQ(wow->text(), "WOW!");
    EXPECT_TRUE(wow->isDefault());
}

} // namespace
