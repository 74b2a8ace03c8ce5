#include "data/sequence_extension.h"

#include <QtEndian>

#include <cstring>

#include "data/archive.h"

namespace {

constexpr qsizetype kTagBytes = 6;
constexpr qsizetype kHeaderBytes = kTagBytes + 2 + 4;
constexpr std::array<char, 4> kKeyId = {'K', 'E', 'Y', ' '};

quint16 checksumOf(QByteArrayView payload) {
    return qChecksum(payload, Qt::ChecksumIso3309);
}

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
    if (trailing.size() < kTagBytes || std::memcmp(trailing.data(), kSequenceExtensionTag, kTagBytes) != 0)
        return read;
    read.present = true;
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
    while (at < payload.size()) {
        if (payload.size() - at < 8)
            return refuse(QStringLiteral("its extension block has a cut entry"));
        SequenceExtension::Entry entry;
        std::memcpy(entry.id.data(), payload.data() + at, 4);
        const auto size = qFromLittleEndian<quint32>(payload.data() + at + 4);
        at += 8;
        if (size > static_cast<quint64>(payload.size() - at))
            return refuse(QStringLiteral("its extension block has a cut entry"));
        const QByteArrayView bytes = payload.sliced(at, static_cast<qsizetype>(size));
        at += static_cast<qsizetype>(size);
        if (entry.id == kKeyId) {
            if (bytes.size() != 2 || static_cast<unsigned char>(bytes[0]) > 11 || static_cast<unsigned char>(bytes[1]) > 1)
                return refuse(QStringLiteral("its extension block has a key that is not a key"));
            read.extension.key = SequenceKey{static_cast<unsigned char>(bytes[0]), bytes[1] != 0};
        } else {
            entry.bytes = bytes.toByteArray();
            read.extension.unknown.push_back(std::move(entry));
        }
    }
    return read;
}

void writeSequenceExtension(ArchiveWriter &ar, const SequenceExtension &extension) {
    if (extension.empty())
        return;
    QByteArray payload;
    if (extension.key) {
        const char key[2] = {static_cast<char>(extension.key->tonic), static_cast<char>(extension.key->minor ? 1 : 0)};
        appendEntry(payload, kKeyId, QByteArrayView(key, 2));
    }
    for (const SequenceExtension::Entry &entry : extension.unknown)
        appendEntry(payload, entry.id, entry.bytes);
    ar.writeBytes({reinterpret_cast<const std::uint8_t *>(kSequenceExtensionTag), static_cast<std::size_t>(kTagBytes)});
    ar.writeUInt16(kSequenceExtensionVersion);
    ar.writeUInt32(static_cast<std::uint32_t>(payload.size()));
    ar.writeBytes({reinterpret_cast<const std::uint8_t *>(payload.constData()), static_cast<std::size_t>(payload.size())});
    ar.writeUInt16(checksumOf(payload));
}
