// One chord as a sequence keeps it: the whole fingering block, the strum
// pattern that was live when it was taken, the names, the octave shift and
// the position that was shown.
#pragma once

#include <QString>

#include <cstdint>

#include "data/strum_grid.h"
#include "zv_chord.h"

class ArchiveReader;
class ArchiveWriter;

class CChord {
public:
    // Bytes of a stored record around its two texts; each text takes at
    // least one more.
    static constexpr qsizetype kFixedRecordBytes = 160 + 4 + 1536 + 4 + 4;
    static constexpr qsizetype kMinRecordBytes = kFixedRecordBytes + 2;

    ChordVoicing voicing{};
    std::int32_t patternLength = 0;
    // Shared with the chords of equal patterns; see StrumGrid.
    StrumGrid pattern;
    QString typeName;
    QString rootName;
    std::int32_t octaveShift = 0;
    std::int32_t position = 0;

    // Writes the record: per position valid, moveable, frets, fingers; then
    // the pattern, the octave shift, the two counted strings, the position.
    // Every byte goes out as held, empty positions included.
    void Serialize(ArchiveWriter &ar) const;
    // Reads a record written as above. Returns false when the data runs
    // out or a field holds what no chord can (see readRecord). The position
    // and the pattern length are brought into 0..7 and 1..64, as
    // everything that uses them indexes tables with them.
    bool Serialize(ArchiveReader &ar);
    // The same, and on failure why, as a phrase that follows the chord's
    // name: "has the unknown type 'Foo'", "ends early".
    bool readRecord(ArchiveReader &ar, QString &why);

    // Sets every field of this record to the other's.
    void copyFrom(const CChord &other) { *this = other; }
};

// The root names of the chord panel's list, C = 0 .. B = 11, as records
// store them ("C#\Db"); -1 for any other text.
int rootNumberOfName(QStringView name);
const QString &rootNameOfNumber(int root);
// Whether name is a type of the chord catalogue, compared as the library
// compares (letter case ignored).
bool isCatalogueTypeName(QStringView name);

// A value a file keeps in 32 bits that is a flag or indexes a small table
// holds little more than that table: a real file may hold a value just
// outside (mended on reading), but not one beyond this, which only bytes
// that are no sequence hold.
constexpr std::int32_t kMostStoredSmallValue = 255;
inline bool isStoredSmallValue(std::int32_t value) {
    return value >= -kMostStoredSmallValue && value <= kMostStoredSmallValue;
}
