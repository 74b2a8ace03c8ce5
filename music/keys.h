// Keys: a sequence's key estimated from its chords, key names read and
// written, and each chord's function in the key as a Roman numeral ("V7/V",
// "bVII", "vii°") or a Nashville number ("5/7", "2m7"). Plain C++, no Qt.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace music {

struct Key {
    int tonic = 0; // pitch class 0..11
    bool minor = false;
    bool operator==(const Key &) const = default;
};

// Whether tonic is a pitch class 0..11.
bool isKey(const Key &key);

// "Bb major", "F# minor": the tonic as the key spells it.
std::string keyName(const Key &key);
// Reads "Bb major", "F# minor", "Bb", "Gm", "g minor" (a letter in either
// case, "#", "b", "♯" or "♭", then "major", "minor", "m" or nothing for
// major; blanks around ignored). Nothing for any other text.
std::optional<Key> readKey(std::string_view text);

// A chord as the key finder and the numerals see it.
struct KeyChord {
    int root = 0;
    // Bit k set when the chord has the note k semitones above its root.
    std::uint16_t tones = 0;
    // The lowest note's pitch class; -1 (or the root) for root position.
    int bass = -1;
    // How long it sounds (the pattern length); the first and last chord
    // weigh double in the estimate.
    double length = 1;
};

// The major scale of the tonic, or the natural minor's, as note bits.
std::uint16_t scaleNotes(const Key &key);

// The key whose diatonic chords cover the most chord time: each chord whose
// notes all lie in the key's scale (for a minor key the natural minor, or
// the harmonic minor, so V7 and vii°7 count) adds its length, the first and
// the last chord twice, and the key's tonic chord (its root the tonic, its
// third major or minor as the key is) adds that again, so C E7 Am C stays
// in C and D C D is D major. A tie goes to the key whose tonic chord sounds
// longest, then to the key of the last chord's root, then to the key with
// fewer accidentals, then to major. Nothing for no chords.
std::optional<Key> estimateKey(std::span<const KeyChord> chords);

enum class NumeralStyle { Roman, Nashville };

// The chord's function in the key. Roman: upper case for a chord with a
// major third or none, lower case for a minor one, degrees off the key's
// scale with "b" or "#" against the major scale (bVII, bIII, #iv°), the
// quality after it ("7", "maj7", "°", "ø7", "°7", "+", "6", "sus4", "5"), a
// major or dominant chord off the scale whose root is a fifth above a major
// or minor diatonic chord other than the tonic as a secondary dominant
// ("V7/V", "V/vi"). Nashville: the degree as a number with "b" or "#", the
// chord symbol's quality ("m", "m7", "7", "maj7", "°", "m7b5"), the bass as
// a degree after "/" ("5/7"). Empty for a chord without tones.
std::string chordFunction(const Key &key, const KeyChord &chord, NumeralStyle style);

} // namespace music
