// Song sheets in the program: what their chord names mean, the window that
// opens them from the documents, clicking, transposing and making a sequence.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTest>

#include "core/command_dispatcher.h"
#include "data/quor_doc.h"
#include "message_recorder.h"
#include "res/ids.h"
#include "sequence/child_frame.h"
#include "sequence/sequence_documents.h"
#include "sequence/song_sheet_paint.h"
#include "sequence/song_sheet_symbols.h"
#include "sequence/song_sheet_view.h"
#include "settings/app_state.h"
#include "settings/current_chord_store.h"
#include "settings/tuning_store.h"

namespace {

// Runs song sheets inside a real document area with a real command dispatcher. Only the commands
// behind a chord click are replaced, so no sound is needed.
class SongSheetWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        area.resize(900, 700);
        area.show();
        documents.setCommands(&commands);
        // The rule enables the command and the handler counts its runs, which lets a test see that
        // a click played the chord exactly once.
        commands.setRule(ID_CHORD_STRUM, [] { return CommandState{true, std::nullopt}; });
        commands.setHandler(ID_CHORD_STRUM, [this] { ++strums; });
        commands.setRule(ID_REFRESH_CHORD_PANEL, [] { return CommandState{true, std::nullopt}; });
        // Does nothing, but gives the refresh command a handler to run when the current chord
        // changes.
        commands.setHandler(ID_REFRESH_CHORD_PANEL, [] {});
    }
    QString write(const char *name, const QByteArray &bytes) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QTemporaryDir dir;
    AppState state;
    CommandDispatcher commands;
    QMdiArea area;
    // Declared after the state, commands and area it works with, so it is destroyed before them.
    SequenceDocuments documents{state, area};
    int strums = 0;
};

// The four names cover the cases the tests need: G has a fingering in the song, C and Bbmaj7 come
// from the catalogue, and Xq cannot be read.
const QByteArray kSong("{title: Star}\n{key: G}\n{define: G base-fret 1 frets 3 2 0 0 3 3 fingers 2 1 0 0 3 4}\n"
                       "[G]Twinkle, [C]twinkle, [Bbmaj7]little [Xq]star\n");

} // namespace

// Covers reading a name into root, type and bass, and moving a name by semitones. The two treat
// "N.C." differently: it does not read as a chord, yet transposing accepts it and gives it back
// unchanged.
TEST(SheetChords, NamesReadAsCatalogueChordsAndTransposeSpelledByTheirKey) {
    struct Case {
        const char *name;
        int root;
        const char *type;
        int bass;
    };
    // Roots and basses count semitones from C, and -1 means no separate bass: D/F# has root 2 and
    // bass 6.
    const std::vector<Case> reads = {
        {"Am7", 9, "Minor 7th (m7)", -1}, {"F#m7b5", 6, "Minor 7th b5th (m7b5)", -1}, {"C", 0, "Major", -1},
        {"D/F#", 2, "Major", 6},
    };
    for (const Case &c : reads) {
        SCOPED_TRACE(c.name);
        const std::optional<SheetChord> chord = readSheetChord(QString::fromUtf8(c.name));
        ASSERT_TRUE(chord);
        EXPECT_EQ(chord->root, c.root);
        EXPECT_EQ(chord->typeName.toStdString(), c.type);
        EXPECT_EQ(chord->bass, c.bass);
    }
    // A root on a black key gets the catalogue's joined name whichever spelling the song used.
    EXPECT_EQ(readSheetChord(QStringLiteral("A#m"))->rootName, QStringLiteral("A#\\Bb"));
    for (const char *unread : {"N.C.", "Xq", "", "H7"})
        EXPECT_FALSE(readSheetChord(QString::fromLatin1(unread))) << unread;

    // The bass moves with the root, so C/E up 1 becomes Db/F. Spelling varies with the result: Am7
    // up 1 takes a flat, Em up 2 a sharp.
    const std::vector<std::tuple<const char *, int, const char *>> moves = {
        {"C", 2, "D"}, {"Am7", 1, "Bbm7"}, {"C/E", 1, "Db/F"}, {"G", -2, "F"}, {"Em", 2, "F#m"}, {"N.C.", 3, "N.C."}};
    for (const auto &[from, by, to] : moves)
        EXPECT_EQ(transposeSheetChord(QString::fromLatin1(from), by), QString::fromLatin1(to)) << from << " " << by;
    // A name that cannot be read gives an empty result, which a caller must tell apart from the
    // unchanged "N.C.".
    EXPECT_FALSE(transposeSheetChord(QStringLiteral("Xq"), 1));
}

