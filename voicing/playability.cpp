#include "playability.h"

#include <algorithm>
#include <bit>

#include "zv_chord.h"

namespace voicing {

namespace {

// The weights, in points. They were set against the shapes players reach
// for (open chords, the moved E and A shapes, drop voicings, the open
// tunings' one-finger barres); the tests hold the goals.
// An open string, or a string under the barre on the shape's lowest fret:
// the moved open shape keeps the open shape's worth.
constexpr int kFreeString = -10;
// An open string with the hand away from the nut rings against the shape:
// a chord few play.
constexpr int kOpenStringUpTheNeck = 20;
// The open position: the hand presses nothing above the 4th fret.
constexpr int kOpenPositionHighestFret = 4;
// Every string on one fret, open or under one finger: the open tunings'
// own chords.
constexpr int kOneFretChord = -25;
// A barre that holds both outer sounding strings: the E and A shapes moved
// up the neck whole.
constexpr int kFramingBarre = -20;
constexpr int kFinger = 10;
constexpr int kBarre = 20;
constexpr int kPerFretFromTheNut = 3;
constexpr int kFourFretStretch = 12;
constexpr int kFiveFretStretch = 40;
constexpr int kMutedBassString = 6;
constexpr int kMutedTrebleString = 30;
constexpr int kMutedInnerString = 80;
// Drop 3 skips one string by its nature; it costs less than a gap elsewhere.
constexpr int kDrop3Gap = 18;
constexpr int kCompactFourBonus = -30;
constexpr int kFifthInTheBass = 35;
constexpr int kOtherToneInTheBass = 60;
constexpr int kToneLeftOut = 20;
// A seventh, sixth or extension sounding twice: players double the root,
// third and fifth.
constexpr int kDoubledColourTone = 15;
// A power chord: root, fifth and root on the lowest strings.
constexpr int kPowerChordStrings = 3;
constexpr int kPowerChordStringOff = 15;
constexpr int kPowerChordMutedBassString = 25;
// A chord on fewer than four strings sounds thin.
constexpr int kThinChordString = 25;
constexpr int kFullChordStrings = 4;

constexpr int kFifth = 7;
// Root, thirds, fifths (diminished, plain, augmented).
constexpr ToneSet kTriadTones = (1u << 0) | (1u << 3) | (1u << 4) | (1u << 6) | (1u << 7) | (1u << 8);

bool sounds(std::uint8_t fret) {
    return fret <= 24;
}

bool pressed(std::uint8_t fret) {
    return fret >= 1 && fret <= 24;
}

} // namespace

FourStringKind fourStringKind(const std::array<std::uint8_t, 6> &frets, const Tuning &tuning) {
    int strings[4];
    int n = 0;
    for (int s = 0; s < kStrings; ++s) {
        if (sounds(frets[static_cast<std::size_t>(s)])) {
            if (n == 4)
                return FourStringKind::None;
            strings[n++] = s;
        }
    }
    if (n != 4)
        return FourStringKind::None;
    int pitch[4];
    unsigned tones = 0;
    for (int i = 0; i < 4; ++i) {
        pitch[i] = tuning.pitch(strings[i], frets[static_cast<std::size_t>(strings[i])]);
        tones |= 1u << (pitch[i] % 12);
    }
    if (std::popcount(tones) != 4)
        return FourStringKind::None;
    std::sort(pitch, pitch + 4);
    const int raised = pitch[0] + 12;
    const int rest[4] = {pitch[1], pitch[2], pitch[3], raised};
    if (*std::max_element(rest, rest + 4) - *std::min_element(rest, rest + 4) >= 12)
        return FourStringKind::None;
    const int below = static_cast<int>(std::count_if(rest, rest + 3, [&](int p) { return p < raised; }));
    const bool adjacent = strings[3] - strings[0] == 3;
    const bool bassSkipped = strings[1] - strings[0] == 2 && strings[3] - strings[1] == 2;
    if (below == 2 && adjacent)
        return FourStringKind::Drop2;
    if (below == 1 && bassSkipped)
        return FourStringKind::Drop3;
    return FourStringKind::None;
}

int playabilityCost(const std::array<std::uint8_t, 6> &frets, const std::array<std::uint8_t, 6> &fingers,
                    const ChordFormula &formula, int root, const Tuning &tuning) {
    int lowString = -1, highString = -1, sounding = 0, innerMuted = 0;
    int lowFret = 99, highFret = 0, open = 0;
    unsigned tones = 0;
    int doubledColour = 0;
    int bassTone = -1;
    for (int s = 0; s < kStrings; ++s) {
        const std::uint8_t fret = frets[static_cast<std::size_t>(s)];
        if (!sounds(fret))
            continue;
        const int tone = ((tuning.pitch(s, fret) - root) % 12 + 12) % 12;
        if (highString >= 0)
            innerMuted += s - highString - 1;
        if (lowString < 0) {
            lowString = s;
            bassTone = tone;
        }
        highString = s;
        ++sounding;
        if (hasTone(static_cast<ToneSet>(tones), tone) && !hasTone(kTriadTones, tone))
            ++doubledColour;
        tones |= 1u << tone;
        if (pressed(fret)) {
            lowFret = std::min(lowFret, static_cast<int>(fret));
            highFret = std::max(highFret, static_cast<int>(fret));
        } else {
            ++open;
        }
    }
    if (sounding == 0)
        return 0;
    const int handFret = lowFret == 99 ? 0 : lowFret;

    unsigned usedFingers = 0;
    int onFingerOne = 0;
    for (int s = 0; s < kStrings; ++s) {
        const std::uint8_t finger = fingers[static_cast<std::size_t>(s)];
        if (finger == ZV_NO_FINGER)
            continue;
        usedFingers |= 1u << finger;
        onFingerOne += finger == 1 ? 1 : 0;
    }
    const bool barre = onFingerOne >= 2;
    const bool framingBarre = barre && fingers[static_cast<std::size_t>(lowString)] == 1 &&
                              fingers[static_cast<std::size_t>(highString)] == 1 &&
                              frets[static_cast<std::size_t>(lowString)] == handFret &&
                              frets[static_cast<std::size_t>(highString)] == handFret;

    int cost = 0;
    cost += (highFret > kOpenPositionHighestFret ? kOpenStringUpTheNeck : kFreeString) * open;
    if (barre)
        cost += kBarre + kFreeString * onFingerOne + (framingBarre ? kFramingBarre : 0);
    cost += kFinger * std::popcount(usedFingers);
    if (sounding == kStrings && (open == kStrings || (barre && onFingerOne == kStrings)))
        cost += kOneFretChord;
    cost += kPerFretFromTheNut * handFret;
    if (handFret > 0 && highFret - handFret == 3)
        cost += kFourFretStretch;
    if (handFret > 0 && highFret - handFret >= 4)
        cost += kFiveFretStretch;

    if (formula.kind == VoicingKind::Power) {
        cost += kPowerChordMutedBassString * lowString;
        cost += kPowerChordStringOff * std::abs(sounding - kPowerChordStrings);
        cost += kMutedInnerString * innerMuted;
        return cost;
    }

    // Drop voicings are the moveable ones; with an open string the open
    // shape's worth counts instead.
    const FourStringKind four = std::popcount(static_cast<unsigned>(formula.allowed)) >= 4 && open == 0
                                    ? fourStringKind(frets, tuning)
                                    : FourStringKind::None;
    if (formula.kind != VoicingKind::Triad) {
        cost += kMutedBassString * lowString + kMutedTrebleString * (kStrings - 1 - highString);
        cost += kThinChordString * std::max(0, kFullChordStrings - sounding);
        cost += (four == FourStringKind::Drop3 ? kDrop3Gap : kMutedInnerString) * innerMuted;
        if (four != FourStringKind::None)
            cost += kCompactFourBonus;
        cost += kToneLeftOut * std::popcount(static_cast<unsigned>(formula.allowed) & ~tones);
        cost += kDoubledColourTone * doubledColour;
        if (bassTone != 0)
            cost += bassTone == kFifth ? kFifthInTheBass : kOtherToneInTheBass;
    }
    return cost;
}

} // namespace voicing
