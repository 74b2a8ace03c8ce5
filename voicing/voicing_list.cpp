/*
 * Gets candidate fingerings from the voicing search and keeps those that meet a player's filter.
 * listVoicings turns the root into the one fingered behind the capo, searches with a stretched
 * hand, then runs passes on each result. Frets count from the capo throughout, and any value above
 * 24 means the string is silent.
 */
#include "voicing_list.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "fingering_source.h"
#include "playability.h"
#include "voicing_search.h"

namespace voicing {

namespace {

constexpr int kLastFret = 24;

// Open strings count as fret 0, so a lowest of 5 rejects every voicing with an open string; muted
// strings are skipped.
bool withinFrets(const ChordPosition &p, int lowest, int highest) {
    for (int s = 0; s < kStrings; ++s) {
        const int fret = p.frets[s];
        if (fret <= kLastFret && (fret < lowest || fret > highest))
            return false;
    }
    return true;
}

// The lowest or the highest sounding pitch, -1 for none.
int extremePitch(const ChordPosition &position, const Tuning &tuning, int capo, bool highest) {
    int found = -1;
    for (int s = 0; s < kStrings; ++s) {
        const int fret = position.frets[s];
        if (fret > kLastFret)
            continue;
        const int pitch = tuning.pitch(s, fret, capo);
        // A negative found means no string has sounded yet, so the first pitch is taken whichever
        // end is sought.
        if (found < 0 || (highest ? pitch > found : pitch < found))
            found = pitch;
    }
    return found;
}

} // namespace

int bassOf(const ChordPosition &position, const Tuning &tuning, int capo) {
    const int pitch = extremePitch(position, tuning, capo, false);
    return pitch < 0 ? -1 : pitch % 12;
}

int topNoteOf(const ChordPosition &position, const Tuning &tuning, int capo) {
    const int pitch = extremePitch(position, tuning, capo, true);
    return pitch < 0 ? -1 : pitch % 12;
}

bool passes(const ChordPosition &p, const VoicingFilter &filter, const Tuning &tuning, int capo) {
    // The capo uses up neck: with it on fret 3, the highest fret left is 24 - 3 = 21.
    if (!withinFrets(p, filter.lowestFret, std::min(filter.highestFret, kLastFret - capo)))
        return false;
    int sounding = 0;
    bool open = false;
    std::array<std::uint8_t, kStrings> frets{};
    for (int s = 0; s < kStrings; ++s) {
        frets[static_cast<std::size_t>(s)] = p.frets[s];
        if (p.frets[s] > kLastFret)
            continue;
        // Bit 0 is string 0, so a mask of 0x3E rejects a voicing that sounds that string.
        if (!(filter.strings >> s & 1u))
            return false;
        ++sounding;
        open = open || p.frets[s] == 0;
    }
    if (filter.soundingStrings != 0 && sounding != filter.soundingStrings)
        return false;
    if (filter.openStringsOnly && !open)
        return false;
    if (filter.drop2 || filter.drop3) {
        const FourStringKind kind = fourStringKind(frets, tuning);
        if (!((filter.drop2 && kind == FourStringKind::Drop2) || (filter.drop3 && kind == FourStringKind::Drop3)))
            return false;
    }
    // A voicing with no sounding string gives -1, which matches no pitch class.
    if (filter.bass && bassOf(p, tuning, capo) != *filter.bass)
        return false;
    return !filter.topNote || topNoteOf(p, tuning, capo) == *filter.topNote;
}

std::vector<ChordPosition> listVoicings(int root, const char *typeName, const Tuning &tuning, int capo,
                                        const VoicingFilter &filter) {
    if (root < 0 || root > 11)
        return {};
    capo = std::clamp(capo, 0, kMaxCapo);
    const int highest = std::min(filter.highestFret, kLastFret - capo);
    // allVoicings lowers this limit to kHighestFret (15) if it is larger.
    std::vector<ChordPosition> all = allVoicings(shapeRoot(root, capo), typeName, tuning, highest, Reach::Stretched);
    // Erasing keeps the order of the rest, so the most playable stays first.
    std::erase_if(all, [&](const ChordPosition &p) { return !passes(p, filter, tuning, capo); });
    return all;
}

std::string noVoicingText(const std::string &chord, const std::string &bass, int lowestFret, int highestFret) {
    std::string text = "No voicing of " + chord;
    if (!bass.empty())
        text += " with " + bass + " in the bass";
    // Both frets are printed as passed in, without the capo's limit.
    return text + " fits frets " + std::to_string(lowestFret) + " to " + std::to_string(highestFret);
}

} // namespace voicing
