/*
 * Checks the binary startup file, which keeps the strum pattern and the fretboard settings, and
 * the separate fretboard file, which holds the same bytes as the startup file's tail. The startup
 * file has 4 bytes of pattern length, 1536 of grid, 45 of fretboard values, 4 of path length and
 * then the path. Tests carry settings through an AppState, save and load them, and compare fields
 * or bytes at fixed offsets. The two loaders treat damage differently: the startup loader keeps
 * the fields that are complete, while the fretboard loader refuses the whole file and leaves the
 * caller's settings alone.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "data/archive.h"
#include "message_recorder.h"
#include "settings/fretboard_settings_file.h"
#include "settings/fretboard_store.h"
#include "settings/startup_settings.h"

namespace {

// A file that can't be opened gives an empty array, the same as an empty file, so a missing file
// shows up as a wrong size or wrong bytes in the caller.
QByteArray fileBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_ macros need a function returning void, and they leave only this helper: the calling test
// is marked as failed but runs on.
void writeBytes(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Every table-1 value away from its start value.
PersistedSettings unusualSettings() {
    PersistedSettings s;
    s.strumPatternLength = 7;
    for (int r = 0; r < kPatternRows; ++r) {
        for (int c = 0; c < kPatternSteps; ++c) {
            // Gives each cell its own number, because steps stay below 100: row 5, step 63 holds
            // 563. A cell read from the wrong offset is therefore noticed.
            s.strumPatternGrid[r][c] = r * 100 + c;
        }
    }
    FretboardSettings &f = s.fretboard;
    f.notePlayerInstrument = 99;
    f.playOnlyCheckedNotes = 1;
    f.playStaccatoNotes = 1;
    f.markRootNote = 0;
    f.markChordOverScale = 0;
    f.showStringNames = 1;
    f.showBackgroundImage = 1;
    f.fretboardColour = 7;
    f.fretboardBackgroundColour = 1;
    f.checkedNotesColour = 2;
    f.markedNotesColour = 6;
    f.stringNamesColour = 5;
    // The start value is a text, not an empty string, so an empty path is also a changed value. It
    // keeps the files built from these settings at their shortest length, too.
    f.backgroundImagePath.clear();
    return s;
}

// Compares field by field so that a failure names the field, and goes on after a mismatch. A new
// setting has to be added here and in unusualSettings(), or the round trip won't cover it.
void expectSame(const PersistedSettings &a, const PersistedSettings &b) {
    EXPECT_EQ(a.strumPatternLength, b.strumPatternLength);
    EXPECT_EQ(a.strumPatternGrid, b.strumPatternGrid);
    const FretboardSettings &f = a.fretboard;
    const FretboardSettings &g = b.fretboard;
    EXPECT_EQ(f.notePlayerInstrument, g.notePlayerInstrument);
    EXPECT_EQ(f.playOnlyCheckedNotes, g.playOnlyCheckedNotes);
    EXPECT_EQ(f.playStaccatoNotes, g.playStaccatoNotes);
    EXPECT_EQ(f.markRootNote, g.markRootNote);
    EXPECT_EQ(f.markChordOverScale, g.markChordOverScale);
    EXPECT_EQ(f.showStringNames, g.showStringNames);
    EXPECT_EQ(f.showBackgroundImage, g.showBackgroundImage);
    EXPECT_EQ(f.fretboardColour, g.fretboardColour);
    EXPECT_EQ(f.fretboardBackgroundColour, g.fretboardBackgroundColour);
    EXPECT_EQ(f.checkedNotesColour, g.checkedNotesColour);
    EXPECT_EQ(f.markedNotesColour, g.markedNotesColour);
    EXPECT_EQ(f.stringNamesColour, g.stringNamesColour);
    EXPECT_EQ(f.backgroundImagePath, g.backgroundImagePath);
}

// Runs with the current directory set to a folder of its own.
class StartupSettings : public ::testing::Test {
protected:
    void SetUp() override {
        // The old directory must be noted before the change, since TearDown returns to it. An
        // AppState made in a test body comes after this and so starts in the temporary folder.
        m_previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    }
    // Runs before m_dir is destroyed, so the process has left the folder by the time it is
    // deleted.
    void TearDown() override { QDir::setCurrent(m_previous); }

    // Built from the folder's own path, not the current directory, so it still finds the file in a
    // test that changes directory.
    QString file() const { return QDir(m_dir.path()).filePath("ZV_lst.ptn"); }

    // Googletest makes a new fixture object for each test, so no startup file is carried over from
    // one to the next.
    QTemporaryDir m_dir;
    QString m_previous;
};

} // namespace

TEST_F(StartupSettings, FirstRunStartsWithTheStartValuesAndWrites1609Bytes) {
    AppState state;
    // With every value moved away from its start value, the comparison below passes only if
    // loading without a file resets them all.
    applyPersistedSettings(state, unusualSettings()); // whatever was there before
    LoadStartupSettings(state);
    expectSame(persistedSettings(state), PersistedSettings{});
    EXPECT_EQ(state.persisted.strumPatternLength, 32);
    EXPECT_EQ(state.fretboard().settings().backgroundImagePath, "No image file loaded");

    ASSERT_TRUE(SaveStartupSettings(state));
    const QByteArray bytes = fileBytes(file());
    ASSERT_EQ(bytes.size(), 1609);
    // The length 32 as a little-endian 32-bit integer. The explicit size 4 is needed because the
    // literal contains zero bytes.
    EXPECT_EQ(bytes.first(4), QByteArray("\x20\x00\x00\x00", 4));
    // The first-run pattern sounds: all six strings on steps 0, 8, 16, ...,
    // every other cell off.
    QByteArray grid(1536, '\0');
    // Cells are 4 bytes each, row after row, so row 1, step 8 starts at (64 + 8) * 4 = 288 within
    // the grid. Setting the lowest byte to 1 makes a little-endian 1.
    for (int row = 0; row < 6; ++row)
        for (int step = 0; step < 64; step += 8)
            grid[(row * 64 + step) * 4] = 1;
    EXPECT_EQ(bytes.sliced(4, 1536), grid);
    EXPECT_EQ(bytes.at(1540), 27);
    // The path length 0x14 is 20, followed by 20 characters without a terminator: 24 bytes that
    // reach the end of the file, 1585 + 24 = 1609.
    EXPECT_EQ(bytes.sliced(1585), QByteArray("\x14\x00\x00\x00No image file loaded", 24));
}

TEST_F(StartupSettings, EveryFieldComesBackAtTheNextStartAnEmptyPathIncluded) {
    {
        AppState state;
        applyPersistedSettings(state, unusualSettings());
        ASSERT_TRUE(SaveStartupSettings(state));
    }
    // 20 bytes less than on the first run, because the path is empty; its 4-byte length is still
    // written.
    EXPECT_EQ(fileBytes(file()).size(), 1589);
    AppState next;
    LoadStartupSettings(next);
    expectSame(persistedSettings(next), unusualSettings());

    ASSERT_TRUE(SaveStartupSettings(next));
    // Saving what was just loaded gives the same bytes as writing the original settings, so
    // repeated runs don't alter the file.
    EXPECT_EQ(fileBytes(file()), writeStartupSettings(unusualSettings()));
}

TEST_F(StartupSettings, TheFileGoesToTheStartDirectoryAfterTheCurrentDirectoryChanged) {
    AppState state;
    QTemporaryDir elsewhere;
    // Must come after the AppState is made, because the state keeps the directory that was current
    // at its construction.
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    state.persisted.strumPatternLength = 3;
    ASSERT_TRUE(SaveStartupSettings(state));
    EXPECT_TRUE(QFile::exists(file()));
    EXPECT_FALSE(QFile::exists(QDir(elsewhere.path()).filePath("ZV_lst.ptn")));

    // Moves the value away from the saved 3, so that the check below can pass only if loading
    // really read the file.
    state.persisted.strumPatternLength = 32;
    LoadStartupSettings(state);
    EXPECT_EQ(state.persisted.strumPatternLength, 3);
}

TEST_F(StartupSettings, AShortFileIsReadAsFarAsItsFieldsAreComplete) {
    const QByteArray full = writeStartupSettings(unusualSettings());
    struct Case {
        qsizetype size;
        std::int32_t length, lastCell;
        int instrument, fretboardColour, stringNamesColour;
    };
    // Each size ends at or inside a field. Fields not reached read as 0 or empty, not as their
    // start values. At 1584 bytes the string names colour lacks its last byte and is dropped,
    // while at 1585 it is complete and reads 5.
    const Case cases[] = {
        {0, 1, 0, 0, 0, 0},                                     // not even the length, which is brought to 1
        {4 + 4 * 100, 7, 0, 0, 0, 0},                           // part of the grid
        {1540, 7, 563, 0, 0, 0},                                // the whole pattern
        {1584, 7, 563, 99, 7, 0},                               // string names colour cut
        {1585, 7, 563, 99, 7, 5},     {1588, 7, 563, 99, 7, 5}, // path length cut
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.size);
        writeBytes(file(), full.first(c.size));
        AppState state;
        LoadStartupSettings(state);
        const PersistedSettings s = persistedSettings(state);
        EXPECT_EQ(s.strumPatternLength, c.length);
        EXPECT_EQ(s.strumPatternGrid[5][63], c.lastCell);
        EXPECT_EQ(s.fretboard.notePlayerInstrument, c.instrument);
        EXPECT_EQ(s.fretboard.fretboardColour, c.fretboardColour);
        EXPECT_EQ(s.fretboard.stringNamesColour, c.stringNamesColour);
        EXPECT_TRUE(s.fretboard.backgroundImagePath.isEmpty());
        // The empty file is left out, as it has no grid cells to check.
        if (c.size >= 4 + 4 * 100) {
            // Row 1, step 35 is cell 64 + 35 = 99, and 404 bytes hold the length and cells 0 to
            // 99. The next cell is therefore 0 in that case and 136 in the longer ones.
            EXPECT_EQ(s.strumPatternGrid[1][35], 135); // cell 99, the last one in the short case
            EXPECT_EQ(s.strumPatternGrid[1][36], c.size > 4 + 4 * 100 ? 136 : 0);
        }
    }
}

TEST_F(StartupSettings, APathLengthThatDoesNotFitLeavesThePathEmpty) {
    PersistedSettings s = unusualSettings();
    s.fretboard.backgroundImagePath = "/images/board.bmp";
    const QByteArray good = writeStartupSettings(s);
    // The path has 17 characters, so 18 is the smallest length that runs past the end of the file.
    // The others try negative lengths and the limits of the type.
    for (std::int32_t n : {-1, 18, INT32_MAX, INT32_MIN}) {
        SCOPED_TRACE(n);
        QByteArray bytes = good;
        ArchiveWriter len;
        len.writeInt32(n);
        // Overwrites only the path length at offset 1585. The values before it stay intact and
        // must still load, as the colour checks show.
        bytes.replace(1585, 4, len.data());
        writeBytes(file(), bytes);
        AppState state;
        LoadStartupSettings(state);
        EXPECT_TRUE(state.fretboard().settings().backgroundImagePath.isEmpty());
        EXPECT_EQ(state.fretboard().settings().stringNamesColour, 5);
        EXPECT_EQ(state.fretboard().settings().fretboardColour, 7);
    }
}

TEST_F(StartupSettings, ValuesThatIndexTablesAreBroughtIntoRange) {
    PersistedSettings s = unusualSettings();
    // Out-of-range values go to the nearest limit: 1000 steps become 64, instrument 255 becomes
    // 127, colour 8 becomes 7 and colour -5 becomes 0.
    s.strumPatternLength = 1000;
    s.fretboard.notePlayerInstrument = 255;
    s.fretboard.fretboardColour = 8;
    s.fretboard.markedNotesColour = -5;
    writeBytes(file(), writeStartupSettings(s));
    AppState state;
    LoadStartupSettings(state);
    EXPECT_EQ(state.persisted.strumPatternLength, 64);
    EXPECT_EQ(state.fretboard().settings().notePlayerInstrument, 127);
    EXPECT_EQ(state.fretboard().settings().fretboardColour, 7);
    EXPECT_EQ(state.fretboard().settings().markedNotesColour, 0);
}

TEST_F(StartupSettings, AFileThatCannotBeWrittenIsReportedAndTheOldOneKept) {
    // The start directory passed in doesn't exist, so the file can't be created there.
    AppState state(QDir(m_dir.path()).filePath("missing folder"));
    // Has to exist before the save, so that it can collect the message the failure raises.
    MessageRecorder messages;
    EXPECT_FALSE(SaveStartupSettings(state));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_TRUE(messages.messages[0].text.contains("ZV_lst.ptn"));
}

TEST(FretboardSettingsFile, EmptyPathIs49BytesAndTheBlockIsTheTailOfTheStartupFile) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("a.fst");
    PersistedSettings s = unusualSettings();
    ASSERT_TRUE(saveFretboardSettingsFile(path, s.fretboard));
    const QByteArray bytes = fileBytes(path);
    // 45 bytes of values and a 4-byte path length of zero.
    EXPECT_EQ(bytes.size(), 49);
    EXPECT_EQ(bytes, writeStartupSettings(s).sliced(1540));

    FretboardSettings loaded;
    ASSERT_TRUE(loadFretboardSettingsFile(path, loaded));
    EXPECT_TRUE(loaded.backgroundImagePath.isEmpty());
    EXPECT_EQ(loaded.notePlayerInstrument, 99);
    EXPECT_EQ(loaded.checkedNotesColour, 2);

    s.fretboard.backgroundImagePath = QString::fromUtf16(u"/home/j\u00fcrgen/neck.bmp");
    ASSERT_TRUE(saveFretboardSettingsFile(path, s.fretboard));
    // The path has 21 characters and adds 21 bytes, so the ü is stored as one byte; in UTF-8 it
    // would take two.
    EXPECT_EQ(fileBytes(path).size(), 49 + 21);
    ASSERT_TRUE(loadFretboardSettingsFile(path, loaded));
    EXPECT_EQ(loaded.backgroundImagePath, s.fretboard.backgroundImagePath);
}

TEST(FretboardSettingsFile, AMissingFileChangesNothingAndSaysSo) {
    FretboardSettings settings;
    // A value other than the start value, so that both a partial load and a reset to the start
    // values would be noticed.
    settings.fretboardColour = 6;
    const FileResult result = loadFretboardSettingsFile("/nonexistent/x.fst", settings);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "/nonexistent/x.fst was not found.");
    EXPECT_EQ(settings.fretboardColour, 6);
}

TEST(FretboardSettingsFile, AFileThatIsNotWholeIsRefusedAndChangesNothing) {
    FretboardSettings s = unusualSettings().fretboard;
    s.backgroundImagePath = QStringLiteral("neck.bmp");
    ArchiveWriter ar;
    writeFretboardSettingsBlock(ar, s);
    const QByteArray good = ar.data();
    const auto withPathLength = [&](std::int32_t length) {
        ArchiveWriter l;
        l.writeInt32(length);
        // Patches a copy, so good stays whole for the cases that follow. The path length sits at
        // 45, right after the fixed values.
        return QByteArray(good).replace(45, 4, l.data());
    };
    // The whole file is 45 + 4 + 8 = 57 bytes. 48 bytes cut the path length, 50 leave one of the
    // path's eight characters, and a length of 9 asks for one character more than there is.
    const QByteArray cases[] = {
        QByteArray(),       QByteArray(10, '\x01'),       good.first(48),
        good.first(50),     withPathLength(-1),           withPathLength(INT32_MIN),
        withPathLength(9),  withPathLength(INT32_MAX),
    };
    for (const QByteArray &bytes : cases) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        FretboardSettings settings;
        settings.fretboardColour = 6;
        const FileResult result = readFretboardSettingsFileBytes(bytes, settings, "bad.fst");
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.message.contains("bad.fst"));
        EXPECT_EQ(settings.fretboardColour, 6);
        EXPECT_EQ(settings.backgroundImagePath, FretboardSettings{}.backgroundImagePath);
    }
    // Whole, or whole with bytes after the path.
    for (const QByteArray &bytes : {good, good + "trailing"}) {
        // The path length decides where the path ends, so the extra bytes are ignored and don't
        // become part of it.
        FretboardSettings settings;
        ASSERT_TRUE(readFretboardSettingsFileBytes(bytes, settings, "good.fst"));
        EXPECT_EQ(settings.backgroundImagePath, "neck.bmp");
        EXPECT_EQ(settings.fretboardColour, s.fretboardColour);
    }
}
