/*
 * Checks how fretboard configurations are saved, opened and edited through dialogs. A fake asker
 * stands in for the file dialog, so save and open run against real files in a temporary directory,
 * and a message recorder collects the error messages. The remaining tests work on the info dialog,
 * which shows a configuration's title and comments and writes them back only when accepted.
 * Throughout, comments have CRLF line ends in the configuration and plain LF in the text box.
 */
#include "fretboard/fretboard_config_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include "fretboard/fret_info_dialog.h"
#include "message_recorder.h"
#include "qt_test_app.h"
#include "widgets/code_page_guard.h"

namespace {

// Initialised at namespace scope, before a test body runs, because Qt widgets need a QApplication
// before the first one is constructed.
const auto &kQtApp = testAppEnvironment<QApplication>();

// Answers the file dialog with one path and remembers what it was asked.
struct FakeAsker {
    QString answer;
    std::vector<FretFileRequest> asked;
    // The returned function captures this, so the FakeAsker must outlive it. The answer is read at
    // each call, so a test may change it between dialogs; left unset, it acts as a cancelled
    // dialog.
    FretFileAsker asker() {
        return [this](QWidget *, const FretFileRequest &r) {
            asked.push_back(r);
            return answer;
        };
    }
};

// Sets the last string's highest cell, [5][24], in both layers, so a file layout that cuts a row
// or column short shows up in the round trip.
FretboardConfiguration sampleConfig() {
    FretboardConfiguration c;
    c.checked[2][0] = 1;
    c.checked[5][24] = 1;
    c.marked[5][24] = 1;
    c.title = QStringLiteral("Title");
    c.comments = QStringLiteral("a\r\nb");
    return c;
}

} // namespace

TEST(FretboardConfigDialogs, RequestsStartInTheConfigurationsFolder) {
    const FretFileRequest open = openConfigurationRequest(QStringLiteral("/home/u/quor"));
    EXPECT_EQ(open.kind, FretFileRequest::Kind::Open);
    EXPECT_EQ(open.title, QStringLiteral("Open fretboard configuration..."));
    EXPECT_EQ(open.filter, QStringLiteral("Fretboard files (*.frt)"));
    EXPECT_EQ(open.defaultSuffix, QStringLiteral("frt"));
    // cleanPath removes redundant separators, so the comparison does not depend on how the folder
    // was joined.
    EXPECT_EQ(QDir::cleanPath(open.start), QStringLiteral("/home/u/quor/Fretboard configurations"));
    const FretFileRequest save = saveConfigurationRequest(QStringLiteral("/home/u/quor"));
    EXPECT_EQ(save.kind, FretFileRequest::Kind::Save);
    EXPECT_EQ(save.filter, open.filter);
    EXPECT_EQ(save.defaultSuffix, open.defaultSuffix);
    EXPECT_EQ(save.start, open.start);
}

// Each case gives a start path, the folder expected and the name offered. A missing path falls
// back to its nearest existing parent, so a/b/c under the root opens in the root itself; text that
// is no path, or an empty string, falls back to the current directory.
TEST(FileDialogStart, OpensInTheFolderAndOffersANameOnlyForAnExistingFile) {
    QTemporaryDir dir;
    const QString root = QDir(dir.path()).absolutePath();
    QFile file(QDir(root).filePath(QStringLiteral("neck.bmp")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const struct {
        QString start;
        QString folder;
        QString name;
    } cases[] = {
        {root, root, {}},
        // Folders the program offers before anyone made them.
        {fretboardConfigurationsFolder(root), root, {}},
        {QDir(root).filePath(QStringLiteral("a/b/c")), root, {}},
        {QDir(root).filePath(QStringLiteral("neck.bmp")), root, QStringLiteral("neck.bmp")},
        // The background image path's placeholder is no file.
        {QStringLiteral("No image file loaded"), QDir::currentPath(), {}},
        {QString(), QDir::currentPath(), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.start.toStdString());
        const FileDialogStart start = fileDialogStart(c.start);
        // canonicalPath resolves symbolic links, so a temporary directory reached through one
        // still compares equal.
        EXPECT_EQ(QDir(start.folder).canonicalPath(), QDir(c.folder).canonicalPath());
        EXPECT_EQ(start.name, c.name);
    }
}

TEST(FretboardConfigDialogs, SaveAndOpenRoundTrip) {
    QTemporaryDir dir;
    FakeAsker ask;
    ask.answer = dir.filePath(QStringLiteral("chord.frt"));
    ASSERT_TRUE(saveFretboardConfiguration(nullptr, dir.path(), sampleConfig(), ask.asker()));
    // An empty configuration takes 1208 bytes; five for "Title" and four for the comments (a, CR,
    // LF, b) make 1217.
    EXPECT_EQ(QFile(ask.answer).size(), 1217);
    // The folder is only where the dialog starts; it is never made.
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("Fretboard configurations"))).exists());

    // Filled with cells and a title the file does not have, so a load that merged into the old
    // configuration instead of replacing it would fail the comparisons below.
    FretboardConfiguration loaded;
    loaded.checked[0][0] = 1; // replaced by the file's cells
    loaded.marked[1][1] = 1;
    loaded.title = QStringLiteral("old");
    ASSERT_TRUE(openFretboardConfiguration(nullptr, dir.path(), loaded, ask.asker()));
    const FretboardConfiguration expected = sampleConfig();
    EXPECT_EQ(loaded.checked, expected.checked);
    EXPECT_EQ(loaded.marked, expected.marked);
    EXPECT_EQ(loaded.title, expected.title);
    EXPECT_EQ(loaded.comments, expected.comments);
    ASSERT_EQ(ask.asked.size(), 2u);
    // Request 0 was the save, so request 1 belongs to the open.
    EXPECT_EQ(ask.asked[1].title, QStringLiteral("Open fretboard configuration..."));
}

