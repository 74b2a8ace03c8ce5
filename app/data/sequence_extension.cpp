/*
 * Reads and writes the tagged block that follows a sequence's last field. The reader works from
 * the outside in: tag, version, checksum, then the entries one by one, and a fault in one entry
 * refuses the whole block. The writer gathers the entries in a payload first, because the length
 * goes before it and the checksum after it. Entries with an id not listed here travel through
 * SequenceExtension::unknown, so they survive a load followed by a save.
 */
#include "data/sequence_extension.h"

#include <QtEndian>

#include <cstring>

#include "data/archive.h"

namespace {

constexpr qsizetype kTagBytes = 6;
// Tag, version and length: 6 + 2 + 4 = 12 bytes before the payload.
constexpr qsizetype kHeaderBytes = kTagBytes + 2 + 4;
constexpr std::array<char, 4> kKeyId = {'K', 'E', 'Y', ' '};
constexpr std::array<char, 4> kTimeSignatureId = {'T', 'S', 'I', 'G'};
constexpr std::array<char, 4> kTempoId = {'T', 'M', 'P', 'O'};
constexpr std::array<char, 4> kPracticeId = {'P', 'R', 'A', 'C'};
constexpr qsizetype kPracticeBytes = 10;

// Plain char may be signed: without the cast the byte 0xC8 could come out as -56 instead of 200.
unsigned byteAt(QByteArrayView bytes, qsizetype i) {
    return static_cast<unsigned char>(bytes[i]);
}

// Count-in bars, metronome, its volume, loop, loops (uint16), trainer, its
// start percentage, step and loops at each tempo: one byte each but loops.
std::optional<PracticeSettings> readPractice(QByteArrayView bytes) {
    // The size must match exactly, so a longer record is refused too and not read in part.
    if (bytes.size() != kPracticeBytes)
        return std::nullopt;
    PracticeSettings p;
    p.countInBars = static_cast<int>(byteAt(bytes, 0));
    p.metronome = byteAt(bytes, 1) != 0;
    p.metronomeVolume = static_cast<int>(byteAt(bytes, 2));
    p.loop = byteAt(bytes, 3) != 0;
    p.loops = qFromLittleEndian<quint16>(bytes.data() + 4);
    p.trainer = byteAt(bytes, 6) != 0;
    p.trainerStartPercent = static_cast<int>(byteAt(bytes, 7));
    p.trainerStepTempo = static_cast<int>(byteAt(bytes, 8));
    p.trainerEveryLoops = static_cast<int>(byteAt(bytes, 9));
    // The flags are tested as bytes because the conversion to bool has already turned a 2 into
    // true. The other values pass only if validPracticeSettings would leave them unchanged.
    if (byteAt(bytes, 1) > 1 || byteAt(bytes, 3) > 1 || byteAt(bytes, 6) > 1 || validPracticeSettings(p) != p)
        return std::nullopt;
    return p;
}

QByteArray practiceBytes(const PracticeSettings &settings) {
    // Adjusted before writing, since readPractice refuses a record that this same function would
    // change.
    const PracticeSettings p = validPracticeSettings(settings);
    QByteArray bytes(kPracticeBytes, '\0');
    bytes[0] = static_cast<char>(p.countInBars);
    bytes[1] = static_cast<char>(p.metronome ? 1 : 0);
    bytes[2] = static_cast<char>(p.metronomeVolume);
    bytes[3] = static_cast<char>(p.loop ? 1 : 0);
    // Takes bytes 4 and 5, low byte first: 300 is stored as 0x2C, 0x01.
    qToLittleEndian<quint16>(static_cast<quint16>(p.loops), bytes.data() + 4);
    bytes[6] = static_cast<char>(p.trainer ? 1 : 0);
    bytes[7] = static_cast<char>(p.trainerStartPercent);
    bytes[8] = static_cast<char>(p.trainerStepTempo);
    bytes[9] = static_cast<char>(p.trainerEveryLoops);
    return bytes;
}

// Reader and writer both go through here, so they agree on the checksum variant. It covers the
// payload only, not the tag, version or length.
quint16 checksumOf(QByteArrayView payload) {
    return qChecksum(payload, Qt::ChecksumIso3309);
}

// Adds 8 bytes of id and length before the data, so a key of 2 bytes takes 10.
void appendEntry(QByteArray &payload, const std::array<char, 4> &id, QByteArrayView bytes) {
    payload.append(id.data(), 4);
    char length[4];
    qToLittleEndian<quint32>(static_cast<quint32>(bytes.size()), length);
    payload.append(length, 4);
    payload.append(bytes.data(), bytes.size());
}

} // namespace

