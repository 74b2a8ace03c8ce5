/*
 * Converts texts to and from Windows-1252 and moves integers and texts between byte data and their
 * values. The fixed reads go through take(), which hands out a pointer into m_data and calls
 * refill() when a device's buffer runs short; m_base + m_pos stays the position in the whole data.
 * A read that does not fit clears m_ok, and has() then turns down what follows. The writer appends
 * to one array, so fields must be read in the order they were written.
 */
#include "archive.h"

#include <QIODevice>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// The characters of 0x80..0x9F. The five bytes the code page leaves
// undefined map to the control characters of the same value, as the
// system's own conversion does, so they survive a round trip.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The music sharp and flat signs: what a guitarist means by them.
constexpr char16_t kSharpSign = 0x266F;
constexpr char16_t kFlatSign = 0x266D;

// The byte of c, or 0 for a character the code page lacks (NUL itself is
// never in a stored text).
char encodeKnownChar(char16_t c) {
    if (c == kSharpSign)
        return '#';
    if (c == kFlatSign)
        return 'b';
    // In these ranges the byte equals the code point. U+0080 to U+009F go on to the table, where
    // U+0081 finds itself at index 1 but U+0080 finds nothing and counts as lacking.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<char>(c);
    }
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == c) {
            // U+20AC at index 0 gives 0x80, U+0178 at index 31 gives 0x9F.
            return static_cast<char>(0x80 + i);
        }
    }
    return 0;
}

char encodeChar(char16_t c) {
    // encodeKnownChar gives 0 for NUL as well as for a lacking character; without this test NUL
    // would become "?".
    if (c == 0)
        return 0;
    const char byte = encodeKnownChar(c);
    return byte != 0 ? byte : '?';
}

} // namespace

QString firstCharacterNotInWindows1252(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Both halves are returned, since the pair is one character. A lone surrogate is caught by
        // the next test instead.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode()))
            return text.mid(i, 2).toString();
        if (c != 0 && encodeKnownChar(c) == 0)
            return QString(QChar(c));
    }
    return {};
}

QString fromWindows1252(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Where char is signed, bytes from 0x80 up would be negative and miss the table. 0x93
        // takes index 0x13 = 19, which is U+201C.
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = (b >= 0x80 && b < 0xA0) ? QChar(kHighControls[b - 0x80]) : QChar(b);
    }
    return text;
}

QByteArray toWindows1252(QStringView text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // One "?" for a whole surrogate pair: it is one character.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            ++i;
            bytes.append('?');
            continue;
        }
        bytes.append(encodeChar(c));
    }
    return bytes;
}

// Reads nothing yet: m_data stays empty until the first take() that needs bytes. A negative size
// counts as 0.
ArchiveReader::ArchiveReader(QIODevice &device, qint64 size, qsizetype bufferBytes)
    : m_size(std::max<qint64>(size, 0)), m_device(&device), m_bufferBytes(std::max<qsizetype>(bufferBytes, 1)) {}

bool ArchiveReader::refill(qsizetype n) {
    if (m_device == nullptr)
        return false;
    const qsizetype kept = m_data.size() - m_pos;
    // Bounded by remaining(), so bytes beyond this reader's share stay in the device. With n = 4,
    // a buffer of 262144 and 10 bytes left, wanted is 10.
    const qsizetype wanted = static_cast<qsizetype>(std::min<qint64>(std::max(n, m_bufferBytes), remaining()));
    // The unread tail must reach the front before the resize, and source and target may overlap,
    // hence memmove. The tail is shorter than n, so the resize cuts none of it.
    if (kept > 0)
        std::memmove(m_buffer.data(), m_data.data() + m_pos, static_cast<std::size_t>(kept));
    // Adding m_pos to m_base before clearing it leaves position() unchanged.
    m_base += m_pos;
    m_pos = 0;
    m_buffer.resize(wanted);
    qsizetype have = kept;
    while (have < wanted) {
        // A device may give fewer bytes than asked, so the loop asks again; 0 means its end, a
        // negative value an input error.
        const qint64 got = m_device->read(m_buffer.data() + have, wanted - have);
        if (got <= 0) {
            m_deviceFailed = got < 0;
            break;
        }
        have += static_cast<qsizetype>(got);
    }
    m_data = QByteArrayView(m_buffer.constData(), have);
    if (have < wanted) {
        // The device ended before its size: so does the data.
        m_size = m_base + have;
        return false;
    }
    return true;
}

QByteArray ArchiveReader::readRest() {
    if (!m_ok || remaining() <= 0)
        return {};
    const qsizetype kept = m_data.size() - m_pos;
    // The buffered bytes come first, as the device already stands behind them.
    QByteArray rest(m_data.data() + m_pos, kept);
    // Read straight into the result: the rest may be long, and is held once.
    rest.resize(static_cast<qsizetype>(remaining()));
    qsizetype have = kept;
    while (m_device != nullptr && have < rest.size()) {
        const qint64 got = m_device->read(rest.data() + have, rest.size() - have);
        if (got <= 0) {
            m_deviceFailed = got < 0;
            break;
        }
        have += static_cast<qsizetype>(got);
    }
    rest.resize(have);
    // position() still needs the old m_pos here, so m_pos is cleared only afterwards. With m_size
    // equal to m_base the reader is then at its end.
    m_base = position() + have;
    m_size = m_base;
    m_pos = 0;
    m_data = {};
    return rest;
}

