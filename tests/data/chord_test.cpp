/*
 * Checks the stored form of one chord byte by byte and what its reader accepts. Chords come from
 * takeChord, are turned into bytes by storedBytes and mostly read back through Serialize. The
 * tests separate three outcomes: values kept exactly as held, values slightly out of range that
 * are moved into it, and records that are refused.
 */
#include <gtest/gtest.h>

#include <QtEndian>

#include "chord_fixtures.h"

namespace {

// Does no bounds check, so the caller makes sure that four bytes follow the offset. The offset
// needs no alignment.
std::int32_t int32At(const QByteArray &bytes, qsizetype offset) {
    return qFromLittleEndian<std::int32_t>(bytes.constData() + offset);
}

} // namespace

TEST(ChordRecord, CMajorInPositionOneIs1716BytesInTheFileLayout) {
    const CChord chord = takeChord(0, "C", "Major", 0);
    const QByteArray bytes = storedBytes(chord);
    // Eight positions of 20 bytes make 160, the pattern length 4, the pattern of 6 rows by 64
    // steps 1536 and the octave shift 4, so the texts start at 1704. "Major" and "C" with their
    // length bytes take 8 and the position 4.
    ASSERT_EQ(bytes.size(), 1716);
    // Flags first within a position, then frets and fingers.
    EXPECT_EQ(bytes.first(8), QByteArray("\x01\x00\x00\x00\x01\x00\x00\x00", 8));
    EXPECT_EQ(bytes.sliced(8, 6), QByteArray("\x08\x0A\x0A\x09\x08\x08", 6));
    EXPECT_EQ(bytes.sliced(14, 6), QByteArray("\x01\x03\x04\x02\x01\x01", 6));
    // C Major leaves the last three positions empty, and they are stored as zeros rather than left
    // out, which keeps the offsets behind them fixed.
    for (int p = 5; p < 8; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(bytes.sliced(p * 20, 20), QByteArray(20, '\0'));
    }
    EXPECT_EQ(int32At(bytes, 160), 8);
    EXPECT_EQ(int32At(bytes, 164), 1);          // row 0, step 0
    // Cells are stored row by row with 64 steps each, so row 1, step 1 is cell 65.
    EXPECT_EQ(int32At(bytes, 164 + 4 * 65), 0); // row 1, step 1: (1 + 1) % 3 != 0
    EXPECT_EQ(int32At(bytes, 164 + 4 * 66), 1); // row 1, step 2
    // The octave shift before the texts.
    EXPECT_EQ(int32At(bytes, 1700), 0);
    EXPECT_EQ(bytes.sliced(1704), QByteArray("\x05Major\x01"
                                             "C\x00\x00\x00\x00",
                                             12));
}

TEST(ChordRecord, BytesOfEmptyPositionsAndMutedMarkersAreKeptAsHeld) {
    CChord chord = takeChord(4, "E", "7th (7)", 2);
    // These values lie in positions that are not valid, so nothing plays them, yet they must
    // survive for a file to save back unchanged.
    chord.voicing.positions[7].frets[0] = 210;
    chord.voicing.positions[7].fingers[5] = 200;
    chord.voicing.positions[6].valid = 0;
    chord.voicing.positions[6].moveable = 1;
    chord.octaveShift = 1;
    const QByteArray bytes = storedBytes(chord);

    CChord back;
    ArchiveReader in(bytes);
    ASSERT_TRUE(back.Serialize(in));
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(back.voicing.positions[7].frets[0], 210);
    EXPECT_EQ(back.voicing.positions[7].fingers[5], 200);
    EXPECT_EQ(back.voicing.positions[6].moveable, 1);
    EXPECT_EQ(back.octaveShift, 1);
    EXPECT_EQ(back.position, 2);
    // Storing the chord again also covers the fields that are not compared one by one.
    EXPECT_EQ(storedBytes(back), bytes);
}