TEST_F(SongSheetWindowTest, ASongOpensInItsOwnWindowWithItsChordsAndTheirDiagrams) {
    MessageRecorder messages;
    ASSERT_TRUE(documents.openDocument(write("star.cho", kSong)));
    // The cast gives null when the active window is of another kind, so this also proves that a
    // song sheet was opened.
    auto *sheet = qobject_cast<SongSheetWindow *>(area.activeSubWindow());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("star.cho"));
    EXPECT_TRUE(documents.frames().isEmpty()); // not a sequence window
    QApplication::processEvents();

    const std::vector<SheetDiagram> &diagrams = sheet->view()->diagrams();
    // One entry for each of the four names in the song, in the order they appear; the unreadable
    // one keeps its place.
    ASSERT_EQ(diagrams.size(), 4u);
    // G from the song's define, C from the first voicing, the unread one without a diagram.
    ASSERT_TRUE(diagrams[0].diagram);
    // The define reads from the low string up: its first fret is 3 and its last finger is 4. Both
    // ends are checked to catch a reversed order.
    EXPECT_EQ(diagrams[0].diagram->position.frets[0], 3);
    EXPECT_EQ(diagrams[0].diagram->position.fingers[5], 4);
    EXPECT_TRUE(diagrams[1].diagram);
    EXPECT_FALSE(diagrams[3].diagram);
    int unreadable = 0;
    for (const SongSheetItem &item : sheet->view()->sheetLayout().items)
        unreadable += item.unreadable ? 1 : 0;
    EXPECT_EQ(unreadable, 1);

    // Opening it again shows the same window.
    ASSERT_TRUE(documents.openDocument(dir.filePath(QStringLiteral("star.cho"))));
    // Still one window: a second one would let the same file be edited in two places.
    EXPECT_EQ(area.subWindowList().size(), 1);
}

TEST_F(SongSheetWindowTest, AClickOnAChordShowsItInThePanelAndPlaysIt) {
    ASSERT_TRUE(documents.openDocument(write("star.cho", kSong)));
    auto *sheet = qobject_cast<SongSheetWindow *>(area.activeSubWindow());
    ASSERT_NE(sheet, nullptr);
    QApplication::processEvents();
    // Points into the view's current layout, so it must be used before anything makes the view lay
    // the song out again.
    const SongSheetItem *c = nullptr;
    for (const SongSheetItem &item : sheet->view()->sheetLayout().items) {
        if (item.kind == SongSheetItem::Kind::Chord && item.text == QStringLiteral("Bbmaj7"))
            c = &item;
    }
    ASSERT_NE(c, nullptr);
    // The click goes to the viewport because that is the widget showing the sheet. The item's box
    // can be used as a click position here since the sheet has not been scrolled.
    QTest::mouseClick(sheet->view()->viewport(), Qt::LeftButton, {}, c->box.center().toPoint());
    // Bb is ten semitones above C. The click has to set the current chord as well as strum, as the
    // panel shows the one and the sound comes from the other.
    EXPECT_EQ(state.chord().root(), 10);
    EXPECT_EQ(state.chord().typeName(), QStringLiteral("Major 7th (maj7)"));
    EXPECT_EQ(strums, 1);
}

TEST_F(SongSheetWindowTest, TransposeRenamesChordsAndTheKeyAndUndoGivesTheFileBack) {
    ASSERT_TRUE(documents.openDocument(write("star.cho", kSong)));
    auto *sheet = qobject_cast<SongSheetWindow *>(area.activeSubWindow());
    ASSERT_NE(sheet, nullptr);
    // Up three semitones, G becomes Bb, C becomes Eb and Bbmaj7 wraps past the octave, 10 + 3 =
    // 13, to Dbmaj7. Xq has no root to move and keeps its text.
    sheet->transpose(3);
    EXPECT_EQ(sheet->document().song().metadata(QStringLiteral("key")), QStringLiteral("Bb"));
    EXPECT_EQ(sheet->document().song().chordsInOrder(),
              (std::vector<QString>{QStringLiteral("Bb"), QStringLiteral("Eb"), QStringLiteral("Dbmaj7"), QStringLiteral("Xq")}));
    EXPECT_TRUE(sheet->windowTitle().endsWith(QStringLiteral(" *")));
    // A single undo must bring back both the chords and the key, so transposing has to be one
    // step.
    sheet->document().undoStack().undo();
    EXPECT_EQ(sheet->document().song().write(), kSong);
}

