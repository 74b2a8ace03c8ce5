/*
 * Checks that chords written over lyrics turn into ChordPro text, and that a song sheet document
 * loads, edits, undoes and saves such text byte for byte. What counts as a chord is passed in as a
 * function, so a short list of names stands in for the real chord reader. Edits are built by
 * renamed or withCapo and take effect through change, which puts them on the undo stack; the tests
 * then compare what song().write() returns.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "sequence/song_sheet_document.h"

namespace {

// Matches whole words with their case, so "Title" and "Last" stay text although "C" and "G" are
// chords.
bool simpleChord(const QString &word) {
    static const QStringList chords = {QStringLiteral("C"), QStringLiteral("G"), QStringLiteral("Am"), QStringLiteral("F")};
    return chords.contains(word);
}

class SongSheetDocumentTest : public ::testing::Test {
protected:
    // The file is closed when f goes out of scope, so the bytes are on disk before a test loads
    // the path. EXPECT is used because ASSERT cannot stand in a function that returns a value.
    QString write(const char *name, const QByteArray &bytes) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QTemporaryDir dir;
    SongSheetDocument doc;
};

} // namespace

TEST(ChordsOverLyrics, AChordLineGoesIntoTheTextUnderItAtItsColumns) {
    const QByteArray plain("Title line\nC       G\nTwinkle twinkle\nAm F\n\nLast words\n");
    // G stands at column 8 and "Twinkle " is eight characters long, so [G] lands before the second
    // word. "Am F" has an empty line under it, so it stays a line of its own, with F still at
    // column 3.
    EXPECT_EQ(chordProFromChordsOverLyrics(plain, simpleChord),
              QByteArray("Title line\n[C]Twinkle [G]twinkle\n[Am]   [F]\n\nLast words\n"));
    // Chords past the end of the text are appended at their columns.
    EXPECT_EQ(chordProFromChordsOverLyrics("C         G\nshort", simpleChord), QByteArray("[C]short     [G]"));
}

TEST_F(SongSheetDocumentTest, TransposeAndCapoAreUndoStepsThatGiveBackTheBytes) {
    const QByteArray original("{title: Star}\n{key: C}\n\n[C]Twinkle [G]star\n");
    ASSERT_TRUE(doc.load(write("star.cho", original), simpleChord));
    EXPECT_FALSE(doc.isModified());
    // The renaming function sees one name at a time: C becomes D and anything else A. The second
    // argument is the new key, so chords and key change in a single undo step.
    doc.change(QStringLiteral("Transpose"),
               doc.renamed([](const QString &n) { return n == QStringLiteral("C") ? QStringLiteral("D") : QStringLiteral("A"); },
                           QStringLiteral("D")));
    EXPECT_EQ(doc.song().write(), QByteArray("{title: Star}\n{key: D}\n\n[D]Twinkle [A]star\n"));
    doc.change(QStringLiteral("Capo"), doc.withCapo(2));
    EXPECT_EQ(doc.song().write(), QByteArray("{title: Star}\n{key: D}\n{capo: 2}\n\n[D]Twinkle [A]star\n"));
    doc.change(QStringLiteral("Capo"), doc.withCapo(5));
    EXPECT_EQ(doc.song().capo(), 5);
    doc.change(QStringLiteral("Capo"), doc.withCapo(0));
    EXPECT_EQ(doc.song().capo(), 0);
    EXPECT_TRUE(doc.isModified());
    // Takes back the transposition and the three capo changes. The modified flag must clear as
    // well, since the loaded state is the unmodified one.
    while (doc.undoStack().canUndo())
        doc.undoStack().undo();
    EXPECT_EQ(doc.song().write(), original);
    EXPECT_FALSE(doc.isModified());
    // A change that changes nothing is no step.
    doc.change(QStringLiteral("Capo"), doc.withCapo(0));
    EXPECT_FALSE(doc.undoStack().canUndo());
}

TEST_F(SongSheetDocumentTest, SavingWritesTheSongAndPlainTextOpensAsChordPro) {
    // G is at column 4, where the second "la" begins, which gives the saved line "[C]la  [G]la".
    ASSERT_TRUE(doc.load(write("plain.txt", "C   G\nla  la\n"), simpleChord));
    EXPECT_EQ(doc.song().chordsInOrder(), (std::vector<QString>{QStringLiteral("C"), QStringLiteral("G")}));
    const QString saved = dir.filePath(QStringLiteral("plain.cho"));
    ASSERT_TRUE(doc.save(saved));
    QFile f(saved);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("[C]la  [G]la\n"));
}

// Opening a pipe that has no writer would normally block, so a load that did not refuse it could
// hang here. The song loaded first must survive both failures.
TEST_F(SongSheetDocumentTest, AFifoOrAMissingFileIsRefusedAndChangesNothing) {
    ASSERT_TRUE(doc.load(write("a.cho", "[C]x"), simpleChord));
    const QString fifo = dir.filePath(QStringLiteral("pipe.cho"));
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    for (const QString &path : {fifo, dir.filePath(QStringLiteral("missing.cho"))}) {
        const FileResult result = doc.load(path, simpleChord);
        EXPECT_FALSE(result);
        EXPECT_FALSE(result.message.isEmpty());
        EXPECT_EQ(doc.song().write(), QByteArray("[C]x"));
    }
}