TEST(ChordRecord, RootNamesKeepTheirBackslash) {
    const CChord chord = takeChord(1, "C#\\Db", "Minor 7th (m7)", 0);
    const QByteArray bytes = storedBytes(chord);
    // The fixed part, then 1 + 14 bytes for the type, 1 + 5 for the root and 4 for the position;
    // the backslash is one character.
    EXPECT_EQ(bytes.size(), 1704 + 1 + 14 + 1 + 5 + 4);
    EXPECT_EQ(bytes.sliced(1704 + 15, 6), QByteArray("\x05"
                                                     "C#\\Db"));
}

TEST(ChordRecord, ACopyStoresLikeItsOriginal) {
    const CChord original = takeChord(9, "A", "Minor (m)", 3);
    // The target starts as a different chord, so a field that copyFrom left out would show in the
    // stored bytes.
    CChord copy = takeChord(0, "C", "Major", 0);
    copy.copyFrom(original);
    EXPECT_EQ(storedBytes(copy), storedBytes(original));
}

TEST(ChordRecord, ARecordCutShortAnywhereFailsToRead) {
    const QByteArray bytes = storedBytes(takeChord(7, "G", "Major", 1));
    // Runs over each length from 0 to one byte less than the record, so a cut inside any field is
    // covered.
    for (qsizetype n = 0; n < bytes.size(); ++n) {
        ArchiveReader in(QByteArrayView(bytes).first(n));
        CChord chord;
        ASSERT_FALSE(chord.Serialize(in)) << n;
    }
}

// Just outside is mended (real files hold such values); far outside is no
// chord at all.
TEST(ChordRecord, PositionAndPatternLengthOutOfRangeAreBroughtIntoRangeOrRefused) {
    struct Case {
        std::int32_t position, length;
        bool reads;
        std::int32_t wantPosition, wantLength;
    };
    // Positions end up in 0 to 7 and lengths in 1 to 64. The limit for mending shows between 255,
    // which becomes 7, and 256, which is refused. The wanted values in the refused rows are
    // placeholders that are not compared.
    const Case cases[] = {{-1, 0, true, 0, 1},     {8, 65, true, 7, 64},      {255, -255, true, 7, 1},
                          {7, 64, true, 7, 64},    {INT32_MIN, 8, false, 0, 0}, {0, INT32_MAX, false, 0, 0},
                          {256, 8, false, 0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.position);
        CChord chord = takeChord(0, "C", "Major", 0);
        chord.position = c.position;
        chord.patternLength = c.length;
        const QByteArray bytes = storedBytes(chord);
        ArchiveReader in(bytes);
        CChord back;
        ASSERT_EQ(back.Serialize(in), c.reads);
        if (!c.reads)
            continue;
        EXPECT_EQ(back.position, c.wantPosition);
        EXPECT_EQ(back.patternLength, c.wantLength);
    }
}

TEST(ChordRecord, EveryRootAndCatalogueTypeReadsAndNothingElse) {
    char name[40] = {};
    for (int type = 0; type < GetKnownChordTypes(); ++type) {
        // GetTypeName writes into the caller's buffer and returns 1 for an index below
        // GetKnownChordTypes.
        ASSERT_EQ(GetTypeName(type, name), 1);
        for (int root = 0; root < 12; ++root) {
            const CChord chord = takeChord(root, rootNameOfNumber(root), QString::fromLatin1(name), 0);
            const QByteArray bytes = storedBytes(chord);
            ArchiveReader in(bytes);
            CChord back;
            ASSERT_TRUE(back.Serialize(in)) << name << " " << root;
            EXPECT_EQ(rootNumberOfName(back.rootName), root);
        }
    }
    // Root names must match exactly: a small letter, a slash for the backslash, one half of a
    // double name or a trailing space gives -1.
    for (const char *root : {"", "c", "C#/Db", "Db", "H", "C# "})
        EXPECT_EQ(rootNumberOfName(QString::fromLatin1(root)), -1) << root;
    for (const char *type : {"", "Major ", "Maj", "Foo"})
        EXPECT_FALSE(isCatalogueTypeName(QString::fromLatin1(type))) << type;
}
