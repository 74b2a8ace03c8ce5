// The byte layer of every file the program reads and writes: little-endian
// integers and texts in Windows-1252.
//
// ArchiveReader never reads past the end of its data. The first read that
// does not fit marks the reader as failed; from then on every read yields
// zeroes or empty texts and consumes nothing, so a reader of fixed fields
// can read straight through and look at ok() once at the end. It reads
// bytes in memory or a device, a buffer at a time, so that a large file is
// never held whole.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtEndian>

class QIODevice;

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

// Windows-1252 to QString and back. Every byte maps to its own character,
// so decoding and encoding again gives the same bytes. The music signs
// sharp and flat are written as "#" and "b"; any other character the code
// page lacks is encoded as "?".
QString fromWindows1252(QByteArrayView bytes);
QByteArray toWindows1252(QStringView text);
// The first character of text that cannot be stored (neither in the code
// page nor a sharp or flat sign), or empty when every one can.
QString firstCharacterNotInWindows1252(QStringView text);
// text as a file keeps it and gives it back: "C♯" becomes "C#".
QString asStoredInWindows1252(QStringView text);

// One shared QString for each distinct short text a reader meets: the
// records of a long sequence repeat a few dozen chord and root names, and
// each is decoded and allocated once instead of once per record. Holds at
// most kMaxTexts texts of at most kMaxLength bytes; others are decoded as
// usual.
class TextPool {
public:
    static constexpr std::size_t kMaxTexts = 1024;
    static constexpr qsizetype kMaxLength = 64;

    QString text(QByteArrayView windows1252);

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, QString, Hash, std::equal_to<>> m_texts;
};

class ArchiveReader {
public:
    static constexpr qsizetype kDeviceBufferBytes = qsizetype(1) << 18;

    explicit ArchiveReader(QByteArrayView data) : m_data(data), m_size(data.size()) {}
    // The next size bytes of device, read bufferBytes at a time (more when
    // one text is longer). The device must not be read by anyone else
    // meanwhile; when it gives fewer bytes, the data ends there.
    ArchiveReader(QIODevice &device, qint64 size, qsizetype bufferBytes = kDeviceBufferBytes);

    bool ok() const { return m_ok; }
    qint64 position() const { return m_base + m_pos; }
    qint64 remaining() const { return m_size - position(); }
    bool atEnd() const { return position() >= m_size; }
    // Whether the device refused a read (an input error, not data that
    // ends early).
    bool deviceFailed() const { return m_deviceFailed; }
    // Every byte not read yet (fewer when a device ends before its size);
    // empty once failed.
    QByteArray readRest();
    // True when n more bytes can be read (always false once failed).
    bool has(qsizetype n) const { return m_ok && n >= 0 && n <= remaining(); }
    // Marks the reader as failed, for values that do not make sense.
    void fail() { m_ok = false; }
    // Texts read from now on come from pool (none: decoded each time).
    void setTextPool(TextPool *pool) { m_pool = pool; }

    std::uint8_t readUInt8() {
        const char *p = take(1);
        return p ? static_cast<std::uint8_t>(*p) : 0;
    }
    std::uint16_t readUInt16() {
        const char *p = take(2);
        return p ? qFromLittleEndian<std::uint16_t>(p) : 0;
    }
    std::int32_t readInt32() {
        const char *p = take(4);
        return p ? qFromLittleEndian<std::int32_t>(p) : 0;
    }
    std::uint32_t readUInt32() {
        const char *p = take(4);
        return p ? qFromLittleEndian<std::uint32_t>(p) : 0;
    }
    // Reads values.size() little-endian int32 values, all or none.
    void readInt32s(std::span<std::int32_t> values);
    void readBytes(std::span<std::uint8_t> bytes);
    // Reads n bytes of Windows-1252 text; n is checked against what remains.
    QString readText(qint64 n);
    // The archive's counted string: a length of 1, 1 + 2 or 1 + 2 + 4 bytes,
    // then the 8-bit characters; the marker 0xFF 0xFFFE announces a second
    // length and 16-bit (UTF-16LE) characters.
    QString readCountedString();

private:
    // The next n bytes, or null (and failed) when they are not there.
    // The pointer holds until the next read.
    const char *take(qsizetype n) {
        if (!has(n) || (n > m_data.size() - m_pos && !refill(n))) {
            m_ok = false;
            return nullptr;
        }
        const char *p = m_data.data() + m_pos;
        m_pos += n;
        return p;
    }
    qint64 readStringLength();
    // Makes the next n bytes (n <= remaining()) one run in the buffer.
    bool refill(qsizetype n);

    // The bytes at hand: the whole data, or the device's from m_base on.
    QByteArrayView m_data;
    qsizetype m_pos = 0;
    qint64 m_base = 0;
    qint64 m_size = 0;
    QIODevice *m_device = nullptr;
    QByteArray m_buffer;
    qsizetype m_bufferBytes = 0;
    bool m_ok = true;
    bool m_deviceFailed = false;
    TextPool *m_pool = nullptr;
};

class ArchiveWriter {
public:
    ArchiveWriter() = default;
    explicit ArchiveWriter(qsizetype reserve) { m_data.reserve(reserve); }

    const QByteArray &data() const { return m_data; }
    QByteArray take() { return std::move(m_data); }

    void writeUInt8(std::uint8_t value) { *grow(1) = static_cast<char>(value); }
    void writeUInt16(std::uint16_t value) { qToLittleEndian(value, grow(2)); }
    void writeInt32(std::int32_t value) { qToLittleEndian(value, grow(4)); }
    void writeUInt32(std::uint32_t value) { qToLittleEndian(value, grow(4)); }
    void writeInt32s(std::span<const std::int32_t> values);
    void writeBytes(std::span<const std::uint8_t> bytes);
    // The text's Windows-1252 bytes, no length, no terminator.
    void writeText(QStringView text);
    // The counted string in its shortest 8-bit form.
    void writeCountedString(QStringView text);

private:
    // Room for n more bytes at the end; the array grows geometrically.
    char *grow(qsizetype n) {
        const qsizetype at = m_data.size();
        m_data.resize(at + n);
        return m_data.data() + at;
    }

    QByteArray m_data;
};
