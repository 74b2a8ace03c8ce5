// The optional block a ".cms" file may carry after its last field, for what
// the format had no room for (the key; later the time signature and the
// tempo). Readers that know nothing of it stop at the last field and ignore
// the rest, so a file with the block still opens in every earlier version.
//
// Layout, little-endian: the tag "QUORXT", a version (uint16, 1), the
// payload's length (uint32), the payload, and the payload's CRC-16
// (qChecksum, ISO 3309). The payload is a run of entries: a four-letter id,
// a length (uint32) and that many bytes. An entry this version does not
// know is kept as it is and written back.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class ArchiveWriter;

// A key: its tonic as a pitch class 0..11 and major or minor.
struct SequenceKey {
    int tonic = 0;
    bool minor = false;
    bool operator==(const SequenceKey &) const = default;
};

struct SequenceExtension {
    struct Entry {
        std::array<char, 4> id{};
        QByteArray bytes;
        bool operator==(const Entry &) const = default;
    };

    // The key the user set; none means the key is estimated from the chords.
    std::optional<SequenceKey> key;
    // Entries of later versions, in file order.
    std::vector<Entry> unknown;

    bool empty() const { return !key && unknown.empty(); }
    bool operator==(const SequenceExtension &) const = default;
};

inline constexpr char kSequenceExtensionTag[] = "QUORXT";
inline constexpr std::uint16_t kSequenceExtensionVersion = 1;

struct SequenceExtensionRead {
    // No block at all: trailing bytes without the tag are ignored, as every
    // version ignores them.
    bool present = false;
    // A block that is not whole or not of a version this one reads: refused
    // whole, with the reason.
    QString problem;
    SequenceExtension extension;
};

// Reads the bytes after a sequence's last field.
SequenceExtensionRead readSequenceExtension(QByteArrayView trailing);
// Appends the block; nothing when the extension is empty, so a sequence
// without one is written byte for byte as before.
void writeSequenceExtension(ArchiveWriter &ar, const SequenceExtension &extension);
