/*
 * Writes a chord as a fixed sequence of fields and reads it back, checking each value against what
 * a chord can hold. Both directions must keep the same field order, since nothing in the record
 * names its fields. readRecord tests the reader before it judges values, then refuses or clamps
 * them. The name checks rest on two lists, each built once on first use from the music and chord
 * libraries.
 */
#include "chord.h"

#include <QStringList>

#include <algorithm>
#include <array>

#include "data/archive.h"
#include "notes.h"

namespace {

bool isPlayedOrMutedFret(std::uint8_t fret) {
    // Frets 25 to 198 and those above 210 are refused.
    return fret <= 24 || (fret >= 199 && fret <= 210);
}

// 0 in the records the library clears, 1..4 a finger, 200 none.
bool isFingerByte(std::uint8_t finger) {
    return finger <= 4 || finger == ZV_NO_FINGER;
}

bool isFlag(std::int32_t value) {
    return value == 0 || value == 1;
}

} // namespace

void CChord::Serialize(ArchiveWriter &ar) const {
    // Each position takes 20 bytes, two 4-byte flags and 12 bytes of frets and fingers, so eight
    // make the 160 in kFixedRecordBytes.
    for (const ChordPosition &p : voicing.positions) {
        ar.writeInt32(p.valid);
        ar.writeInt32(p.moveable);
        ar.writeBytes(p.frets);
        ar.writeBytes(p.fingers);
    }
    ar.writeInt32(patternLength);
    ar.writeBytes(pattern.storedBytes());
    ar.writeInt32(octaveShift);
    ar.writeCountedString(typeName);
    ar.writeCountedString(rootName);
    ar.writeInt32(position);
}

bool CChord::Serialize(ArchiveReader &ar) {
    QString why;
    return readRecord(ar, why);
}

// Fields are filled in as they are read, so after a false return the chord is a mix of new and old
// values.
bool CChord::readRecord(ArchiveReader &ar, QString &why) {
    const auto refuse = [&ar, &why](QString text) {
        // Failing the reader too keeps the caller from reading on from the middle of a bad record.
        ar.fail();
        why = std::move(text);
        return false;
    };
    const auto endsEarly = [&refuse] { return refuse(QStringLiteral("ends early")); };
    for (int i = 0; i < ZV_POSITIONS; ++i) {
        ChordPosition &p = voicing.positions[static_cast<std::size_t>(i)];
        p.valid = ar.readInt32();
        p.moveable = ar.readInt32();
        ar.readBytes(p.frets);
        ar.readBytes(p.fingers);
        // Has to come before the value checks: a failed reader yields zeroes, which pass as flags,
        // frets and fingers.
        if (!ar.ok())
            return endsEarly();
        const QString where = QStringLiteral("has in position %1 ").arg(i + 1);
        if (!isFlag(p.valid) || !isFlag(p.moveable))
            return refuse(where + QStringLiteral("the flags %1 and %2, not 0 or 1").arg(p.valid).arg(p.moveable));
        for (int s = 0; s < ZV_STRINGS; ++s) {
            if (!isPlayedOrMutedFret(p.frets[s]))
                return refuse(where + QStringLiteral("the fret %1 on string %2").arg(p.frets[s]).arg(s + 1));
            if (!isFingerByte(p.fingers[s]))
                return refuse(where + QStringLiteral("the finger %1 on string %2").arg(p.fingers[s]).arg(s + 1));
        }
    }
    const std::int32_t length = ar.readInt32();
    // Any cell value is one: non-zero sounds, and the pattern files that
    // fill the live pattern take any.
    PatternGrid cells;
    for (auto &row : cells) {
        ar.readInt32s(row);
    }
    pattern = cells;
    octaveShift = ar.readInt32();
    if (!ar.ok())
        return endsEarly();
    // Judged only now, after the pattern, though it was read before it. 0 becomes 1 and 100
    // becomes 64, while 300 is refused.
    if (!isStoredSmallValue(length))
        return refuse(QStringLiteral("has the pattern length %1").arg(length));
    patternLength = std::clamp(length, kMinPatternLength, kMaxPatternLength);
    if (!isStoredSmallValue(octaveShift))
        return refuse(QStringLiteral("has the octave shift %1").arg(octaveShift));
    typeName = ar.readCountedString();
    if (!ar.ok())
        return endsEarly();
    // Letter case is ignored but the name stays as read. The message quotes 40 characters at most,
    // as a bad record may hold a very long text.
    if (!isCatalogueTypeName(typeName))
        return refuse(QStringLiteral("has the unknown type '%1'").arg(typeName.left(40)));
    rootName = ar.readCountedString();
    if (!ar.ok())
        return endsEarly();
    // Unlike the type, the root must match exactly, letter case included.
    if (rootNumberOfName(rootName) < 0)
        return refuse(QStringLiteral("has the unknown root '%1'").arg(rootName.left(40)));
    const std::int32_t shown = ar.readInt32();
    if (!ar.ok())
        return endsEarly();
    if (!isStoredSmallValue(shown))
        return refuse(QStringLiteral("has the position %1").arg(shown));
    // 9 becomes 7 and -1 becomes 0; 256 was refused above.
    position = std::clamp(shown, 0, ZV_POSITIONS - 1);
    return true;
}

namespace {

// The names stored in files, as the chord panel lists them.
const QStringList &rootNames() {
    static const QStringList names = [] {
        QStringList all;
        // The order of these names is the root number, so index 0 must stay C.
        for (std::string_view name : music::storedNoteNames())
            all << QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
        return all;
    }();
    return names;
}

const QStringList &catalogueTypeNames() {
    static const QStringList names = [] {
        QStringList all;
        char name[40] = {};
        for (int i = 0; i < GetKnownChordTypes(); ++i) {
            // Types without a name are skipped, so an index in this list may differ from the
            // library's number; the list serves only to test membership.
            if (GetTypeName(i, name) != 0)
                all << QString::fromLatin1(name);
        }
        return all;
    }();
    return names;
}

} // namespace

int rootNumberOfName(QStringView name) {
    const QStringList &names = rootNames();
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names[i] == name)
            return static_cast<int>(i);
    }
    return -1;
}

const QString &rootNameOfNumber(int root) {
    // Static, because the function returns a reference that must outlive the call; any root
    // outside 0 to 11 gets this empty text.
    static const QString none;
    return root >= 0 && root < 12 ? rootNames()[root] : none;
}

bool isCatalogueTypeName(QStringView name) {
    return std::any_of(catalogueTypeNames().begin(), catalogueTypeNames().end(),
                       [name](const QString &known) { return name.compare(known, Qt::CaseInsensitive) == 0; });
}
