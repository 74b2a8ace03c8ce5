/*
 * Writes and reads the zip container of a compressed score. Writing runs straight through:
 * MxlWriter puts a header before each entry's data, remembers the entry as an EntryRecord, and
 * finish() turns those records into the central directory. The small entries are stored with sizes
 * known beforehand, while the score is deflated through a DeflatingDevice and its sizes follow the
 * data. The order is writeHeaderEntries, beginEntry, finishEntry, finish. Reading starts from the
 * other end: readMxlScore finds the directory, unpacks the container, takes the score's name from
 * it and inflates that entry.
 */
#include "sequence/mxl_container.h"

#include <QIODevice>
#include <QXmlStreamReader>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include <zlib.h>

namespace {

// Zip numbers are little-endian, so put32 writes this one as the bytes 50 4B 03 04, which begin
// with the letters PK.
constexpr std::uint32_t kLocalHeader = 0x04034b50;
constexpr std::uint32_t kDataDescriptor = 0x08074b50;
constexpr std::uint32_t kCentralHeader = 0x02014b50;
constexpr std::uint32_t kEndOfDirectory = 0x06054b50;
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;
// Sizes and the CRC follow the data; the name is UTF-8.
constexpr std::uint16_t kFlagDescriptor = 1u << 3;
constexpr std::uint16_t kFlagUtf8 = 1u << 11;
// 1 January 2000, 00:00, as DOS writes it: the archive does not depend on the clock.
constexpr std::uint16_t kDosDate = (20u << 9) | (1u << 5) | 1u;
constexpr std::uint16_t kDosTime = 0;
constexpr char kContainerName[] = "META-INF/container.xml";

// Low byte first, whatever the machine's own order: 0x0314 becomes 14 03. Bits above the lower 16
// are dropped.
void put16(QByteArray &out, std::uint32_t v) {
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>((v >> 8) & 0xFF));
}

