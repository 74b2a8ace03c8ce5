// The optional block a ".cms" file may carry after its last field, for what
// the format had no room for (the key, the time signature, the tempo and
// the practice settings). Readers that know nothing of it stop at the last field and ignore
// the rest, so a file with the block still opens in every earlier version.
//
// Layout, little-endian: the tag "QUORXT", a version (uint16, 1), the
// payload's length (uint32), the payload, and the payload's CRC-16
// (qChecksum, ISO 3309). The payload is a run of entries: a four-letter id,
// a length (uint32) and that many bytes. An entry this version does not
// know is kept as it is and written back. Entries: "KEY " (tonic, minor),
// "TSIG" (beats, unit), "TMPO" (beats a minute, uint16) and "PRAC" (ten
// bytes, see readPractice).
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "data/sequence_timing.h"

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
    // The metre; none means 4/4.
    std::optional<TimeSignature> timeSignature;
    // A tempo set in beats a minute (kMinTempo..kMaxTempo); none means the
    // tempo of the stored speed.
    std::optional<int> tempo;
    // Count-in, metronome, loop and speed trainer; none means all off.
    std::optional<PracticeSettings> practice;
    // Entries of later versions, in file order.
    std::vector<Entry> unknown;

    bool empty() const { return !key && !timeSignature && !tempo && !practice && unknown.empty(); }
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
