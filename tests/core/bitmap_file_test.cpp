/*
 * Tests LoadBitmapFile() with bitmap files put together byte by byte and written to a temporary
 * directory. bmp() builds a complete file from its dimensions, depth, colour table and pixel
 * bytes, and the fixture's write() turns it into a path for the loader. The tests then compare the
 * image, the BitmapInfo and the result code, and read the recorder to see which messages were
 * raised. Damaged files are made by cutting or altering a good one, so each differs from it in one
 * respect.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <vector>

#include "core/bitmap_file.h"
#include "message_recorder.h"

namespace {

// Bitmap files are little-endian, so the bytes are ordered explicitly and come out alike on any
// host: 0x0102 is stored as 02 01.
void put16(QByteArray &b, quint16 v) {
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}

void put32(QByteArray &b, quint32 v) {
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}

// A bitmap file: file header, 40-byte information header, colour table
// (BGRx), then the pixel bytes as given.
QByteArray bmp(int width, int height, int bits, int compression, const std::vector<QRgb> &table,
               const QByteArray &pixels) {
    QByteArray b("BM");
    // The pixels begin after both headers and four bytes for each colour: 54 without a table, 54 +
    // 1024 = 1078 with 256 colours.
    const quint32 offset = 14 + 40 + static_cast<quint32>(table.size()) * 4;
    put32(b, offset + static_cast<quint32>(pixels.size()));
    put32(b, 0);
    put32(b, offset);
    put32(b, 40);
    put32(b, static_cast<quint32>(width));
    put32(b, static_cast<quint32>(height));
    // The number of planes, which the format fixes at 1.
    put16(b, 1);
    put16(b, static_cast<quint16>(bits));
    put32(b, static_cast<quint32>(compression));
    put32(b, static_cast<quint32>(pixels.size()));
    put32(b, 2835);
    put32(b, 2835);
    put32(b, static_cast<quint32>(table.size()));
    put32(b, 0);
    for (QRgb c : table) {
        b.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c))).append('\0');
    }
    return b + pixels;
}

// Entry i is the grey of level i, except that 1 is red and 2 is blue. The coloured entries let a
// test tell a table lookup from a plain copy of the index, while index 0x80 still gives grey 128.
std::vector<QRgb> grey256() {
    std::vector<QRgb> t;
    for (int i = 0; i < 256; ++i) {
        t.push_back(qRgb(i, i, i));
    }
    t[1] = qRgb(255, 0, 0);
    t[2] = qRgb(0, 0, 255);
    return t;
}

class BitmapFile : public ::testing::Test {
protected:
    // Numbers the files b1.bmp, b2.bmp and so on, so several can exist at once in one test. The
    // QFile closes when it goes out of scope, which flushes the bytes before the caller opens the
    // path.
    QString write(const QByteArray &bytes) {
        const QString path = QDir(m_dir.path()).filePath(QString("b%1.bmp").arg(++m_count));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // Deletes the directory with its files when the fixture is destroyed, so the paths are valid
    // only within the test that wrote them.
    QTemporaryDir m_dir;
    int m_count = 0;
    MessageRecorder m_messages;
};

} // namespace

TEST_F(BitmapFile, BitmapsOfEveryDepthAndRleLoadWithTheirDescription) {
    struct Case {
        const char *name;
        QByteArray file;
        int width, height, bits;
        QRgb topLeft, bottomRight;
    };
    // The row length decides how many bytes a case needs: three 24-bit pixels take 9 bytes, padded
    // to 12, so two rows make the 24 given.
    const Case cases[] = {
        // Rows bottom-up, each padded to four bytes.
        {"24-bit, no colour table",
         bmp(3, 2, 24, 0, {},
             QByteArray("\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF\x00\x00\x00"
                        "\x00\x00\xFF\x00\xFF\x00\xFF\x00\x00\x00\x00\x00",
                        24)),
         3, 2, 24, qRgb(255, 0, 0), qRgb(255, 0, 0)},
        {"8-bit, 256 colours", bmp(2, 2, 8, 0, grey256(), QByteArray("\x02\x80\x00\x00\x01\x02\x00\x00", 8)),
         2, 2, 8, qRgb(255, 0, 0), qRgb(128, 128, 128)},
        {"8-bit RLE", bmp(2, 2, 8, 1, grey256(), QByteArray("\x02\x02\x00\x00\x02\x01\x00\x00\x00\x01", 10)),
         2, 2, 8, qRgb(255, 0, 0), qRgb(0, 0, 255)},
        // Five bits of 31 come out as 248.
        {"16-bit 5-5-5", bmp(2, 1, 16, 0, {}, QByteArray("\x00\x7C\x1F\x00", 4)), 2, 1, 16, qRgb(248, 0, 0),
         qRgb(0, 0, 248)},
        {"32-bit", bmp(2, 1, 32, 0, {}, QByteArray("\x00\x00\xFF\x00\xFF\x00\x00\x00", 8)), 2, 1, 32,
         qRgb(255, 0, 0), qRgb(0, 0, 255)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QImage image;
        BitmapInfo info;
        ASSERT_EQ(LoadBitmapFile(write(c.file), &image, &info), kBitmapLoaded);
        EXPECT_EQ(info.width, c.width);
        EXPECT_EQ(info.height, c.height);
        EXPECT_EQ(info.bitsPerPixel, c.bits);
        ASSERT_EQ(image.size(), QSize(c.width, c.height));
        // qRgb() colours have alpha 255. Setting the alpha bits of the pixel keeps the comparison
        // to red, green and blue, whatever alpha the image format reports.
        EXPECT_EQ(image.pixel(0, 0) | 0xFF000000u, c.topLeft);
        EXPECT_EQ(image.pixel(c.width - 1, c.height - 1) | 0xFF000000u, c.bottomRight);
    }
    EXPECT_TRUE(m_messages.messages.empty());
}

TEST_F(BitmapFile, EachFailureHasItsMessageAndResultAndChangesNothing) {
    // 1086 bytes in all: 14 + 40 of headers, 1024 of colour table, 8 of pixels. The cuts below at
    // 10, 30, 554 and 1085 bytes therefore end in the file header, the information header, the
    // table and the pixels in turn.
    const QByteArray good = bmp(2, 2, 8, 0, grey256(), QByteArray("\x02\x80\x00\x00\x01\x02\x00\x00", 8));
    QByteArray badDepth = good;
    // Byte 28 is the low byte of the bit depth: 14 bytes of file header, then 14 of size, width,
    // height and planes.
    badDepth[28] = 7;
    struct Case {
        const char *name;
        QString path;
        int result;
        const char *message;
    };
    const Case cases[] = {
        {"missing", QDir(m_dir.path()).filePath("none.bmp"), kBitmapCannotOpen, "Unable to open bitmap file"},
        {"no BM", write("XM" + good.sliced(2)), kBitmapInvalidHeader, "Invalid bmp header"},
        {"file header cut", write(good.first(10)), kBitmapReadError, "Disk read error"},
        {"information header cut", write(good.first(30)), kBitmapReadError, "Disk read error"},
        {"colour table cut", write(good.first(54 + 500)), kBitmapReadError, "Disk read error"},
        {"pixels cut", write(good.first(good.size() - 1)), kBitmapReadError, "Disk read error"},
        {"depth that does not exist", write(badDepth), kBitmapInvalidHeader, "Invalid bmp header"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_messages.messages.clear();
        // A size that none of the files has, so a loader that touched its outputs before failing
        // would be noticed.
        QImage image(5, 5, QImage::Format_RGB32);
        BitmapInfo info;
        info.width = 5;
        EXPECT_EQ(LoadBitmapFile(c.path, &image, &info), c.result);
        EXPECT_EQ(image.size(), QSize(5, 5));
        EXPECT_EQ(info.width, 5);
        // The recorder was emptied for this case, so the count is its own. Fatal, because the
        // lines below index the first message.
        ASSERT_EQ(m_messages.messages.size(), 1u);
        EXPECT_EQ(m_messages.messages[0].text, c.message);
        EXPECT_EQ(m_messages.messages[0].caption, "ZVIMG32 Error");
        EXPECT_EQ(m_messages.messages[0].icon, MessageIcon::Error);
    }
}

TEST_F(BitmapFile, AHugeAnnouncedSizeIsRefusedWithoutDecoding) {
    // 30000 x 30000 pixels claimed, a few bytes of RLE data.
    QImage image;
    // 900 million pixels would need 900 MB even at one byte each. The test accepts any result
    // other than success, but the image must stay null.
    EXPECT_NE(LoadBitmapFile(write(bmp(30000, 30000, 8, 1, grey256(), QByteArray("\x00\x01", 2))), &image),
              kBitmapLoaded);
    EXPECT_TRUE(image.isNull());
}
