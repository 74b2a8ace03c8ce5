/*
 * Drives a modal save dialog from zero-delay timers, because askSaveFileName does not return until
 * its dialog has closed. Each timer is queued before the call that blocks and fires inside the
 * nested event loop. The file name that comes back and the question shown on the way are then
 * compared; a second test reads suffixes out of filter strings.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include "qt_test_app.h"
#include "widgets/file_dialog.h"

namespace {

// Bound at namespace scope, so the call happens during static initialisation rather than inside a
// test.
const auto &kQtApp = testAppEnvironment<QApplication>();

TEST(SaveFileDialog, ANameWithoutItsSuffixAsksBeforeReplacingTheFileThatIsWritten) {
    QTemporaryDir dir;
    const QString existing = QDir(dir.path()).filePath("song.cms");
    {
        // The inner block ends the QFile's life, which flushes and closes it before the dialog
        // looks at the directory.
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    QString question;
    // The user types "song" and presses Save; a replace question, if one
    // comes, is read and answered No.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // Queued before accept() below, which may block in the question box. With no box the cast
        // gives null and question stays empty.
        QTimer::singleShot(0, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                question = box->text();
                box->button(QMessageBox::No)->click();
            }
            // After No the file dialog may still be open; rejecting it lets askSaveFileName
            // return.
            QTimer::singleShot(0, [] {
                if (auto *open = qobject_cast<QFileDialog *>(QApplication::activeModalWidget()))
                    open->reject();
            });
        });
        dialog->findChild<QLineEdit *>()->setText("song");
        // accept() is protected in QFileDialog but public in QDialog; the virtual call still
        // reaches the file dialog's own version.
        static_cast<QDialog *>(dialog)->accept();
    });
    const QString chosen = askSaveFileName(nullptr, "Save As", dir.path(), "Chord Sequences (*.cms)", "cms");
    EXPECT_TRUE(question.contains("song.cms")) << qPrintable(question);
    EXPECT_TRUE(chosen.isEmpty()) << "No keeps the old file: " << qPrintable(chosen);

    // A new name gets the suffix without a question.
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QLineEdit *>()->setText("new song");
        static_cast<QDialog *>(dialog)->accept();
    });
    EXPECT_EQ(askSaveFileName(nullptr, "Save As", dir.path(), "Chord Sequences (*.cms)", "cms"),
              QDir(dir.path()).filePath("new song.cms"));
}

TEST(SaveFileDialog, TheSuffixOfAFilter) {
    EXPECT_EQ(filterSuffix("MIDI Files (*.mid)"), "mid");
    EXPECT_EQ(filterSuffix("PDF Files (*.pdf)"), "pdf");
    EXPECT_EQ(filterSuffix("Everything (*)"), "");
}

} // namespace
