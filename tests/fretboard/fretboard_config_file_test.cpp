/*
 * Checks the byte layout and the load rules of saved fretboard configurations. One fixed cell
 * pattern is written to bytes, directly or through a temporary file, and then read back whole, cut
 * short or with altered text lengths. The layout is two layers of 600 bytes, two 32-bit lengths at
 * 1200 and 1204, then the title and comments. A refused read must name the file and leave the
 * caller's configuration as it was.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "data/archive.h"
#include "fretboard/fretboard_config_file.h"

namespace {

FretboardConfiguration pattern(const QString &title, const QString &comments) {
    FretboardConfiguration c;
    for (int s = 0; s < kFretboardStrings; ++s) {
        for (int f = 0; f < kFretboardFrets; ++f) {
            // The two layers follow different rules, so swapped layers or a swapped string and
            // fret index would show up in a comparison.
            c.checked[s][f] = (s + f) % 2;
            c.marked[s][f] = (s * f) % 3 == 0 ? 1 : 0;
        }
    }
    c.title = title;
    c.comments = comments;
    return c;
}

QByteArray saved(const QString &path, const FretboardConfiguration &c) {
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(saveFretboardConfigurationFile(path, c));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// Overwrites both lengths in a copy and leaves the total size alone, so the lengths can disagree
// with the text bytes that follow.
QByteArray withLengths(QByteArray bytes, std::int32_t title, std::int32_t comments) {
    ArchiveWriter ar;
    ar.writeInt32(title);
    ar.writeInt32(comments);
    return bytes.replace(1200, 8, ar.data());
}

} // namespace

TEST(FretboardConfigFile, EmptyTextsMake1208BytesAndTitleAndTwoLinesMake1217) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("c.frt");

    const QByteArray empty = saved(path, pattern("", ""));
    EXPECT_EQ(empty.size(), 1208);
    // Starts with old texts, so the load has to clear them and not just skip zero lengths.
    FretboardConfiguration loaded = pattern("old", "old");
    ASSERT_TRUE(loadFretboardConfigurationFile(path, loaded));
    EXPECT_TRUE(loaded.title.isEmpty());
    EXPECT_TRUE(loaded.comments.isEmpty());

    const QByteArray bytes = saved(path, pattern("Blues", "a\r\nb"));
    ASSERT_EQ(bytes.size(), 1217);
    // The size 17 is needed because the literal holds zero bytes. It is split before "Blues"
    // because B is a hex digit and would join the last \x00 escape.
    EXPECT_EQ(bytes.sliced(1200), QByteArray("\x05\x00\x00\x00\x04\x00\x00\x00"
                                             "Bluesa\r\nb",
                                             17));
    // String 1, fret 2 of the marked layer at 600 + (1 x 25 + 2) x 4.
    EXPECT_EQ(bytes.sliced(600 + 27 * 4, 4), QByteArray("\x00\x00\x00\x00", 4));
    // String 1, fret 3: 1 x 3 divides by 3, so the cell is marked, while fret 2 is not.
    EXPECT_EQ(bytes.sliced(600 + 28 * 4, 4), QByteArray("\x01\x00\x00\x00", 4));

    FretboardConfiguration back;
    ASSERT_TRUE(loadFretboardConfigurationFile(path, back));
    EXPECT_EQ(back.checked, pattern("", "").checked);
    EXPECT_EQ(back.marked, pattern("", "").marked);
    EXPECT_EQ(back.title, "Blues");
    EXPECT_EQ(back.comments, "a\r\nb");
    EXPECT_EQ(writeFretboardConfigurationBytes(back), bytes);
}

TEST(FretboardConfigFile, TextLengthsThatDoNotFitAreRefusedAndChangeNothing) {
    const QByteArray good = writeFretboardConfigurationBytes(pattern("Blues", "a\r\nb"));
    // Nine text bytes follow the lengths. 6 + 4 and 5 + 5 ask for one too many, -1 + 4 would pass
    // a check of the sum alone, and INT32_MAX twice would wrap to -2 in 32 bits.
    const std::pair<std::int32_t, std::int32_t> cases[] = {
        {-1, 4}, {5, -1}, {6, 4}, {5, 5}, {INT32_MAX, INT32_MAX}, {INT32_MIN, 0}, {10, 0},
    };
    for (const auto &[title, comments] : cases) {
        SCOPED_TRACE(testing::Message() << title << ", " << comments);
        FretboardConfiguration config;
        config.title = "mine";
        const FileResult result =
            readFretboardConfigurationBytes(withLengths(good, title, comments), config, "x.frt");
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.message.contains("x.frt"));
        EXPECT_EQ(config.title, "mine");
        EXPECT_EQ(config.checked, FretboardLayer{});
    }
    // Lengths that fit take exactly that many characters.
    FretboardConfiguration config;
    // 2 + 3 uses five of the nine bytes; the four left over do not cause a refusal.
    ASSERT_TRUE(readFretboardConfigurationBytes(withLengths(good, 2, 3), config, "x.frt"));
    EXPECT_EQ(config.title, "Bl");
    EXPECT_EQ(config.comments, "ues");
}

TEST(FretboardConfigFile, AFileThatDoesNotHoldAWholeConfigurationIsRefusedAndChangesNothing) {
    const QByteArray good = writeFretboardConfigurationBytes(pattern("t", "c"));
    // A short text file would otherwise switch frets on, one per byte.
    const QByteArray text("This is a text file, not a configuration.");
    ASSERT_EQ(text.size(), 41);
    // The good bytes number 1210: 1207 cuts into the second length, and 1209 keeps the title but
    // loses the one comment byte.
    for (const QByteArray &bytes : {QByteArray(), text, good.first(22), good.first(1207), good.first(1209)}) {
        SCOPED_TRACE(bytes.size());
        FretboardConfiguration config;
        // 7 is a value the pattern never writes, so a partial load over this cell would be
        // noticed.
        config.checked[0][5] = 7;
        config.title = "old";
        config.comments = "notes";
        const FileResult result = readFretboardConfigurationBytes(bytes, config, "short.frt");
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.message.contains("short.frt"));
        EXPECT_EQ(config.checked[0][5], 7);
        EXPECT_EQ(config.checked[0][1], 0);
        EXPECT_EQ(config.marked, FretboardLayer{});
        EXPECT_EQ(config.title, "old");
        EXPECT_EQ(config.comments, "notes");
    }
    // The layers and two empty lengths are a whole configuration.
    FretboardConfiguration config;
    config.title = "old";
    ASSERT_TRUE(readFretboardConfigurationBytes(withLengths(good, 0, 0).first(1208), config, "x.frt"));
    EXPECT_EQ(config.checked, pattern("", "").checked);
    EXPECT_TRUE(config.title.isEmpty());
}
