/*
 * Decodes BMP bytes into a QImage after checking that the sizes its headers announce fit the data.
 * A load opens the file, reads it whole, hands the bytes to decodeBitmapFile() and turns a failing
 * result into the text of a message. The decoder writes its outputs only after the last check has
 * passed, so a failure leaves the caller's values alone. Nothing is kept between calls.
 */
#include "core/bitmap_file.h"

#include <QBuffer>
#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QtEndian>

#include "core/file_io.h"
#include "core/messages.h"

namespace {

constexpr qsizetype kFileHeaderBytes = 14;
constexpr qsizetype kInfoHeaderBytes = 40;

// Shows the wait cursor while a bitmap loads, when there is a screen.
class WaitCursor {
public:
    // The cast gives null for a plain QCoreApplication and for no application at all, so a load
    // then leaves the cursor alone.
    WaitCursor() : m_shown(qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr) {
        if (m_shown) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        }
    }
    ~WaitCursor() {
        if (m_shown) {
            QGuiApplication::restoreOverrideCursor();
        }
    }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    bool m_shown;
};

// Does no bounds check: the caller makes sure that offset plus sizeof(T) lies inside data.
template <typename T> T field(QByteArrayView data, qsizetype offset) {
    return qFromLittleEndian<T>(data.data() + offset);
}

// Bytes of the colour table that follows the header.
qint64 colourTableBytes(QByteArrayView data) {
    // The reads reach byte 50, so both headers must be present before this is called.
    const auto headerSize = field<quint32>(data, 14);
    const auto bitsPerPixel = field<quint16>(data, 28);
    const auto used = field<quint32>(data, 46);
    if (headerSize < kInfoHeaderBytes || bitsPerPixel > 8) {
        return 0;
    }
    const qint64 maximum = qint64{1} << bitsPerPixel;
    // A count of 0 means a full table, and a count above the maximum is cut to it: at 8 bits, 200
    // gives 800 bytes, while 0 or 300 gives 1024.
    const qint64 entries = (used > 0 && used < maximum) ? used : maximum;
    return entries * 4;
}

} // namespace

QString bitmapResultText(int result) {
    switch (result) {
    case kBitmapCannotOpen:
        return QStringLiteral("Unable to open bitmap file");
    case kBitmapReadError:
        return QStringLiteral("Disk read error");
    case kBitmapInvalidHeader:
        return QStringLiteral("Invalid bmp header");
    default:
        return {};
    }
}

int decodeBitmapFile(QByteArrayView data, QImage *bitmap, BitmapInfo *info) {
    if (data.size() < kFileHeaderBytes) {
        return kBitmapReadError;
    }
    // Tested before the second length check, so a short file of another kind is reported as a bad
    // header, not as a read error.
    if (data[0] != 'B' || data[1] != 'M') {
        return kBitmapInvalidHeader;
    }
    if (data.size() < kFileHeaderBytes + kInfoHeaderBytes) {
        return kBitmapReadError;
    }
    // The colour table and the pixels the header announces must be there.
    const auto fileSize = field<quint32>(data, 2);
    const auto pixelOffset = field<quint32>(data, 10);
    const qint64 tableEnd = kFileHeaderBytes + field<quint32>(data, 14) + colourTableBytes(data);
    // The larger of the two counts, so a file size of 0 cannot lower the bound below the pixel
    // offset.
    const qint64 pixelEnd = fileSize > pixelOffset ? qint64{fileSize} : qint64{pixelOffset};
    if (data.size() < tableEnd || data.size() < pixelEnd) {
        return kBitmapReadError;
    }

    QByteArray bytes = data.toByteArray();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        return kBitmapInvalidHeader;
    }
    // The row length reported below belongs to this 32-bit image: a 24-bit file 10 pixels wide
    // gives 40 bytes, not its stored 32.
    image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                          : QImage::Format_RGB32);
    if (info) {
        info->width = image.width();
        info->height = image.height();
        info->widthBytes = static_cast<int>(image.bytesPerLine());
        info->planes = 1;
        // The old 12-byte header keeps the bit count at another place.
        info->bitsPerPixel = field<quint16>(data, field<quint32>(data, 14) == 12 ? 24 : 28);
    }
    if (bitmap) {
        *bitmap = std::move(image);
    }
    return kBitmapLoaded;
}

int LoadBitmapFile(const QString &path, QImage *bitmap, BitmapInfo *info) {
    const WaitCursor wait;
    int result = kBitmapCannotOpen;
    QFile file;
    // A bitmap of 16384 by 16384 pixels at 32 bits is 1 GiB; nothing larger is read.
    if (openRegularFile(file, path, qint64(1) << 30)) {
        const QByteArray bytes = file.readAll();
        // readAll() may return only part of the file without saying so; error() tells.
        result =
            file.error() == QFileDevice::NoError ? decodeBitmapFile(bytes, bitmap, info) : kBitmapReadError;
        file.close();
    }
    if (result != kBitmapLoaded) {
        showMessage(bitmapResultText(result), QStringLiteral("ZVIMG32 Error"), MessageIcon::Error);
    }
    return result;
}