TEST(FretboardConfigDialogs, EmptyConfigurationIs1208Bytes) {
    QTemporaryDir dir;
    FakeAsker ask;
    ask.answer = dir.filePath(QStringLiteral("empty.frt"));
    ASSERT_TRUE(saveFretboardConfiguration(nullptr, dir.path(), FretboardConfiguration{}, ask.asker()));
    EXPECT_EQ(QFile(ask.answer).size(), 1208);
    // Starts from a filled configuration, so the empty texts and cells checked below must come
    // from the file.
    FretboardConfiguration loaded = sampleConfig();
    ASSERT_TRUE(openFretboardConfiguration(nullptr, dir.path(), loaded, ask.asker()));
    EXPECT_TRUE(loaded.title.isEmpty());
    EXPECT_TRUE(loaded.comments.isEmpty());
    EXPECT_EQ(loaded.checked, FretboardLayer{});
}

TEST(FretboardConfigDialogs, CancelAndBadFilesChangeNothing) {
    QTemporaryDir dir;
    FakeAsker ask; // cancels
    FretboardConfiguration config = sampleConfig();
    EXPECT_FALSE(openFretboardConfiguration(nullptr, dir.path(), config, ask.asker()));
    EXPECT_FALSE(saveFretboardConfiguration(nullptr, dir.path(), config, ask.asker()));

    // Title length -1.
    QByteArray bytes(1208, '\0');
    // The title length is a four-byte integer at offset 1200, after the cells. All bits set read
    // as -1 in either byte order, and the rest has the size and content of an empty configuration,
    // so the length alone makes the file bad.
    bytes[1200] = '\xff';
    bytes[1201] = '\xff';
    bytes[1202] = '\xff';
    bytes[1203] = '\xff';
    ask.answer = dir.filePath(QStringLiteral("bad.frt"));
    QFile file(ask.answer);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    // Created after the two cancelled dialogs, so the single message expected next belongs to the
    // bad file.
    MessageRecorder recorder;
    EXPECT_FALSE(openFretboardConfiguration(nullptr, dir.path(), config, ask.asker()));
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_FALSE(recorder.messages[0].text.isEmpty());
    // A failed load must leave the caller's configuration as it was, so nothing may be written to
    // it before the whole file has been read successfully.
    EXPECT_EQ(config.title, QStringLiteral("Title"));
    EXPECT_EQ(config.checked, sampleConfig().checked);

    ask.answer = dir.filePath(QStringLiteral("missing.frt"));
    EXPECT_FALSE(openFretboardConfiguration(nullptr, dir.path(), config, ask.asker()));
    // The recorder keeps its earlier message, so a count of 2 means the missing file added exactly
    // one.
    EXPECT_EQ(recorder.messages.size(), 2u);
    EXPECT_EQ(config.title, QStringLiteral("Title"));
}

