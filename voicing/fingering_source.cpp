#include "fingering_source.h"

#include <cstring>

#include "voicing_search.h"

namespace voicing {

int fingeringsFor(int root, const char *typeName, const Tuning &tuning, int capo, ChordVoicing *block) {
    const bool inRoot = root >= 0 && root <= 11;
    const int shape = inRoot ? shapeRoot(root, capo) : root;
    if (tuning.isStandard())
        return GetChord(shape, typeName, block);
    findVoicings(inRoot ? shape : -1, typeName, tuning, block);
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
