/*
 * Checks the optional block that follows a document's own fields in a saved file, first as bytes
 * in memory and then through whole files. The in-memory tests write a SequenceExtension with an
 * ArchiveWriter, read the bytes back and compare both the value and a second writing of it. The
 * refusal tests build or alter blocks by hand, so they depend on the exact layout: a six-byte tag,
 * a two-byte version, a four-byte payload size, the payload and a two-byte checksum. The fixture
 * tests save and load documents in a temporary directory, where a bad block must not cost the
 * chords.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include "chord_fixtures.h"
#include "data/archive.h"
#include "data/quor_doc.h"
#include "data/sequence_extension.h"
#include "message_recorder.h"

namespace {

// Gives the bytes a save would append for this extension; an extension with nothing set gives
// none.
QByteArray blockOf(const SequenceExtension &extension) {
    ArchiveWriter ar;
    writeSequenceExtension(ar, extension);
    return ar.take();
}

// The TIME entry has an id the reader does not know, so it has to travel through the unknown list
// and be written out again unchanged.
SequenceExtension keyAndLaterEntry() {
    SequenceExtension e;
    e.key = SequenceKey{10, false}; // B flat major
    e.unknown.push_back({{'T', 'I', 'M', 'E'}, QByteArray("\x03\x04", 2)});
    return e;
}

class SequenceExtensionFile : public ::testing::Test {
protected:
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    // Uses EXPECT because ASSERT can only return from a void function; if the file does not open,
    // the test goes on with an empty array.
    QByteArray bytesOf(const QString &file) const {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    // Replaces the whole content of the file, since WriteOnly truncates it. A failed ASSERT here
    // leaves only this helper, not the test that called it.
    void write(const QString &file, const QByteArray &bytes) const {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QTemporaryDir dir;
    SequenceSettings defaults;
};

} // namespace

TEST(SequenceExtension, AnEmptyExtensionWritesNothingAndTrailingBytesWithoutTheTagAreNoBlock) {
    EXPECT_TRUE(blockOf({}).isEmpty());
    // The zero bytes need an explicit length, or the array would end at the first of them. QUORX
    // is one byte short of the six-byte tag, so it counts as foreign bytes and not as a block cut
    // short.
    for (const QByteArray &trailing : {QByteArray(), QByteArray("\0\0\0", 3), QByteArray("QUORX"), QByteArray("garbage!")}) {
        const SequenceExtensionRead read = readSequenceExtension(trailing);
        EXPECT_FALSE(read.present);
        EXPECT_TRUE(read.problem.isEmpty());
        EXPECT_TRUE(read.extension.empty());
    }
}

TEST(SequenceExtension, TheKeyAndEntriesOfLaterVersionsComeBackAsWritten) {
    const QByteArray block = blockOf(keyAndLaterEntry());
    EXPECT_TRUE(block.startsWith("QUORXT"));
    const SequenceExtensionRead read = readSequenceExtension(block);
    EXPECT_TRUE(read.present);
    EXPECT_TRUE(read.problem.isEmpty()) << read.problem.toStdString();
    EXPECT_EQ(read.extension, keyAndLaterEntry());
    // Writing the result again must give the same bytes, so loading and saving a file keeps
    // entries this reader has no field for.
    EXPECT_EQ(blockOf(read.extension), block);
}

TEST(SequenceExtension, TheMetreTempoAndPracticeSettingsComeBackAsWritten) {
    SequenceExtension e = keyAndLaterEntry();
    e.timeSignature = TimeSignature{6, 8};
    e.tempo = 84;
    PracticeSettings practice;
    practice.countInBars = 2;
    practice.metronome = true;
    practice.metronomeVolume = 90;
    practice.loop = true;
    // 300 does not fit in one byte: a loop count stored in eight bits would come back as 44.
    practice.loops = 300;
    practice.trainer = true;
    practice.trainerStartPercent = 60;
    practice.trainerStepTempo = 4;
    practice.trainerEveryLoops = 3;
    e.practice = practice;
    const QByteArray block = blockOf(e);
    const SequenceExtensionRead read = readSequenceExtension(block);
    EXPECT_TRUE(read.problem.isEmpty()) << read.problem.toStdString();
    EXPECT_EQ(read.extension, e);
    EXPECT_EQ(blockOf(read.extension), block);
}

TEST(SequenceExtension, AMetreTempoOrPracticeEntryOutOfRangeIsRefused) {
    // One entry in a block whose checksum fits it.
    const auto blockWith = [](const char (&id)[5], QByteArray bytes) {
        QByteArray payload(id, 4);
        char length[4];
        qToLittleEndian<quint32>(static_cast<quint32>(bytes.size()), length);
        payload.append(length, 4).append(bytes);
        // The length is given because the version's high byte is zero and would otherwise end the
        // literal early.
        QByteArray block("QUORXT\x01\x00", 8);
        char size[4];
        qToLittleEndian<quint32>(static_cast<quint32>(payload.size()), size);
        block.append(size, 4).append(payload);
        char sum[2];
        // The sum covers the payload only, not the tag, version or size.
        qToLittleEndian<quint16>(qChecksum(payload, Qt::ChecksumIso3309), sum);
        return block.append(sum, 2);
    };
    // A valid 3/4 entry must pass first; otherwise a mistake in blockWith could make the refusals
    // below pass for the wrong reason.
    ASSERT_TRUE(readSequenceExtension(blockWith("TSIG", QByteArray("\x03\x04", 2))).problem.isEmpty());
    struct Case {
        const char *what;
        QByteArray block;
        const char *says;
    };
    QByteArray practice(10, '\0');
    practice[2] = 100;
    practice[7] = 70;
    practice[8] = 5;
    practice[9] = 2;
    // The ten-byte entry is accepted as it stands, so the two cases derived from it fail only for
    // the changed byte 0 or the missing last byte.
    ASSERT_TRUE(readSequenceExtension(blockWith("PRAC", practice)).problem.isEmpty());
    QByteArray threeBars = practice;
    threeBars[0] = 3;
    // Tempos are two bytes, low byte first: 13 00 is 19 and 91 01 is 0x0191, or 401, each one step
    // outside the range of 20 to 400.
    const std::vector<Case> cases = {
        {"5/4", blockWith("TSIG", QByteArray("\x05\x04", 2)), "time signature"},
        {"a short metre", blockWith("TSIG", QByteArray("\x04", 1)), "time signature"},
        {"19 BPM", blockWith("TMPO", QByteArray("\x13\x00", 2)), "tempo outside 20 to 400 BPM"},
        {"401 BPM", blockWith("TMPO", QByteArray("\x91\x01", 2)), "tempo outside"},
        {"a count-in of three bars", blockWith("PRAC", threeBars), "practice settings"},
        {"a short practice entry", blockWith("PRAC", practice.first(9)), "practice settings"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const SequenceExtensionRead read = readSequenceExtension(c.block);
        EXPECT_TRUE(read.problem.contains(QString::fromLatin1(c.says))) << read.problem.toStdString();
        EXPECT_EQ(read.extension, SequenceExtension{});
    }
}

TEST(SequenceExtension, ADamagedBlockIsRefusedWhole) {
    const QByteArray good = blockOf(keyAndLaterEntry());
    // Works on a copy, so each case differs from the good block in a single byte.
    const auto patched = [&good](qsizetype at, char value) {
        QByteArray b = good;
        b[at] = value;
        return b;
    };
    SequenceExtension keyOnly;
    keyOnly.key = SequenceKey{0, false};
    QByteArray wrongKey = blockOf(keyOnly);
    {
        // A key whose tonic is 12, with a checksum that fits it.
        QByteArray payload = wrongKey.sliced(12, wrongKey.size() - 14);
        // The payload starts with four bytes of id and four of length, so index 8 is the first
        // data byte, the tonic. The 12 and 14 above are the header size and the header plus
        // checksum.
        payload[8] = 12;
        wrongKey = wrongKey.first(12) + payload;
        char sum[2];
        qToLittleEndian<quint16>(qChecksum(payload, Qt::ChecksumIso3309), sum);
        wrongKey.append(sum, 2);
    }
    struct Case {
        const char *what;
        QByteArray bytes;
        const char *says;
    };
    // The first cut falls inside the size field at bytes 8 to 11; the second loses the checksum
    // and one payload byte. Byte 6 is the low byte of the version, and byte 14 lies in the
    // payload, where the checksum catches the change.
    const std::vector<Case> cases = {
        {"header cut", good.first(9), "cut short"},
        {"payload cut", good.first(good.size() - 3), "cut short"},
        {"another version", patched(6, 2), "version 2"},
        {"a changed byte", patched(14, 'X'), "damaged"},
        {"a key that is not one", wrongKey, "not a key"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const SequenceExtensionRead read = readSequenceExtension(c.bytes);
        // The tag is enough to make a block present, which tells a damaged block from a file that
        // has none.
        EXPECT_TRUE(read.present);
        EXPECT_TRUE(read.problem.contains(QString::fromLatin1(c.says))) << read.problem.toStdString();
        EXPECT_TRUE(read.extension.empty());
    }
}

TEST_F(SequenceExtensionFile, ASequenceWithAKeyReadsBackAndReadersWithoutTheBlockStillReadIt) {
    CQuorDoc doc(defaults);
    doc.OnNewDocument();
    doc.chords.push_back(std::make_unique<CChord>(takeChord(10, QStringLiteral("A#\\Bb"), QStringLiteral("Major"), 0)));
    const QString plain = path("plain.cms");
    ASSERT_TRUE(doc.save(plain));
    doc.extension = keyAndLaterEntry();
    const QString keyed = path("keyed.cms");
    ASSERT_TRUE(doc.save(keyed));

    // The block only adds bytes at the end.
    const QByteArray withBlock = bytesOf(keyed);
    EXPECT_EQ(withBlock, bytesOf(plain) + blockOf(keyAndLaterEntry()));

    CQuorDoc back(defaults);
    const FileResult read = back.load(keyed);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read.message.isEmpty());
    EXPECT_EQ(back.extension, keyAndLaterEntry());
    ASSERT_EQ(back.chords.size(), 1u);

    // What an earlier version reads: the fields, and the rest ignored.
    CQuorDoc older(defaults);
    // Serialize alone reads the document's fields and stops, so it must succeed with the block's
    // bytes still left over.
    ArchiveReader ar(withBlock);
    ASSERT_TRUE(older.Serialize(ar));
    EXPECT_EQ(older.chords.size(), 1u);
    EXPECT_EQ(older.title, doc.title);
}

TEST_F(SequenceExtensionFile, ADamagedBlockLeavesTheChordsReadAndSaysSoNamingTheFile) {
    CQuorDoc doc(defaults);
    doc.OnNewDocument();
    doc.chords.push_back(std::make_unique<CChord>(takeChord(0, QStringLiteral("C"), QStringLiteral("Major"), 0)));
    doc.extension = keyAndLaterEntry();
    const QString file = path("song.cms");
    ASSERT_TRUE(doc.save(file));
    QByteArray bytes = bytesOf(file);
    // The last byte belongs to the checksum. XOR with a nonzero value changes it whatever it was,
    // so the damage does not depend on the saved content.
    bytes[bytes.size() - 1] = static_cast<char>(bytes[bytes.size() - 1] ^ 0x55);
    write(file, bytes);

    // Has to exist before the document is opened, so that the message is recorded.
    MessageRecorder messages;
    CQuorDoc back(defaults);
    ASSERT_TRUE(back.OnOpenDocument(file));
    EXPECT_EQ(back.chords.size(), 1u);
    EXPECT_TRUE(back.extension.empty());
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_TRUE(messages.messages[0].text.startsWith(QStringLiteral("song.cms: its extension block is damaged")))
        << messages.messages[0].text.toStdString();
}