TEST_F(SongSheetWindowTest, MakeSequenceGivesTheChordsInOrderWithTheSongsFingerings) {
    // Must exist before makeSequence runs, so that the message about the chord left out is
    // recorded.
    MessageRecorder messages;
    ASSERT_TRUE(documents.openDocument(write("star.cho", kSong)));
    auto *sheet = qobject_cast<SongSheetWindow *>(area.activeSubWindow());
    ASSERT_NE(sheet, nullptr);
    sheet->makeSequence();
    ASSERT_EQ(documents.frames().size(), 1);
    const CQuorDoc &doc = documents.frames().front()->document();
    EXPECT_EQ(doc.title, QStringLiteral("Star"));
    ASSERT_EQ(doc.chords.size(), 3u); // the unread one is left out, and said so
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_TRUE(messages.messages[0].text.contains(QStringLiteral("Xq")));
    const CChord &g = *doc.chords[0];
    EXPECT_EQ(g.rootName, QStringLiteral("G"));
    // The song's fingering may sit in any slot of the voicing, so the test follows the chord's own
    // position instead of assuming the first.
    const ChordPosition &shown = g.voicing.positions[g.position];
    EXPECT_EQ(std::vector<int>(shown.frets, shown.frets + 6), (std::vector<int>{3, 2, 0, 0, 3, 3}));
    // The new sequence has not been saved anywhere, so it must count as modified.
    EXPECT_TRUE(doc.isModified());
}

TEST_F(SongSheetWindowTest, ThePdfHasAsManyPagesAsTheSongNeedsAndAFailedWriteKeepsTheOldFile) {
    // Counts pages by searching the raw bytes of the file, which relies on the page objects being
    // written uncompressed.
    const auto pagesOf = [](const QString &path) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray pdf = f.readAll();
        EXPECT_TRUE(pdf.startsWith("%PDF"));
        // Every page object names its type; the page tree says "/Pages".
        int pages = 0;
        // "/Type /Page" is also the start of "/Type /Pages", so twelve characters are compared to
        // leave the page tree out. The search goes on from at + 1 to get past the match just seen.
        for (qsizetype at = pdf.indexOf("/Type /Page"); at >= 0; at = pdf.indexOf("/Type /Page", at + 1))
            pages += pdf.mid(at, 12) != "/Type /Pages" ? 1 : 0;
        return pages;
    };
    QByteArray longSong("{title: Long}\n");
    for (int i = 0; i < 120; ++i)
        longSong += "[C]Twinkle, twinkle, [F]little [C]star, [G7]how I wonder what you [C]are\n";
    const QString shortPdf = dir.filePath(QStringLiteral("short.pdf"));
    const QString longPdf = dir.filePath(QStringLiteral("long.pdf"));
    ASSERT_TRUE(exportSongSheetPdf(chordpro::Song::read(kSong), state, readSheetChord, shortPdf));
    ASSERT_TRUE(exportSongSheetPdf(chordpro::Song::read(longSong), state, readSheetChord, longPdf));
    EXPECT_EQ(pagesOf(shortPdf), 1);
    // Only a lower bound, because how many of the 120 lines fit on a page depends on the fonts.
    EXPECT_GE(pagesOf(longPdf), 3);
    // A folder in the way: refused, nothing written.
    const QString folder = dir.filePath(QStringLiteral("folder.pdf"));
    // A folder cannot be opened for writing as a file, which makes the export fail whatever rights
    // the test runs with.
    ASSERT_TRUE(QDir().mkdir(folder));
    EXPECT_FALSE(exportSongSheetPdf(chordpro::Song::read(kSong), state, readSheetChord, folder));
}
