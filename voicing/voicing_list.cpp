#include "voicing_list.h"

#include <algorithm>

#include "fingering_source.h"
#include "voicing_search.h"

namespace voicing {

namespace {

constexpr int kLastFret = 24;

bool withinFrets(const ChordPosition &p, int lowest, int highest) {
    for (int s = 0; s < kStrings; ++s) {
        const int fret = p.frets[s];
        if (fret <= kLastFret && (fret < lowest || fret > highest))
            return false;
    }
    return true;
}

} // namespace

int bassOf(const ChordPosition &position, const Tuning &tuning, int capo) {
    int lowest = -1;
    for (int s = 0; s < kStrings; ++s) {
        const int fret = position.frets[s];
        if (fret > kLastFret)
            continue;
        const int pitch = tuning.pitch(s, fret, capo);
        if (lowest < 0 || pitch < lowest)
            lowest = pitch;
    }
    return lowest < 0 ? -1 : lowest % 12;
}

std::vector<ChordPosition> listVoicings(int root, const char *typeName, const Tuning &tuning, int capo,
                                        const VoicingFilter &filter) {
    if (root < 0 || root > 11)
        return {};
    capo = std::clamp(capo, 0, kMaxCapo);
    const int highest = std::min(filter.highestFret, kLastFret - capo);
    std::vector<ChordPosition> all = allVoicings(shapeRoot(root, capo), typeName, tuning, highest, Reach::Stretched);
    std::erase_if(all, [&](const ChordPosition &p) {
        return !withinFrets(p, filter.lowestFret, highest) || (filter.bass && bassOf(p, tuning, capo) != *filter.bass);
    });
    return all;
}

} // namespace voicing
