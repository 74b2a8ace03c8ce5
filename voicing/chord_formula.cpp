/*
 * Keeps a constant table that says, for each chord type name, which tones above the root may sound
 * and which must. Compile-time builders turn lists of semitone counts into bit sets, and the
 * lookup walks the rows and hands back a pointer to the one that matches. Nothing changes after
 * compilation, so lookups need no setup and no order.
 */
#include "chord_formula.h"

#include <initializer_list>
#include <strings.h>

#include "intervals.h"

namespace voicing {

namespace {

using namespace music::semitones;
constexpr int R = kRoot, b9 = kFlatNinth, n9 = kNinth, s9 = kSharpNinth, m3 = kMinorThird, M3 = kMajorThird,
              n11 = kEleventh, b5 = kFlatFifth, P5 = kFifth, s5 = kSharpFifth, n6 = kSixth, n13 = kThirteenth,
              d7 = kDiminishedSeventh, b7 = kMinorSeventh, M7 = kMajorSeventh;

// Sets bit t for each tone t: {0, 4, 7} gives 1 + 16 + 128 = 145. Order and repeats make no
// difference, since bits are only OR-ed in. ToneSet has 16 bits, so a tone above 15 would be lost
// in the cast without an error.
constexpr ToneSet tones(std::initializer_list<int> list) {
    ToneSet set = 0;
    for (int t : list)
        set = static_cast<ToneSet>(set | (1u << t));
    return set;
}

// A tone in allowed but not in required may be left out: with 0, 3, 7, 10 allowed and 0, 3, 10
// required, only the 7 is optional. Keep required within allowed, or the row demands a tone it
// also forbids.
constexpr ChordFormula chord(const char *name, std::initializer_list<int> allowed,
                             std::initializer_list<int> required) {
    return {name, tones(allowed), tones(required), VoicingKind::Chord, R};
}

// One list serves as both sets, so a triad may drop none of its tones. The bass must be one of
// them; it alone tells an inversion from its root position.
constexpr ChordFormula triad(const char *name, std::initializer_list<int> list, int bass) {
    return {name, tones(list), tones(list), VoicingKind::Triad, bass};
}

// The plain fifth may be left out of seventh and extended chords, the 9th and
// 11th of 11th and 13th chords; what names
// the chord (third, seventh, added or extended tone, altered fifth or ninth)
// must sound.
constexpr ChordFormula kFormulas[] = {
    chord("Major", {R, M3, P5}, {R, M3, P5}),
    chord("Minor (m)", {R, m3, P5}, {R, m3, P5}),
    chord("Minor 7th (m7)", {R, m3, P5, b7}, {R, m3, b7}),
    chord("Major 7th (maj7)", {R, M3, P5, M7}, {R, M3, M7}),
    chord("7th (7)", {R, M3, P5, b7}, {R, M3, b7}),
    chord("Diminished (dim)", {R, m3, b5, d7}, {R, m3, b5, d7}),
    chord("Add 9th (add9)", {R, n9, M3, P5}, {R, n9, M3, P5}),
    chord("Minor add 9th (m add9)", {R, n9, m3, P5}, {R, n9, m3, P5}),
    chord("Augmented (5+)", {R, M3, s5}, {R, M3, s5}),
    chord("Sustained 4th (sus4)", {R, n11, P5}, {R, n11, P5}),
    chord("7th add 6th (7/6)", {R, M3, P5, n6, b7}, {R, M3, n6, b7}),
    chord("Minor 9th (m9)", {R, n9, m3, P5, b7}, {R, n9, m3, b7}),
    chord("9th (9)", {R, n9, M3, P5, b7}, {R, n9, M3, b7}),
    chord("6th add 9th (6/9)", {R, n9, M3, P5, n6}, {R, n9, M3, n6}),
    chord("6th (6)", {R, M3, P5, n6}, {R, M3, P5, n6}),
    chord("Minor 6th (m6)", {R, m3, P5, n6}, {R, m3, P5, n6}),
    chord("Minor 6th add 9th (m6/9)", {R, n9, m3, P5, n6}, {R, n9, m3, n6}),
    chord("11th (11)", {R, n9, M3, n11, P5, b7}, {R, M3, n11, b7}),
    chord("Minor 11th (m11)", {R, n9, m3, n11, P5, b7}, {R, m3, n11, b7}),
    chord("Minor 7th add 11th (m7 add11)", {R, m3, n11, P5, b7}, {R, m3, n11, b7}),
    chord("13th (13)", {R, n9, M3, n11, P5, n13, b7}, {R, M3, n13, b7}),
    chord("Minor 7th b5th (m7b5)", {R, m3, b5, b7}, {R, m3, b5, b7}),
    chord("7th augmented (7+)", {R, M3, s5, b7}, {R, M3, s5, b7}),
    chord("9th augmented (9+)", {R, n9, M3, s5, b7}, {R, n9, M3, s5, b7}),
    chord("7th b5th (7b5)", {R, M3, b5, b7}, {R, M3, b5, b7}),
    chord("Major 7th b5th (maj7b5)", {R, M3, b5, M7}, {R, M3, b5, M7}),
    chord("7th add #9th (7#9)", {R, s9, M3, P5, b7}, {R, s9, M3, b7}),
    chord("7th aug. add #9th (7#9+)", {R, s9, M3, s5, b7}, {R, s9, M3, s5, b7}),
    chord("13th b9th (13b9)", {R, b9, M3, n11, P5, n13, b7}, {R, b9, M3, n13, b7}),
    chord("7th b9th (7b9)", {R, b9, M3, P5, b7}, {R, b9, M3, b7}),
    chord("7th sus. 4th (7sus4)", {R, n11, P5, b7}, {R, n11, b7}),
    chord("13th #9th (13#9)", {R, s9, M3, n11, P5, n13, b7}, {R, s9, M3, n13, b7}),
    triad("Triad:Major", {R, M3, P5}, R),
    triad("Triad:Major,1st revolution", {R, M3, P5}, M3),
    triad("Triad:Major,2nd revolution", {R, M3, P5}, P5),
    triad("Triad:Minor", {R, m3, P5}, R),
    triad("Triad:Minor,1st revolution", {R, m3, P5}, m3),
    triad("Triad:Minor,2nd revolution", {R, m3, P5}, P5),
    triad("Triad:Diminished", {R, m3, b5}, R),
    triad("Triad:Diminished,1st rev.", {R, m3, b5}, m3),
    triad("Triad:Diminished,2nd rev.", {R, m3, b5}, b5),
    triad("Triad:Augmented", {R, M3, s5}, R),
    triad("Triad:Augmented,1st rev.", {R, M3, s5}, M3),
    triad("Triad:Augmented,2nd rev.", {R, M3, s5}, s5),
    chord("7th aug. add b9th (7b9+)", {R, b9, M3, s5, b7}, {R, b9, M3, s5, b7}),
    {"No 3rd (5)", tones({R, P5}), tones({R, P5}), VoicingKind::Power, R},
};

} // namespace

// Whole names are compared, so "major" finds "Major" but not "Triad:Major", and an extra space
// finds nothing. The result points into the static table: it stays valid for the whole run and
// must not be freed.
const ChordFormula *formulaOf(const char *typeName) {
    if (typeName == nullptr)
        return nullptr;
    for (const ChordFormula &f : kFormulas) {
        if (strcasecmp(f.typeName, typeName) == 0)
            return &f;
    }
    return nullptr;
}

} // namespace voicing