void put32(QByteArray &out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// What the local header, the descriptor and the directory have to agree on. While a deflated entry
// is open, DeflatingDevice counts its CRC and sizes in here.
struct EntryRecord {
    QByteArray name;
    std::uint16_t flags = 0;
    std::uint16_t method = kStored;
    std::uint32_t crc = 0;
    // The counts are 64 bits wide, though the file's fields hold 32, so that finish() can see when
    // an entry has outgrown them.
    std::uint64_t compressed = 0;
    std::uint64_t size = 0;
    // Where the local header begins in the archive, not where the data begins.
    std::uint64_t offset = 0;
};

QByteArray localHeader(const EntryRecord &e) {
    QByteArray h;
    put32(h, kLocalHeader);
    // Zip version 2.0, which a reader needs for deflate.
    put16(h, 20);
    put16(h, e.flags);
    put16(h, e.method);
    put16(h, kDosTime);
    put16(h, kDosDate);
    // A streamed entry's header goes out before its first byte is deflated, so its CRC and sizes
    // are still unknown. They are written as zeros, and the flag tells a reader to take them from
    // the descriptor or the directory.
    const bool later = (e.flags & kFlagDescriptor) != 0;
    put32(h, later ? 0 : e.crc);
    put32(h, later ? 0 : static_cast<std::uint32_t>(e.compressed));
    put32(h, later ? 0 : static_cast<std::uint32_t>(e.size));
    put16(h, static_cast<std::uint32_t>(e.name.size()));
    // No extra field, so the data starts 30 bytes plus the name's length after the header's start.
    put16(h, 0);
    h.append(e.name);
    return h;
}

// Deflates what is written into the archive, counting the CRC and sizes.
// A failed write of the file is left to the file's commit, which says why;
// the device itself fails only when deflate does.
class DeflatingDevice : public QIODevice {
public:
    // Holds references only: the file and the entry must outlive the device, and the entry must
    // not move in memory meanwhile.
    DeflatingDevice(SafeFileWriter &file, EntryRecord &entry) : m_file(file), m_entry(entry) {
        // The negative window size asks zlib for raw deflate, without zlib's own header and check
        // sum, which is the form a zip entry holds.
        m_ok = deflateInit2(&m_stream, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
        m_entry.crc = static_cast<std::uint32_t>(crc32(0, nullptr, 0));
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    ~DeflatingDevice() override { deflateEnd(&m_stream); }

    // The gathered bytes go first, then Z_FINISH without input drains what deflate still holds.
    // The entry's CRC and sizes are final only after this; the destructor frees zlib's state but
    // writes nothing.
    bool finishStream() {
        flushInput();
        pump(nullptr, 0, Z_FINISH);
        QIODevice::close();
        return m_ok;
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    // The XML writer hands over a few bytes at a time: gathered first, so
    // deflate and the CRC run over large blocks.
    qint64 writeData(const char *data, qint64 len) override {
        if (!m_ok)
            return -1;
        // With room for 65536 bytes, 65000 held and 1000 coming, the 65000 are deflated first and
        // the 1000 start the buffer afresh. Flushing before either branch keeps the bytes in
        // order.
        if (m_used + len > static_cast<qint64>(m_in.size()))
            flushInput();
        // A block that fills the buffer by itself is deflated without the copy. Nothing is waiting
        // in m_in at this point, since anything held was flushed above.
        if (len >= static_cast<qint64>(m_in.size())) {
            consume(data, len);
        } else {
            std::memcpy(m_in.data() + m_used, data, static_cast<std::size_t>(len));
            m_used += len;
        }
        return m_ok ? len : -1;
    }

private:
    void flushInput() {
        consume(m_in.data(), m_used);
        m_used = 0;
    }

    void consume(const char *data, qint64 len) {
        if (len <= 0)
            return;
        // The CRC and size count the bytes before deflate; pump counts those that come out.
        m_entry.crc = static_cast<std::uint32_t>(
            crc32(m_entry.crc, reinterpret_cast<const Bytef *>(data), static_cast<uInt>(len)));
        m_entry.size += static_cast<std::uint64_t>(len);
        pump(data, len, Z_NO_FLUSH);
    }

    void pump(const char *data, qint64 len, int flush) {
        if (!m_ok)
            return;
        m_stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
        m_stream.avail_in = static_cast<uInt>(len);
        int status = Z_OK;
        // A full output buffer may mean that more is waiting, so deflate is called again. If
        // nothing was left, that call returns Z_BUF_ERROR with the buffer untouched, which ends
        // the loop and is no failure. With Z_FINISH the loop goes on until the stream has ended.
        do {
            m_stream.next_out = reinterpret_cast<Bytef *>(m_out.data());
            m_stream.avail_out = static_cast<uInt>(m_out.size());
            status = deflate(&m_stream, flush);
            if (status == Z_STREAM_ERROR) {
                m_ok = false;
                return;
            }
            const auto produced = m_out.size() - m_stream.avail_out;
            if (produced > 0) {
                m_file.write(QByteArrayView(m_out.data(), static_cast<qsizetype>(produced)));
                m_entry.compressed += produced;
            }
        } while (m_stream.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
    }

    SafeFileWriter &m_file;
    EntryRecord &m_entry;
    z_stream m_stream{};
    std::array<char, 1 << 16> m_in{};
    qint64 m_used = 0;
    std::array<char, 1 << 16> m_out{};
    bool m_ok = false;
};

} // namespace

struct MxlWriter::Impl {
    SafeFileWriter &file;
    // An open device refers to the last record, so nothing may be appended until it is finished: a
    // growing vector would move the record away.
    std::vector<EntryRecord> entries;
    std::unique_ptr<DeflatingDevice> device;
    bool ok = true; // false when deflate failed

    void write(const QByteArray &bytes) { file.write(bytes); }

    void addStored(const QByteArray &name, const QByteArray &data) {
        EntryRecord e;
        e.name = name;
        e.flags = kFlagUtf8;
        e.crc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef *>(data.constData()), static_cast<uInt>(data.size())));
        e.compressed = e.size = static_cast<std::uint64_t>(data.size());
        // Taken before the header is written, since the directory must point at the header's first
        // byte.
        e.offset = static_cast<std::uint64_t>(file.written());
        write(localHeader(e));
        write(data);
        entries.push_back(e);
    }
};

MxlWriter::MxlWriter(SafeFileWriter &file) : m(new Impl{file, {}, {}}) {}

// Defined here because unique_ptr needs the complete Impl to delete it.
MxlWriter::~MxlWriter() = default;

// Must come before any other entry: with the archive at the start of the file, the 8-letter name
// puts the type's text at byte 30 + 8 = 38, uncompressed.
void MxlWriter::writeHeaderEntries(const QString &scoreName) {
    m->addStored("mimetype", kMxlMimeType);
    QByteArray container = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<container>\n  <rootfiles>\n    <rootfile full-path=\"";
    // Escaped because the name sits in an XML attribute. beginEntry must get the same name
    // unescaped, or readMxlScore will not find the score.
    container += scoreName.toHtmlEscaped().toUtf8();
    container += "\" media-type=\"application/vnd.recordare.musicxml+xml\"/>\n  </rootfiles>\n</container>\n";
    m->addStored(kContainerName, container);
}

QIODevice *MxlWriter::beginEntry(const QString &name) {
    EntryRecord e;
    e.name = name.toUtf8();
    e.flags = kFlagUtf8 | kFlagDescriptor;
    e.method = kDeflated;
    e.offset = static_cast<std::uint64_t>(m->file.written());
    m->write(localHeader(e));
    m->entries.push_back(e);
    // The device gets the record inside entries, not the local e, so its counts reach the
    // descriptor and the directory.
    m->device = std::make_unique<DeflatingDevice>(m->file, m->entries.back());
    return m->device.get();
}

void MxlWriter::finishEntry() {
    // finish() calls this as well, so with no entry open there is nothing to do.
    if (!m->device)
        return;
    // finishStream stands first so that it runs even when an earlier entry failed; ok never turns
    // true again.
    m->ok = m->device->finishStream() && m->ok;
    m->device.reset();
    const EntryRecord &e = m->entries.back();
    QByteArray d;
    put32(d, kDataDescriptor);
    put32(d, e.crc);
    put32(d, static_cast<std::uint32_t>(e.compressed));
    put32(d, static_cast<std::uint32_t>(e.size));
    m->write(d);
}

bool MxlWriter::finish() {
    finishEntry();
    // The entries all begin before this point, so a start that fits 32 bits means that their
    // offsets fit too.
    const auto start = static_cast<std::uint64_t>(m->file.written());
    QByteArray dir;
    bool fits = start <= 0xFFFFFFFFu;
    for (const EntryRecord &e : m->entries) {
        // A value that does not fit does not stop the writing: its field is cut to 32 bits and the
        // return value reports it.
        fits = fits && e.size <= 0xFFFFFFFFu && e.compressed <= 0xFFFFFFFFu;
        put32(dir, kCentralHeader);
        put16(dir, 20);
        put16(dir, 20);
        put16(dir, e.flags);
        put16(dir, e.method);
        put16(dir, kDosTime);
        put16(dir, kDosDate);
        put32(dir, e.crc);
        put32(dir, static_cast<std::uint32_t>(e.compressed));
        put32(dir, static_cast<std::uint32_t>(e.size));
        put16(dir, static_cast<std::uint32_t>(e.name.size()));
        // No extra field, no comment, first disk, and no internal or external attributes.
        put16(dir, 0);
        put16(dir, 0);
        put16(dir, 0);
        put16(dir, 0);
        put32(dir, 0);
        put32(dir, static_cast<std::uint32_t>(e.offset));
        dir.append(e.name);
    }
    QByteArray end;
    put32(end, kEndOfDirectory);
    // Both disk numbers are 0. The entry count then appears twice, once for this disk and once for
    // the whole archive.
    put16(end, 0);
    put16(end, 0);
    put16(end, static_cast<std::uint32_t>(m->entries.size()));
    put16(end, static_cast<std::uint32_t>(m->entries.size()));
    put32(end, static_cast<std::uint32_t>(dir.size()));
    put32(end, static_cast<std::uint32_t>(start));
    put16(end, 0);
    m->write(dir);
    m->write(end);
    return m->ok && fits;
}

// Reading ------------------------------------------------------------------

namespace {

// The step through uint8_t keeps a byte above 127 from turning negative and filling the upper
// bits. Callers check first that the bytes exist.
std::uint32_t get16(const QByteArray &d, qsizetype at) {
    return static_cast<std::uint8_t>(d[at]) | (static_cast<std::uint32_t>(static_cast<std::uint8_t>(d[at + 1])) << 8);
}

std::uint32_t get32(const QByteArray &d, qsizetype at) { return get16(d, at) | (get16(d, at + 2) << 16); }

FileResult damaged(const QString &what) {
    return FileResult::failure(QStringLiteral("The compressed MusicXML file is damaged: %1.").arg(what));
}

// An entry name that would land outside a folder it were unpacked into.
bool reachesOutside(const QByteArray &name) {
    if (name.isEmpty() || name.startsWith('/') || name.contains('\\') || name.contains('\0') ||
        (name.size() >= 2 && name[1] == ':'))
        return true;
    // Whole parts are compared, so "a..b" passes while "a/../b" does not.
    for (const QByteArray &part : name.split('/')) {
        if (part == "..")
            return true;
    }
    return false;
}

struct DirectoryEntry {
    QByteArray name;
    std::uint16_t method = 0;
    std::uint32_t crc = 0;
    std::uint32_t compressed = 0;
    std::uint32_t size = 0;
    std::uint32_t offset = 0;
};

FileResult readDirectory(const QByteArray &a, std::vector<DirectoryEntry> &entries) {
    // The end record: the last signature within the largest comment's reach.
    const qsizetype lowest = std::max<qsizetype>(0, a.size() - 22 - 0xFFFF);
    qsizetype end = -1;
    // The end record takes 22 bytes and may be followed by a comment of up to 65535, so the search
    // runs backwards from the last place it fits. In a file of 100 bytes it goes from 78 down to
    // 0.
    for (qsizetype at = a.size() - 22; at >= lowest; --at) {
        if (get32(a, at) == kEndOfDirectory) {
            end = at;
            break;
        }
    }
    if (end < 0)
        return FileResult::failure(QStringLiteral("It is not a MusicXML file: neither XML nor a zip archive."));
    const std::uint32_t count = get16(a, end + 10);
    const std::uint32_t dirSize = get32(a, end + 12);
    const std::uint32_t dirStart = get32(a, end + 16);
    // Added in 64 bits, because two 32-bit values can pass 4 GiB and would wrap round.
    if (static_cast<qint64>(dirStart) + dirSize > end)
        return damaged(QStringLiteral("its directory lies outside the file"));
    qsizetype at = dirStart;
    for (std::uint32_t i = 0; i < count; ++i) {
        // 46 bytes is the fixed part of a directory entry. It is checked before its lengths are
        // read, and the name, extra field and comment are checked once those lengths are known.
        if (at + 46 > end || get32(a, at) != kCentralHeader)
            return damaged(QStringLiteral("entry %1 of its directory is broken").arg(i + 1));
        DirectoryEntry e;
        e.method = static_cast<std::uint16_t>(get16(a, at + 10));
        e.crc = get32(a, at + 16);
        e.compressed = get32(a, at + 20);
        e.size = get32(a, at + 24);
        const std::uint32_t nameLength = get16(a, at + 28);
        const std::uint32_t extra = get16(a, at + 30);
        const std::uint32_t comment = get16(a, at + 32);
        e.offset = get32(a, at + 42);
        if (at + 46 + nameLength + extra + comment > end)
            return damaged(QStringLiteral("entry %1 of its directory is broken").arg(i + 1));
        e.name = a.mid(at + 46, nameLength);
        if (reachesOutside(e.name))
            return FileResult::failure(
                QStringLiteral("The compressed MusicXML file holds a path outside the archive: \"%1\".")
                    .arg(QString::fromUtf8(e.name)));
        at += 46 + nameLength + extra + comment;
        entries.push_back(std::move(e));
    }
    return FileResult::success();
}

// On failure out may already hold bytes, so the result has to be looked at first.
FileResult inflateEntry(const QByteArray &a, const DirectoryEntry &e, QByteArray &out, qint64 maxBytes) {
    const QString name = QString::fromUtf8(e.name);
    const qint64 header = e.offset;
    if (header + 30 > a.size() || get32(a, header) != kLocalHeader)
        return damaged(QStringLiteral("the entry %1 is missing").arg(name));
    // The lengths come from the local header, as its extra field may differ from the directory's.
    // The sizes come from the directory, because a streamed entry has zeros in its local header.
    const qint64 data = header + 30 + get16(a, header + 26) + get16(a, header + 28);
    if (data + e.compressed > a.size())
        return damaged(QStringLiteral("the entry %1 is cut short").arg(name));
    // Tested before out is resized, so a huge size in the directory costs no memory.
    if (e.size > maxBytes)
        return FileResult::failure(QStringLiteral("The score %1 is too large: %2 bytes, at most %3 are read.")
                                       .arg(name)
                                       .arg(e.size)
                                       .arg(maxBytes));
    if (e.method == kStored) {
        if (e.compressed != e.size)
            return damaged(QStringLiteral("the entry %1 has two sizes").arg(name));
        out = a.mid(data, e.compressed);
    } else if (e.method == kDeflated) {
        out.resize(e.size);
        z_stream s{};
        if (inflateInit2(&s, -MAX_WBITS) != Z_OK)
            return damaged(QStringLiteral("the entry %1 can not be unpacked").arg(name));
        s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(a.constData() + data));
        s.avail_in = e.compressed;
        s.next_out = reinterpret_cast<Bytef *>(out.data());
        s.avail_out = e.size;
        // Inflates into exactly the size the directory gives: a stream that
        // would give more stops there and fails below, so the bound holds.
        int status = inflate(&s, Z_FINISH);
        if (status == Z_BUF_ERROR && s.avail_out == 0 && e.size == 0)
            status = Z_STREAM_END;
        const uLong produced = s.total_out;
        inflateEnd(&s);
        if (status != Z_STREAM_END || produced != e.size)
            return damaged(QStringLiteral("the entry %1 does not unpack to its size").arg(name));
    } else {
        return FileResult::failure(
            QStringLiteral("The compressed MusicXML file uses a compression Quor does not read (method %1).")
                .arg(e.method));
    }
    // Runs for stored and deflated entries alike, over the unpacked bytes.
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef *>(out.constData()), static_cast<uInt>(out.size())));
    if (crc != e.crc)
        return damaged(QStringLiteral("the entry %1 fails its check sum").arg(name));
    return FileResult::success();
}

} // namespace