TEST(FretInfoDialog, ShowsAndTakesTitleAndComments) {
    FretboardConfiguration config = sampleConfig();
    CFretInfoDlg dialog(config);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Fretboard configuration info"));
    EXPECT_EQ(dialog.titleBox()->text(), QStringLiteral("Title"));
    // The box shows the stored CRLF as a single LF; accepting turns each LF back into CRLF, as the
    // last check of this test shows.
    EXPECT_EQ(dialog.commentsBox()->toPlainText(), QStringLiteral("a\nb"));
    dialog.titleBox()->setText(QStringLiteral("Blues in E"));
    dialog.commentsBox()->setPlainText(QStringLiteral("line 1\nline 2"));
    dialog.accept();
    EXPECT_EQ(config.title, QStringLiteral("Blues in E"));
    EXPECT_EQ(config.comments, QStringLiteral("line 1\r\nline 2"));
}

TEST(FretInfoDialog, CancelKeepsTheTexts) {
    FretboardConfiguration config = sampleConfig();
    CFretInfoDlg dialog(config);
    dialog.titleBox()->setText(QStringLiteral("changed"));
    dialog.commentsBox()->setPlainText(QStringLiteral("changed"));
    dialog.reject();
    // Edits stay in the boxes until accept, so the configuration passed by reference keeps its old
    // texts, CRLF included.
    EXPECT_EQ(config.title, QStringLiteral("Title"));
    EXPECT_EQ(config.comments, QStringLiteral("a\r\nb"));
}

TEST(FretInfoDialog, ACharacterTheFileCannotKeepIsRefusedAsItIsTyped) {
    FretboardConfiguration config;
    CFretInfoDlg dialog(config);
    dialog.show();
    // The notice is checked with isVisible further down, which is true only for a label whose
    // window is shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QLineEdit *title = dialog.titleBox();
    title->setFocus();
    // Typed one character at a time, as the keyboard does; the third is Cyrillic.
    for (const QChar c : QStringLiteral("Am\u0416 riff"))
        title->insert(QString(c));
    // Only the refused character is dropped; those typed after it still go in, so eight typed
    // characters leave seven.
    EXPECT_EQ(title->text(), QStringLiteral("Am riff"));
    dialog.commentsBox()->setFocus();
    for (const QChar c : QStringLiteral("C\u266F\u0416"))
        dialog.commentsBox()->insertPlainText(QString(c));
    // The sharp sign stays in the box although the file holds it differently, while the Cyrillic
    // letter after it is refused.
    EXPECT_EQ(dialog.commentsBox()->toPlainText(), QStringLiteral("C\u266F")); // the sharp is stored as "#"
    bool noticeShown = false;
    // Searches every label of the dialog, so the check does not depend on which one carries the
    // notice, only that it is visible with the text for this character.
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        noticeShown |= label->isVisible() && label->text() == refusedCharacterNotice(QStringLiteral("\u0416"));
    EXPECT_TRUE(noticeShown);
    dialog.accept();
    EXPECT_EQ(config.title, QStringLiteral("Am riff"));
}

TEST(FretInfoDialog, TitleStopsAtTheBoxWidthAndEnterStartsACommentLine) {
    FretboardConfiguration config;
    CFretInfoDlg dialog(config);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QLineEdit *title = dialog.titleBox();
    title->setFocus();
    // W is a wide letter and 200 of them exceed the box. The limit is the drawn width rather than
    // a character count, so the checks allow a range: more than 5 rules out a box that hardly
    // accepts text, and the measured advance must fit the width.
    QTest::keyClicks(title, QString(200, QLatin1Char('W')));
    EXPECT_GT(title->text().size(), 5);
    EXPECT_LT(title->text().size(), 200);
    EXPECT_LE(title->fontMetrics().horizontalAdvance(title->text()), title->width());

    dialog.commentsBox()->setFocus();
    QTest::keyClicks(dialog.commentsBox(), QStringLiteral("one"));
    // Return in a dialog can trigger its default button, so the comments box has to take the key
    // itself and turn it into a line break.
    QTest::keyClick(dialog.commentsBox(), Qt::Key_Return);
    QTest::keyClicks(dialog.commentsBox(), QStringLiteral("two"));
    EXPECT_TRUE(dialog.isVisible()); // Enter did not close the dialog
    dialog.accept();
    EXPECT_EQ(config.comments, QStringLiteral("one\r\ntwo"));
    // What was accepted is the shortened title the box shows, not the 200 letters typed.
    EXPECT_EQ(config.title, title->text());
}
