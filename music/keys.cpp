/*
 * Works on chords as 12-bit note sets: bit k of a chord's tones is k semitones above its root,
 * while scales and chords placed at their pitch hold absolute pitch classes. estimateKey scores
 * all 24 keys by how much chord time fits each scale. chordFunction names a chord by its distance
 * from the tonic, then by the quality that qualityOf derives from the tones. The two kinds of set
 * must not be mixed: rotated turns a relative set into an absolute one.
 */
#include "keys.h"

#include <array>
#include <cctype>
#include <tuple>
#include <vector>

#include "notes.h"
#include "text.h"

namespace music {
namespace {

constexpr std::uint16_t kMajorScale = 0b1010'1011'0101;         // 0 2 4 5 7 9 11
constexpr std::uint16_t kMinorScale = 0b0101'1010'1101;         // 0 2 3 5 7 8 10
constexpr std::uint16_t kHarmonicMinorScale = 0b1001'1010'1101; // 0 2 3 5 7 8 11

// Degrees named against the major scale of the tonic, for minor keys too
// (bIII, bVI, bVII), as chord charts write them.
constexpr std::array<std::string_view, kPitchClasses> kRomanDegrees = {
    "I", "bII", "II", "bIII", "III", "IV", "#IV", "V", "bVI", "VI", "bVII", "VII"};
constexpr std::array<std::string_view, kPitchClasses> kNashvilleDegrees = {"1",  "b2", "2",  "b3", "3",  "4",
                                                                           "#4", "5",  "b6", "6",  "b7", "7"};

bool has(std::uint16_t tones, int semitones) {
    return (tones & (1u << semitones)) != 0;
}

// Turns a set of relative notes into absolute ones by a 12-bit rotation: what is shifted past bit
// 11 is folded back to the bottom. A major triad (0 4 7) by 9 gives 9, 13 and 16, which fold to 9,
// 1 and 4: A, C# and E.
std::uint16_t rotated(std::uint16_t bits, int by) {
    const unsigned wide = static_cast<unsigned>(bits & 0xfffu) << pitchClass(by);
    return static_cast<std::uint16_t>((wide | (wide >> 12)) & 0xfffu);
}

// The chord's notes as pitch classes.
std::uint16_t notesOf(const KeyChord &chord) {
    return rotated(chord.tones, chord.root);
}

// The chord must fit wholly in one scale; in minor, natural and harmonic are tried in turn, never
// joined. E7 in A minor passes by the harmonic scale's G#, but a chord holding both G and G# fits
// neither.
bool inScale(std::uint16_t notes, const Key &key) {
    if ((notes & ~scaleNotes(key)) == 0)
        return true;
    return key.minor && (notes & ~rotated(kHarmonicMinorScale, key.tonic)) == 0;
}

enum class Third { Major, Minor, None };

struct Quality {
    Third third = Third::None;
    bool diminished = false; // minor third and flat fifth, no perfect fifth
    bool augmented = false;  // major third and sharp fifth, no perfect fifth
    bool minorSeventh = false;
    bool majorSeventh = false;
    bool diminishedSeventh = false; // the 6th of a diminished triad
    bool sixth = false;
};

Quality qualityOf(std::uint16_t tones) {
    Quality q;
    // The major third is tested first, so a chord with both thirds, such as a 7#9, counts as major
    // and its note 3 semitones up as an extension.
    q.third = has(tones, 4) ? Third::Major : has(tones, 3) ? Third::Minor : Third::None;
    q.diminished = q.third == Third::Minor && has(tones, 6) && !has(tones, 7);
    q.augmented = q.third == Third::Major && has(tones, 8) && !has(tones, 7);
    q.minorSeventh = has(tones, 10);
    q.majorSeventh = has(tones, 11) && !q.minorSeventh;
    q.diminishedSeventh = q.diminished && !q.minorSeventh && has(tones, 9);
    // Nine semitones is a sixth only when no seventh has been found; in a diminished triad the
    // same note is the diminished seventh.
    q.sixth = !q.minorSeventh && !q.majorSeventh && !q.diminishedSeventh && has(tones, 9);
    return q;
}

// What follows the degree: the seventh or sixth, or the suspension.
std::string upperPart(const Quality &q, std::uint16_t tones, bool minorSymbol) {
    // Without a third the fourth decides before the second, so a chord with both is "sus4". A
    // seventh goes in front, as in "7sus4"; with neither a seventh nor a suspension the symbol is
    // "5".
    if (q.third == Third::None) {
        std::string text = q.minorSeventh ? "7" : q.majorSeventh ? "maj7" : "";
        if (has(tones, 5))
            return text + "sus4";
        if (has(tones, 2))
            return text + "sus2";
        return text.empty() ? std::string("5") : text;
    }
    if (q.minorSeventh)
        return "7";
    // The brackets keep the major seventh apart from the minor sign: "m(maj7)" in Nashville style,
    // "i(maj7)" in Roman.
    if (q.majorSeventh)
        return minorSymbol ? "(maj7)" : "maj7";
    return q.sixth ? "6" : "";
}

std::string romanQuality(const Quality &q, std::uint16_t tones) {
    if (q.diminished)
        return q.minorSeventh ? "ø7" : q.diminishedSeventh ? "°7" : "°";
    if (q.augmented)
        return "+" + upperPart(q, tones, false);
    return upperPart(q, tones, q.third == Third::Minor);
}

std::string nashvilleQuality(const Quality &q, std::uint16_t tones) {
    if (q.diminished)
        return q.minorSeventh ? "m7b5" : q.diminishedSeventh ? "°7" : "°";
    if (q.augmented)
        return "+" + upperPart(q, tones, false);
    if (q.third == Third::Minor)
        return "m" + upperPart(q, tones, true);
    return upperPart(q, tones, false);
}

std::string lowered(std::string_view roman) {
    // Only the numeral's letters change: "b" is lower case already and "#" has no case, so "bVII"
    // becomes "bvii".
    std::string text(roman);
    for (char &c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string romanDegree(int degree, Third third) {
    const std::string_view name = kRomanDegrees[static_cast<std::size_t>(pitchClass(degree))];
    return third == Third::Minor ? lowered(name) : std::string(name);
}

// The triad the key's scale builds on a degree: major, minor or neither
// (diminished, augmented, or a degree off the scale).
Third diatonicTriad(const Key &key, int degree) {
    // A minor key is judged by its natural scale alone, so its fifth degree counts as minor here
    // and a chord aimed at it reads "V7/v".
    const std::uint16_t scale = key.minor ? kMinorScale : kMajorScale;
    if (!has(scale, degree))
        return Third::None;
    // The scale's next notes above the degree: its third and its fifth.
    int steps[3] = {degree, 0, 0};
    int found = 0;
    // Counts the scale notes above the degree: the second is its third, the fourth its fifth.
    // Degree 7 in major meets them 2, 4, 5 and 7 semitones up, giving 4 and 7, a major triad;
    // degree 11 has its fifth at 6 and gives None.
    for (int up = 1; up < 12 && found < 4; ++up) {
        if (has(scale, (degree + up) % 12)) {
            ++found;
            if (found == 2)
                steps[1] = up;
            if (found == 4)
                steps[2] = up;
        }
    }
    if (steps[2] != 7)
        return Third::None;
    return steps[1] == 4 ? Third::Major : steps[1] == 3 ? Third::Minor : Third::None;
}

int keyAccidentalCount(const Key &key) {
    // A minor key shares the signature of the major key three semitones up. Multiplying by 7
    // modulo 12 gives the steps round the circle of fifths: G (7) gives 49 % 12 = 1, F (5) gives
    // 11, which is 12 - 11 = 1 the other way.
    const int major = key.minor ? pitchClass(key.tonic + 3) : key.tonic;
    const int fifths = pitchClass(major * 7);
    return fifths <= 6 ? fifths : 12 - fifths;
}

} // namespace

bool isKey(const Key &key) {
    return key.tonic >= 0 && key.tonic < kPitchClasses;
}

std::string keyName(const Key &key) {
    return keyTonic(key.tonic, key.minor).text() + (key.minor ? " minor" : " major");
}

std::optional<Key> readKey(std::string_view text) {
    text = trimmed(text);
    const std::optional<ReadNote> note = readNoteName(text);
    if (!note)
        return std::nullopt;
    const std::string_view mode = trimmed(text.substr(note->length));
    Key key{note->pitchClass, false};
    if (mode.empty() || sameIgnoringCase(mode, "major") || mode == "maj")
        return key;
    // The one-letter mode is matched in lower case only, so "Gm" is G minor while "GM" is not read
    // as a key.
    if (mode == "m" || sameIgnoringCase(mode, "minor") || mode == "min") {
        key.minor = true;
        return key;
    }
    return std::nullopt;
}

std::uint16_t scaleNotes(const Key &key) {
    return rotated(key.minor ? kMinorScale : kMajorScale, key.tonic);
}

std::optional<Key> estimateKey(std::span<const KeyChord> chords) {
    if (chords.empty())
        return std::nullopt;
    // What every key asks of a chord, worked out once.
    struct Weighed {
        std::uint16_t notes;
        int root;
        Third third;
        double weight;
    };
    std::vector<Weighed> weighed;
    weighed.reserve(chords.size());
    for (std::size_t i = 0; i < chords.size(); ++i) {
        const KeyChord &chord = chords[i];
        // A chord without tones adds no weight, yet it still holds its place as first or last and
        // its root still counts for lastRoot.
        if (chord.tones == 0)
            continue;
        weighed.push_back({notesOf(chord), pitchClass(chord.root), qualityOf(chord.tones).third,
                           chord.length * (i == 0 || i + 1 == chords.size() ? 2 : 1)});
    }
    std::optional<Key> best;
    std::tuple<double, double, bool, int, bool> bestScore{};
    const int lastRoot = pitchClass(chords.back().root);
    for (int minor = 0; minor < 2; ++minor) {
        for (int tonic = 0; tonic < kPitchClasses; ++tonic) {
            const Key key{tonic, minor != 0};
            const Third tonicThird = key.minor ? Third::Minor : Third::Major;
            double covered = 0;
            double onTonic = 0;
            for (const Weighed &chord : weighed) {
                // With equal lengths, C E7 Am C weighs 2 1 1 2. C major covers 5 and adds 4 for
                // its tonic chords, 9 in all; A minor covers all 6 but adds only 1, giving 7, so C
                // major wins.
                if (inScale(chord.notes, key))
                    covered += chord.weight;
                if (chord.root == tonic && chord.third == tonicThird)
                    onTonic += chord.weight;
            }
            // Larger is better in every place: fewer accidentals and major
            // are counted as their opposites.
            const std::tuple<double, double, bool, int, bool> score{covered + onTonic, onTonic, lastRoot == tonic,
                                                                   -keyAccidentalCount(key), !key.minor};
            // Strictly greater, so on a complete tie the earlier candidate stays: between F and G
            // major, with one accidental each, F is kept.
            if (!best || score > bestScore) {
                best = key;
                bestScore = score;
            }
        }
    }
    return best;
}

std::string chordFunction(const Key &key, const KeyChord &chord, NumeralStyle style) {
    if (chord.tones == 0 || !isKey(key))
        return {};
    const int degree = pitchClass(chord.root - key.tonic);
    const Quality q = qualityOf(chord.tones);
    if (style == NumeralStyle::Nashville) {
        std::string text = std::string(kNashvilleDegrees[static_cast<std::size_t>(degree)]) +
                           nashvilleQuality(q, chord.tones);
        // A negative bass or one equal to the root leaves the slash out. The bass degree is
        // measured from the key's tonic, not from the chord's root.
        if (chord.bass >= 0 && pitchClass(chord.bass) != pitchClass(chord.root))
            text +=
                "/" +
                std::string(kNashvilleDegrees[static_cast<std::size_t>(pitchClass(chord.bass - key.tonic))]);
        return text;
    }
    // A major triad or dominant seventh off the scale, a fifth above a
    // major or minor chord of the key: the dominant of that chord.
    const bool dominantShape =
        q.third == Third::Major && !q.augmented && !q.majorSeventh && !q.sixth && !has(chord.tones, 6);
    // Chords that fit the key keep their plain numeral, so E7 in A minor stays "V7". D7 in C has
    // an F# off the scale: degree 2, target 7, a major triad, hence "V7/V".
    if (dominantShape && !inScale(notesOf(chord), key)) {
        const int target = pitchClass(degree + 5);
        const Third targetTriad = diatonicTriad(key, target);
        // A target on the tonic is left out because that chord is already the key's own V, even
        // with off-scale tones. Without a major or minor triad on the target, the plain numeral
        // follows: Db7 in C is "bII7".
        if (target != 0 && targetTriad != Third::None)
            return std::string(q.minorSeventh ? "V7/" : "V/") + romanDegree(target, targetTriad);
    }
    return romanDegree(degree, q.diminished ? Third::Minor : q.third) + romanQuality(q, chord.tones);
}

} // namespace music