bool looksLikeZip(const QByteArray &data) {
    // An archive without entries begins with its end record instead, and gives false.
    return data.size() >= 4 && get32(data, 0) == kLocalHeader;
}

FileResult readMxlScore(const QByteArray &archive, QByteArray &xml, qint64 maxBytes) {
    // The end record alone takes 22 bytes, so nothing shorter can be an archive.
    if (archive.size() < 22)
        return FileResult::failure(QStringLiteral("It is not a MusicXML file: neither XML nor a zip archive."));
    std::vector<DirectoryEntry> entries;
    if (FileResult read = readDirectory(archive, entries); !read)
        return read;
    // Names are compared byte for byte, so case counts, and the first of two equal names wins. The
    // pointer stays valid because entries no longer grows.
    const auto find = [&entries](const QByteArray &name) -> const DirectoryEntry * {
        for (const DirectoryEntry &e : entries) {
            if (e.name == name)
                return &e;
        }
        return nullptr;
    };
    const DirectoryEntry *container = find(kContainerName);
    if (container == nullptr)
        return FileResult::failure(QStringLiteral("The compressed MusicXML file has no META-INF/container.xml."));
    QByteArray containerXml;
    // The container has its own limit of 1048576 bytes; maxBytes is for the score.
    if (FileResult read = inflateEntry(archive, *container, containerXml, 1 << 20); !read)
        return read;
    QXmlStreamReader reader(containerXml);
    QByteArray scoreName;
    // Stops at the first rootfile with a path. Later ones are not looked at, nor are XML errors
    // after it.
    while (!reader.atEnd() && scoreName.isEmpty()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("rootfile"))
            scoreName = reader.attributes().value(QLatin1String("full-path")).toString().toUtf8();
    }
    if (reader.hasError() && scoreName.isEmpty())
        return damaged(QStringLiteral("its container, line %1: %2").arg(reader.lineNumber()).arg(reader.errorString()));
    if (scoreName.isEmpty())
        return FileResult::failure(QStringLiteral("The compressed MusicXML file's container names no score."));
    // readDirectory has refused such names already, so no entry could match; this test gives the
    // real reason instead of a missing score.
    if (reachesOutside(scoreName))
        return FileResult::failure(
            QStringLiteral("The compressed MusicXML file holds a path outside the archive: \"%1\".")
                .arg(QString::fromUtf8(scoreName)));
    const DirectoryEntry *score = find(scoreName);
    if (score == nullptr)
        return FileResult::failure(QStringLiteral("The compressed MusicXML file lacks its score %1.")
                                       .arg(QString::fromUtf8(scoreName)));
    return inflateEntry(archive, *score, xml, maxBytes);
}
