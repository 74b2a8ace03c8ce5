/*
 * Checks that strum patterns survive a trip through their file format and that bad input leaves
 * the caller's pattern as it was. The format is a 32-bit length followed by the whole grid,
 * little-endian and row by row. The helpers build a pattern whose cells all differ, and the bytes
 * of one with a length of choice. The tests then cut, extend or alter those bytes and read them
 * back.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "data/archive.h"
#include "sound/strum_pattern_file.h"

namespace {

StrumPattern numbered(std::int32_t length) {
    StrumPattern p;
    p.length = length;
    for (int r = 0; r < kPatternRows; ++r) {
        for (int s = 0; s < kPatternSteps; ++s) {
            // Makes each cell's value name its place, so that a swapped row or step shows: row 2,
            // step 3 holds 2004, which is 0x07D4.
            p.cells[r][s] = r * 1000 + s + 1;
        }
    }
    return p;
}

// Overwrites the first four bytes only, so the length is the one thing that can be wrong.
QByteArray withLength(std::int32_t length) {
    QByteArray bytes = writeStrumPatternBytes(numbered(8));
    ArchiveWriter ar;
    ar.writeInt32(length);
    return bytes.replace(0, 4, ar.data());
}

} // namespace

TEST(StrumPatternFile, SavingAndLoadingKeepsAll384CellsBeyondTheLengthToo) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("p.ptn");
    ASSERT_TRUE(saveStrumPatternFile(path, numbered(5)));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // 4 bytes of length and 384 cells of 4 bytes: 4 + 1536 = 1540.
    ASSERT_EQ(bytes.size(), 1540);
    EXPECT_EQ(bytes.first(4), QByteArray("\x05\x00\x00\x00", 4));
    // Row 2, step 3 at 4 + (2 x 64 + 3) x 4.
    EXPECT_EQ(bytes.sliced(4 + (2 * 64 + 3) * 4, 4), QByteArray("\xD4\x07\x00\x00", 4));

    StrumPattern loaded;
    ASSERT_TRUE(loadStrumPatternFile(path, loaded));
    EXPECT_EQ(loaded.length, 5);
    EXPECT_EQ(loaded.cells, numbered(5).cells);
    EXPECT_EQ(writeStrumPatternBytes(loaded), bytes);
}

TEST(StrumPatternFile, ALengthOutsideOneTo64IsRefusedAndChangesNothing) {
    for (std::int32_t length : {0, -1, 65, INT32_MIN, INT32_MAX}) {
        SCOPED_TRACE(length);
        StrumPattern pattern;
        const FileResult result = readStrumPatternBytes(withLength(length), pattern, "bad.ptn");
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.message.contains("bad.ptn"));
        EXPECT_TRUE(result.message.contains(QString::number(length)));
        // 32 and an empty grid are what a new pattern holds, so a refused read has written
        // nothing.
        EXPECT_EQ(pattern.length, 32);
        EXPECT_EQ(pattern.cells, PatternGrid{});
    }
    for (std::int32_t length : {1, 64}) {
        StrumPattern pattern;
        EXPECT_TRUE(readStrumPatternBytes(withLength(length), pattern, "good.ptn"));
        EXPECT_EQ(pattern.length, length);
    }
}

TEST(StrumPatternFile, AFileShortOfAWholePatternIsRefusedAndChangesNothing) {
    const QByteArray full = writeStrumPatternBytes(numbered(12));
    // Nothing, part of the length, the length and three and a half cells,
    // one byte short.
    for (qsizetype n : {0, 3, 4 + 3 * 4 + 2, 1539}) {
        SCOPED_TRACE(n);
        StrumPattern untouched;
        // A value no default has, to tell a pattern left alone from one that was cleared.
        untouched.cells[0][2] = -7;
        const FileResult result = readStrumPatternBytes(full.first(n), untouched, "tiny.ptn");
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.message.contains("tiny.ptn"));
        EXPECT_EQ(untouched.length, 32);
        EXPECT_EQ(untouched.cells[0][2], -7);
        EXPECT_EQ(untouched.cells[0][0], 0);
    }
    // Whole, and whole with bytes after it: the first 1540 bytes are the pattern.
    for (const QByteArray &bytes : {full, full + QByteArray(100, 'x')}) {
        StrumPattern pattern;
        ASSERT_TRUE(readStrumPatternBytes(bytes, pattern, "whole.ptn"));
        EXPECT_EQ(pattern.length, 12);
        EXPECT_EQ(pattern.cells, numbered(12).cells);
    }
}

TEST(StrumPatternFile, AMissingFileIsReported) {
    StrumPattern pattern;
    const FileResult result = loadStrumPatternFile("/nonexistent/p.ptn", pattern);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "/nonexistent/p.ptn was not found.");
}
