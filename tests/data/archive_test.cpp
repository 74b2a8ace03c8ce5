/*
 * Pins down the byte format that ArchiveWriter produces and ArchiveReader takes back:
 * little-endian integers and texts that carry their length in front. Writer output or hand-written
 * bytes go into a reader, and the tests look at the values, the position and the ok state. A read
 * that can't be satisfied returns zero or an empty text, consumes nothing and makes the reads
 * after it fail too. The later tests run the same data through a QIODevice in small pieces, where
 * the result must equal a read from memory.
 */
#include <gtest/gtest.h>

#include <QBuffer>

#include <array>
#include <climits>

#include <string_view>

#include "data/archive.h"

namespace {

// Writes one text on its own, so a test sees exactly its length prefix followed by its
// Windows-1252 bytes.
QByteArray counted(const QString &text) {
    ArchiveWriter ar;
    ar.writeCountedString(text);
    return ar.take();
}

} // namespace

TEST(Archive, CountedStringTakesTheShortestLengthFormAndReadsBack) {
    struct Case {
        qsizetype length;
        QByteArray prefix;
    };
    // The lengths sit on the edges of the three forms. Up to 254 one byte is enough; 255 needs
    // 0xFF and a 16-bit length. 65534 would be 0xFFFE in 16 bits, which is the mark for 16-bit
    // characters, so it already takes 0xFF, 0xFFFF and a 32-bit length, seven bytes in all.
    const Case cases[] = {
        {0, QByteArray("\x00", 1)},
        {254, QByteArray("\xFE", 1)},
        {255, QByteArray("\xFF\xFF\x00", 3)},
        {65533, QByteArray("\xFF\xFD\xFF", 3)},
        {65534, QByteArray("\xFF\xFF\xFF\xFE\xFF\x00\x00", 7)},
        {70000, QByteArray("\xFF\xFF\xFF\x70\x11\x01\x00", 7)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.length);
        const QString text(c.length, QLatin1Char('x'));
        const QByteArray bytes = counted(text);
        ASSERT_EQ(bytes.size(), c.prefix.size() + c.length);
        EXPECT_EQ(bytes.first(c.prefix.size()), c.prefix);
        ArchiveReader in(bytes);
        EXPECT_EQ(in.readCountedString(), text);
        EXPECT_TRUE(in.ok());
        EXPECT_TRUE(in.atEnd());
    }
}

TEST(Archive, SixteenBitCountedStringIsReadAsUtf16) {
    // 0xFF 0xFFFE marks 16-bit characters; a second length follows.
    QByteArray bytes("\xFF\xFE\xFF\x03", 4);
    bytes.append("A\x00\xAC\x20\x3A\x04", 6); // "A", euro sign, Cyrillic small i
    bytes.append("\x07", 1);
    ArchiveReader in(bytes);
    EXPECT_EQ(in.readCountedString(), QString::fromUtf16(u"A\u20AC\u043A"));
    // The extra byte 7 proves that the read took three characters of two bytes each and stopped
    // right behind them.
    EXPECT_EQ(in.readUInt8(), 7);
    EXPECT_TRUE(in.ok());

    // Its second length may take the long forms too.
    QByteArray longForm("\xFF\xFE\xFF\xFF\x00\x01", 6);
    // The prefix ends in 0xFF and the 16-bit length 0x0100, so 256 characters follow. Replacing
    // the 256 pairs "aa" by 'b' and a zero byte gives their 512 bytes.
    longForm.append(QByteArray(512, 'a').replace("aa", QByteArray("b\x00", 2)));
    ArchiveReader longIn(longForm);
    EXPECT_EQ(longIn.readCountedString(), QString(256, QLatin1Char('b')));
    EXPECT_TRUE(longIn.ok());
}

TEST(Archive, EveryWindows1252ByteRoundTrips) {
    QByteArray all;
    for (int b = 0; b < 256; ++b) {
        all.append(static_cast<char>(b));
    }
    // For the round trip to hold, the 256 byte values must become 256 different characters, those
    // without an assigned character in the code page included.
    const QString text = fromWindows1252(all);
    EXPECT_EQ(text.at(0x80), QChar(0x20AC));
    EXPECT_EQ(text.at(0x9F), QChar(0x0178));
    EXPECT_EQ(text.at(0xE9), QChar(0x00E9));
    EXPECT_EQ(toWindows1252(text), all);
}

