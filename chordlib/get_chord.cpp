#include <cstring>

#include "byte_lanes.h"
#include "catalogue.h"
#include "voicing_table.h"
#include "zv_chord.h"

using namespace zvchord;

namespace {

// Offset that moves a shape written with shift s to root: never eleven
// frets or more up the neck, so it lies in -1..10.
int shapeOffset(int root, int shift) {
    int v = root + shift;
    return v > 10 ? v - 12 : v;
}

void writeMoveable(ChordPosition &p, const VoicingEntry &e, int root) {
    const int v = shapeOffset(root, e.shift);
    // Modulo 256 on purpose: a muted 200 becomes 200 + v, and the stored
    // bytes keep that marker.
    storeSix(p.frets, addLanes(loadSix(e.frets.data()), static_cast<std::uint8_t>(v) * kOnes));
    std::memcpy(p.fingers, e.fingers.data(), sizeof p.fingers);
    p.valid = 1;
    p.moveable = 1;
}

void writeFixed(ChordPosition &p, const VoicingEntry &e) {
    std::memcpy(p.frets, e.frets.data(), sizeof p.frets);
    std::memcpy(p.fingers, e.fingers.data(), sizeof p.fingers);
    p.valid = 1;
    p.moveable = 0;
}

} // namespace

extern "C" int GetChord(int root, const char *typeName, ChordVoicing *block) {
    const int type = typeNumberOf(typeName);
    if (block == nullptr)
        return type;
    // The moveable flag of an empty record is left as it was: stored
    // chords carry those bytes unchanged.
    for (ChordPosition &p : block->positions) {
        std::memset(p.frets, 0, sizeof p.frets);
        std::memset(p.fingers, 0, sizeof p.fingers);
        p.valid = 0;
    }
    if (root < 0 || root > 11)
        return type;

    const TypeVoicings table = voicingsOf(type);
    int next = 0;
    for (int i = 0; i < table.count && next < ZV_POSITIONS; ++i) {
        const VoicingEntry &e = table.entries[i];
        if (e.fixedRoot == kMoveable)
            writeMoveable(block->positions[next++], e, root);
        else if (e.fixedRoot == root)
            writeFixed(block->positions[next++], e);
    }
    return type;
}