SequenceExtensionRead readSequenceExtension(QByteArrayView trailing) {
    SequenceExtensionRead read;
    // Bytes without the tag are not an error: present stays false and problem stays empty. The
    // size is tested first so that memcmp does not read past the end.
    if (trailing.size() < kTagBytes || std::memcmp(trailing.data(), kSequenceExtensionTag, kTagBytes) != 0)
        return read;
    read.present = true;
    // Clears the extension as well, because entries before the bad one may already have been
    // stored in it. present stays true.
    const auto refuse = [&read](const QString &why) {
        read.problem = why;
        read.extension = {};
        return read;
    };
    if (trailing.size() < kHeaderBytes)
        return refuse(QStringLiteral("its extension block is cut short"));
    const auto version = qFromLittleEndian<quint16>(trailing.data() + kTagBytes);
    const auto length = qFromLittleEndian<quint32>(trailing.data() + kTagBytes + 2);
    if (version != kSequenceExtensionVersion)
        return refuse(QStringLiteral("its extension block has version %1, which this version cannot read").arg(version));
    if (length > static_cast<quint64>(trailing.size() - kHeaderBytes - 2))
        return refuse(QStringLiteral("its extension block is cut short"));
    const QByteArrayView payload = trailing.sliced(kHeaderBytes, static_cast<qsizetype>(length));
    if (qFromLittleEndian<quint16>(trailing.data() + kHeaderBytes + length) != checksumOf(payload))
        return refuse(QStringLiteral("its extension block is damaged"));

    qsizetype at = 0;
    // Each round moves at forward by at least 8, even for an entry without data, so the loop ends.
    // A key and a tempo take it through 0, 10 and 20.
    while (at < payload.size()) {
        // An entry needs 8 bytes for its id and length; 1 to 7 bytes left over cannot be one.
        if (payload.size() - at < 8)
            return refuse(QStringLiteral("its extension block has a cut entry"));
        SequenceExtension::Entry entry;
        std::memcpy(entry.id.data(), payload.data() + at, 4);
        const auto size = qFromLittleEndian<quint32>(payload.data() + at + 4);
        at += 8;
        // at is no further than the payload's end here, thanks to the test above, so the
        // difference is not negative and the cast keeps its value.
        if (size > static_cast<quint64>(payload.size() - at))
            return refuse(QStringLiteral("its extension block has a cut entry"));
        const QByteArrayView bytes = payload.sliced(at, static_cast<qsizetype>(size));
        at += static_cast<qsizetype>(size);
        // A known id that appears twice keeps its last value, while unknown entries are all
        // collected.
        if (entry.id == kKeyId) {
            // The casts keep a byte such as 0xFF from counting as negative and slipping under the
            // limit of 11. The bytes 9 and 1 give tonic 9, minor.
            if (bytes.size() != 2 || static_cast<unsigned char>(bytes[0]) > 11 || static_cast<unsigned char>(bytes[1]) > 1)
                return refuse(QStringLiteral("its extension block has a key that is not a key"));
            read.extension.key = SequenceKey{static_cast<unsigned char>(bytes[0]), bytes[1] != 0};
        } else if (entry.id == kTimeSignatureId) {
            // A wrong size becomes 0/0, which leaves one refusal for both cases; this counts on
            // isKnownTimeSignature turning 0/0 down.
            const TimeSignature signature =
                bytes.size() == 2 ? TimeSignature{int(byteAt(bytes, 0)), int(byteAt(bytes, 1))} : TimeSignature{0, 0};
            if (!isKnownTimeSignature(signature))
                return refuse(QStringLiteral("its extension block has a time signature Quor does not play"));
            read.extension.timeSignature = signature;
        } else if (entry.id == kTempoId) {
            // A wrong size becomes 0 and counts on tempoProblem to refuse it. The bytes 0x78, 0x00
            // give 120.
            const int tempo = bytes.size() == 2 ? qFromLittleEndian<quint16>(bytes.data()) : 0;
            if (!tempoProblem(tempo).isEmpty())
                return refuse(QStringLiteral("its extension block has a tempo outside %1 to %2 BPM").arg(kMinTempo).arg(kMaxTempo));
            read.extension.tempo = tempo;
        } else if (entry.id == kPracticeId) {
            read.extension.practice = readPractice(bytes);
            if (!read.extension.practice)
                return refuse(QStringLiteral("its extension block has practice settings out of range"));
        } else {
            // Copied, because bytes is only a view into the caller's data and the entry outlives
            // it.
            entry.bytes = bytes.toByteArray();
            read.extension.unknown.push_back(std::move(entry));
        }
    }
    return read;
}

void writeSequenceExtension(ArchiveWriter &ar, const SequenceExtension &extension) {
    // Without this return an empty extension would still add a tag, a header and a checksum to the
    // file.
    if (extension.empty())
        return;
    QByteArray payload;
    if (extension.key) {
        const char key[2] = {static_cast<char>(extension.key->tonic), static_cast<char>(extension.key->minor ? 1 : 0)};
        appendEntry(payload, kKeyId, QByteArrayView(key, 2));
    }
    if (extension.timeSignature) {
        const char signature[2] = {static_cast<char>(extension.timeSignature->beats),
                                   static_cast<char>(extension.timeSignature->unit)};
        appendEntry(payload, kTimeSignatureId, QByteArrayView(signature, 2));
    }
    if (extension.tempo) {
        char tempo[2];
        qToLittleEndian<quint16>(static_cast<quint16>(*extension.tempo), tempo);
        appendEntry(payload, kTempoId, QByteArrayView(tempo, 2));
    }
    if (extension.practice)
        appendEntry(payload, kPracticeId, practiceBytes(*extension.practice));
    // Unknown entries keep their order among themselves but go after the known ones, wherever they
    // stood in the file that was read.
    for (const SequenceExtension::Entry &entry : extension.unknown)
        appendEntry(payload, entry.id, entry.bytes);
    // Writes the six letters without the terminating zero of the array. A block that holds only a
    // key takes 6 + 2 + 4 + 10 + 2 = 24 bytes.
    ar.writeBytes({reinterpret_cast<const std::uint8_t *>(kSequenceExtensionTag), static_cast<std::size_t>(kTagBytes)});
    ar.writeUInt16(kSequenceExtensionVersion);
    ar.writeUInt32(static_cast<std::uint32_t>(payload.size()));
    ar.writeBytes({reinterpret_cast<const std::uint8_t *>(payload.constData()), static_cast<std::size_t>(payload.size())});
    ar.writeUInt16(checksumOf(payload));
}