TEST(Archive, CharactersOutsideTheCodePageBecomeOneQuestionMarkEach) {
    EXPECT_EQ(toWindows1252(QString::fromUtf16(u"a\u043Ab\U0001F3B8c\u20AC")), QByteArray("a?b?c\x80"));
    // The length counts the bytes written, not the UTF-16 units: the surrogate pair is two units
    // but one question mark, so the prefix is 1.
    EXPECT_EQ(counted(QString::fromUtf16(u"\U0001F3B8")), QByteArray("\x01?"));
}

TEST(Archive, SharpAndFlatSignsAreStoredAsTheLettersGuitaristsWrite) {
    EXPECT_EQ(toWindows1252(QString::fromUtf16(u"C\u266F7 / B\u266D")), QByteArray("C#7 / Bb"));
    EXPECT_EQ(fromWindows1252(toWindows1252(QString::fromUtf16(u"F\u266Fm"))), QStringLiteral("F#m"));
    // Sharp and flat signs count as storable because they have a replacement letter, while the
    // natural sign has none and is refused. A character outside the basic plane comes back as its
    // whole surrogate pair, not as half of it.
    const struct {
        std::u16string_view text;
        std::u16string_view refused;
    } cases[] = {
        {u"C\u266F and B\u266D, caf\u00E9 \u20AC", u""},
        {u"Am \u043A", u"\u043A"},
        {u"\U0001F3B8 solo", u"\U0001F3B8"},
        {u"\u266E natural", u"\u266E"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(firstCharacterNotInWindows1252(QStringView(c.text)), QStringView(c.refused).toString());
}

TEST(Archive, ReaderNeverReadsPastTheEndAndStaysFailed) {
    const QByteArray bytes("\x01\x02\x03", 3);
    ArchiveReader in(bytes);
    EXPECT_EQ(in.readUInt16(), 0x0201);
    EXPECT_EQ(in.readInt32(), 0); // one byte left: fails, consumes nothing
    EXPECT_FALSE(in.ok());
    EXPECT_EQ(in.readUInt8(), 0); // the byte is still there but the reader has failed
    // The position stays at 2, behind the last read that succeeded.
    EXPECT_EQ(in.position(), 2);
}

TEST(Archive, LengthsLargerThanTheDataFailWithoutAllocating) {
    // Each length promises more than the bytes behind it, so it must be compared with what is left
    // before memory is reserved for it. For 16-bit characters the comparison needs the doubled
    // count, as in the case with 2 characters and 3 bytes.
    const QByteArray cases[] = {
        QByteArray("\x05"
                   "abc",
                   4), // 8-bit length
        QByteArray("\xFF\x00\x01"
                   "abc",
                   6), // 16-bit length
        QByteArray("\xFF\xFF\xFF\xFF\xFF\xFF\xFF"
                   "abc",
                   10), // 32-bit length 4 GiB - 1
        QByteArray("\xFF\xFE\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"
                   "ab",
                   12), // 16-bit characters
        QByteArray("\xFF\xFE\xFF\x02"
                   "abc",
                   7),             // 2 characters need 4 bytes
        QByteArray("\xFF\xFF", 2), // length cut short
    };
    for (const QByteArray &bytes : cases) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        ArchiveReader in(bytes);
        EXPECT_TRUE(in.readCountedString().isEmpty());
        EXPECT_FALSE(in.ok());
    }
}

TEST(Archive, IntegersAreLittleEndian) {
    ArchiveWriter out;
    out.writeInt32(-2);
    out.writeUInt16(0x1234);
    const std::int32_t cells[] = {1, 0x01020304};
    out.writeInt32s(cells);
    EXPECT_EQ(out.data(), QByteArray("\xFE\xFF\xFF\xFF\x34\x12\x01\x00\x00\x00\x04\x03\x02\x01", 14));

    ArchiveReader in(out.data());
    EXPECT_EQ(in.readInt32(), -2);
    EXPECT_EQ(in.readUInt16(), 0x1234);
    // The array's size tells readInt32s how many values to take; there is no count in the data.
    std::int32_t back[2] = {};
    in.readInt32s(back);
    EXPECT_EQ(back[1], 0x01020304);
    EXPECT_TRUE(in.ok() && in.atEnd());
}

namespace {

// Every kind of read, in an order that lands values across buffer edges.
struct ReadBack {
    std::uint8_t byte = 0;
    std::int32_t number = 0;
    QString shortText, longText, wideText;
    std::array<std::int32_t, 5> numbers{};
    std::array<std::uint8_t, 3> bytes{};
    QByteArray rest;
    bool ok = false;
    qint64 position = 0;
    qint64 end = 0;

    // Compares all members, the positions included, so a reader that returns the right values but
    // stops elsewhere still counts as different.
    bool operator==(const ReadBack &) const = default;
};

ReadBack readAll(ArchiveReader &in) {
    ReadBack r;
    r.byte = in.readUInt8();
    r.shortText = in.readCountedString();
    r.number = in.readInt32();
    r.longText = in.readCountedString();
    r.wideText = in.readCountedString();
    in.readInt32s(r.numbers);
    in.readBytes(r.bytes);
    // State and position are taken before readRest, because the rest has no fixed length and moves
    // the position to its own end.
    r.ok = in.ok();
    r.position = in.position();
    r.rest = in.readRest();
    r.end = in.position();
    return r;
}

QByteArray mixedBytes() {
    ArchiveWriter out;
    out.writeUInt8(7);
    out.writeCountedString(u"Major");
    out.writeInt32(-123456);
    out.writeCountedString(QString(70000, QLatin1Char('x')));
    // A text in 16-bit characters is put together by hand here, since the writer stores counted
    // texts as Windows-1252: the mark 0xFF 0xFFFE, the count 2, then 'Q' and the euro sign.
    out.writeUInt8(0xFF);
    out.writeUInt16(0xFFFE);
    out.writeUInt8(2);
    out.writeUInt16(u'Q');
    out.writeUInt16(0x20AC);
    const std::int32_t numbers[] = {1, -1, INT32_MAX, INT32_MIN, 0};
    out.writeInt32s(numbers);
    const std::uint8_t bytes[] = {9, 8, 7};
    out.writeBytes(bytes);
    return out.take() + QByteArray("trailing bytes");
}

} // namespace

TEST(Archive, ADeviceReadsAsTheSameBytesInMemoryAtAnyBufferSize) {
    const QByteArray full = mixedBytes();
    // Whole, cut in the long text, cut in the numbers, cut in the rest.
    for (qsizetype size : {full.size(), qsizetype(5000), full.size() - 20, full.size() - 3}) {
        const QByteArray bytes = full.first(size);
        ArchiveReader inMemory(bytes);
        const ReadBack expected = readAll(inMemory);
        // The last 14 bytes are the untyped "trailing bytes". Cutting 3 of them still leaves every
        // typed field whole, while cutting 20 takes 6 bytes of the fields and makes the read fail.
        EXPECT_EQ(expected.ok, size >= full.size() - 14);
        // With buffers of 1, 3 and 7 bytes an integer or a length prefix is split over several
        // refills, which a large buffer would rarely do.
        for (qsizetype buffer : {qsizetype(1), qsizetype(3), qsizetype(7), qsizetype(4096),
                                 ArchiveReader::kDeviceBufferBytes}) {
            SCOPED_TRACE(testing::Message() << "size " << size << ", buffer " << buffer);
            QBuffer device;
            device.setData(bytes);
            ASSERT_TRUE(device.open(QIODevice::ReadOnly));
            ArchiveReader fromDevice(device, bytes.size(), buffer);
            EXPECT_EQ(readAll(fromDevice), expected);
            // Running out of data, as the shortened inputs do, is not a fault of the device.
            EXPECT_FALSE(fromDevice.deviceFailed());
        }
    }
}

TEST(Archive, ADeviceThatEndsBeforeItsSizeEndsTheData) {
    QBuffer device;
    device.setData(QByteArray("\x01\x00\x00\x00\x02\x00", 6));
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));
    // The reader is told 12 bytes but the device holds 6. The second integer finds two of its four
    // bytes, so it fails and the position stays at 4.
    ArchiveReader in(device, 12, 2);
    EXPECT_EQ(in.readInt32(), 1);
    EXPECT_EQ(in.readInt32(), 0);
    EXPECT_FALSE(in.ok());
    EXPECT_FALSE(in.deviceFailed());
    EXPECT_EQ(in.position(), 4);
}

// Both a short device and a refused read give zero and clear ok; deviceFailed is what tells the
// two apart.
TEST(Archive, ADeviceThatRefusesAReadSaysSo) {
    QBuffer device; // never opened: every read fails
    ArchiveReader in(device, 8);
    EXPECT_EQ(in.readInt32(), 0);
    EXPECT_FALSE(in.ok());
    EXPECT_TRUE(in.deviceFailed());
}
