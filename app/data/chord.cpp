#include "chord.h"

#include <algorithm>

#include "data/archive.h"

void CChord::Serialize(ArchiveWriter &ar) const {
    for (const ChordPosition &p : voicing.positions) {
        ar.writeInt32(p.valid);
        ar.writeInt32(p.moveable);
        ar.writeBytes(p.frets);
        ar.writeBytes(p.fingers);
    }
    ar.writeInt32(patternLength);
    for (const auto &row : pattern) {
        ar.writeInt32s(row);
    }
    ar.writeInt32(octaveShift);
    ar.writeCountedString(typeName);
    ar.writeCountedString(rootName);
    ar.writeInt32(position);
}

bool CChord::Serialize(ArchiveReader &ar) {
    for (ChordPosition &p : voicing.positions) {
        p.valid = ar.readInt32();
        p.moveable = ar.readInt32();
        ar.readBytes(p.frets);
        ar.readBytes(p.fingers);
    }
    patternLength = std::clamp(ar.readInt32(), kMinPatternLength, kMaxPatternLength);
    for (auto &row : pattern) {
        ar.readInt32s(row);
    }
    octaveShift = ar.readInt32();
    typeName = ar.readCountedString();
    rootName = ar.readCountedString();
    position = std::clamp(ar.readInt32(), 0, ZV_POSITIONS - 1);
    return ar.ok();
}
