#include "fingering_source.h"

#include <algorithm>
#include <cstring>

#include "voicing_search.h"

namespace voicing {

namespace {

constexpr int kLastFret = 24;

// Above a capo the neck is shorter: a shape whose frets, counted from the
// capo, would pass the 24th fret cannot be played and is taken out. The
// others close up, since a count of positions stops at the first invalid.
void dropShapesPastTheNeck(ChordVoicing &block, int capo) {
    if (capo <= 0)
        return;
    int kept = 0;
    for (int i = 0; i < ZV_POSITIONS; ++i) {
        ChordPosition &p = block.positions[i];
        if (p.valid == 0)
            continue;
        int highest = 0;
        for (int s = 0; s < kStrings; ++s) {
            if (p.frets[s] <= kLastFret && p.frets[s] > highest)
                highest = p.frets[s];
        }
        if (highest + capo > kLastFret)
            continue;
        if (kept != i)
            block.positions[kept] = p;
        ++kept;
    }
    for (int i = kept; i < ZV_POSITIONS; ++i) {
        ChordPosition &p = block.positions[i];
        std::memset(p.frets, 0, sizeof p.frets);
        std::memset(p.fingers, 0, sizeof p.fingers);
        p.valid = 0;
    }
}

} // namespace

int fingeringsFor(int root, const char *typeName, const Tuning &tuning, int capo, ChordVoicing *block) {
    const bool inRoot = root >= 0 && root <= 11;
    const int shape = inRoot ? shapeRoot(root, capo) : root;
    if (tuning.isStandard()) {
        const int type = GetChord(shape, typeName, block);
        if (block != nullptr) {
            dropShapesPastTheNeck(*block, capo);
            // High on a short neck the table may have nothing left; the
            // engine finds what fits below the end of it.
            if (type != 0 && inRoot && GetAvailablePositions(block) == 0)
                findVoicings(shape, typeName, tuning, block, kLastFret - capo);
        }
        return type;
    }
    // Above a capo the search stays below the end of the neck, so that what
    // it picks is playable there.
    findVoicings(inRoot ? shape : -1, typeName, tuning, block, kLastFret - std::max(capo, 0));
    if (block != nullptr)
        dropShapesPastTheNeck(*block, capo);
    // The type number as the library gives it, without touching the block.
    ChordVoicing scratch;
    return GetChord(12, typeName, &scratch);
}

int soundingPitches(const ChordPosition &p, const Tuning &tuning, int capo, unsigned char pitch[6]) {
    if (tuning.isStandard() && capo == 0)
        return GetAbsolutePitch(p, pitch);
    if (p.valid == 0)
        return 0;
    for (int s = 0; s < kStrings; ++s) {
        const int fret = p.frets[s];
        pitch[s] = fret <= 24 ? static_cast<unsigned char>(tuning.pitch(s, fret, capo)) : 0;
    }
    return 1;
}

std::array<int, kStrings> openNotes(const Tuning &tuning, int capo) {
    std::array<int, kStrings> notes = tuning.open;
    for (int &n : notes)
        n += capo;
    return notes;
}

} // namespace voicing