void ArchiveReader::readInt32s(std::span<std::int32_t> values) {
    const auto count = static_cast<qsizetype>(values.size());
    // Three values with 10 bytes left: 3 > 10 / 4 = 2, so the reader fails, take() returns null
    // and all three become 0.
    if (count > remaining() / 4) {
        m_ok = false;
    }
    const char *p = take(count * 4);
    if (p) {
        qFromLittleEndian<std::int32_t>(p, count, values.data());
    } else {
        std::fill(values.begin(), values.end(), 0);
    }
}

void ArchiveReader::readBytes(std::span<std::uint8_t> bytes) {
    const char *p = take(static_cast<qsizetype>(bytes.size()));
    if (p) {
        std::memcpy(bytes.data(), p, bytes.size());
    } else {
        std::fill(bytes.begin(), bytes.end(), std::uint8_t{0});
    }
}

QString ArchiveReader::readText(qint64 n) {
    // Compared as 64 bits, before the cast to qsizetype could cut a large length short.
    if (n < 0 || n > remaining()) {
        m_ok = false;
        return {};
    }
    const char *p = take(static_cast<qsizetype>(n));
    // Null need not mean failure: a text of length 0 read before a device's first refill also gets
    // here, and is rightly empty.
    if (p == nullptr)
        return {};
    const QByteArrayView bytes(p, static_cast<qsizetype>(n));
    return m_pool != nullptr ? m_pool->text(bytes) : fromWindows1252(bytes);
}

QString TextPool::text(QByteArrayView windows1252) {
    if (windows1252.isEmpty() || windows1252.size() > kMaxLength)
        return fromWindows1252(windows1252);
    // The lookup uses a view, which the transparent Hash and std::equal_to<> allow, so a text
    // already known costs no std::string.
    const std::string_view key(windows1252.data(), static_cast<std::size_t>(windows1252.size()));
    if (const auto found = m_texts.find(key); found != m_texts.end())
        return found->second;
    QString decoded = fromWindows1252(windows1252);
    // The key is copied because the view points into the caller's bytes, which may not outlive the
    // call. A full pool drops nothing and takes nothing new.
    if (m_texts.size() < kMaxTexts)
        m_texts.emplace(std::string(key), decoded);
    return decoded;
}

// The length prefix after its first byte was 0xFF.
qint64 ArchiveReader::readStringLength() {
    const std::uint16_t word = readUInt16();
    // 0xFFFE is an ordinary length here, as the marker for 16-bit characters has already been
    // read.
    if (word < 0xFFFF) {
        return word;
    }
    return readUInt32();
}

QString ArchiveReader::readCountedString() {
    const std::uint8_t first = readUInt8();
    if (first < 0xFF) {
        return readText(first);
    }
    const std::uint16_t word = readUInt16();
    if (word == 0xFFFE) {
        const std::uint8_t again = readUInt8();
        const qint64 n = again < 0xFF ? again : readStringLength();
        // Halving what remains avoids doubling a huge n, and stops a false length before the text
        // is allocated.
        if (!m_ok || n > remaining() / 2) {
            m_ok = false;
            return {};
        }
        const char *p = take(static_cast<qsizetype>(n * 2));
        QString text(static_cast<qsizetype>(n), Qt::Uninitialized);
        qFromLittleEndian<char16_t>(p, static_cast<qsizetype>(n), text.data());
        return text;
    }
    const qint64 n = word < 0xFFFF ? qint64{word} : qint64{readUInt32()};
    return m_ok ? readText(n) : QString();
}

void ArchiveWriter::writeInt32s(std::span<const std::int32_t> values) {
    const auto count = static_cast<qsizetype>(values.size());
    qToLittleEndian<std::int32_t>(values.data(), count, grow(count * 4));
}

void ArchiveWriter::writeBytes(std::span<const std::uint8_t> bytes) {
    std::memcpy(grow(static_cast<qsizetype>(bytes.size())), bytes.data(), bytes.size());
}

void ArchiveWriter::writeText(QStringView text) {
    m_data.append(toWindows1252(text));
}

void ArchiveWriter::writeCountedString(QStringView text) {
    const QByteArray bytes = toWindows1252(text);
    const qsizetype n = bytes.size();
    // The length counts encoded bytes, not UTF-16 units: a surrogate pair counts 1. 254 fits one
    // byte, 255 to 65533 take three, and 65534 already needs the long form, because 0xFFFE would
    // be read as the 16-bit marker.
    if (n < 0xFF) {
        writeUInt8(static_cast<std::uint8_t>(n));
    } else if (n < 0xFFFE) {
        writeUInt8(0xFF);
        writeUInt16(static_cast<std::uint16_t>(n));
    } else {
        writeUInt8(0xFF);
        writeUInt16(0xFFFF);
        writeUInt32(static_cast<std::uint32_t>(n));
    }
    m_data.append(bytes);
}

QString asStoredInWindows1252(QStringView text) {
    return fromWindows1252(toWindows1252(text));
}
