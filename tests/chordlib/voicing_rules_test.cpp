// Guards that every fingering GetChord hands out is musically right and
// playable: the tones of the chord and nothing else, one hand's reach, real
// barres and finger order, enough distinct positions along the neck. The
// rules read the records exactly as GetChord writes them for each root, so a
// shape that only goes wrong at its open-string placement is caught too.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "zv_chord.h"

namespace {

// This guard keeps its own degrees, formulas and note names on purpose,
// written apart from music/ and voicing/: a fault in the shared tables
// would otherwise pass the test that is to catch it.

// Degrees as semitones above the root.
constexpr int R = 0, b9 = 1, n9 = 2, s9 = 3, m3 = 3, M3 = 4, n11 = 5, b5 = 6, P5 = 7, s5 = 8, n6 = 9, n13 = 9,
              d7 = 9, b7 = 10, M7 = 11;

using ToneSet = std::uint16_t; // bit t set: the tone t semitones above the root

// Each tone gets its own bit, so repeats merge and order does not matter: {R, M3, P5} gives 1 + 16
// + 128 = 145. Degrees that share a pitch, such as s9 and m3, become the same bit.
ToneSet toneSet(std::initializer_list<int> tones) {
    ToneSet set = 0;
    for (int t : tones)
        set = static_cast<ToneSet>(set | (1u << t));
    return set;
}

bool has(ToneSet set, int tone) {
    return (set >> tone) & 1u;
}

// Writes a set as semitone numbers, for messages and for comparing two sets as text: the set 145
// reads "{0 4 7}" and an empty one "{}".
std::string toneList(ToneSet set) {
    std::string out;
    for (int t = 0; t < 12; ++t) {
        if (has(set, t))
            out += (out.empty() ? "" : " ") + std::to_string(t);
    }
    return "{" + out + "}";
}

// Decides how voicingShape judges the layout: Chord leaves it free, Triad asks for three adjacent
// strings with a given tone lowest, and Power asks for the root lowest.
enum class Kind { Chord, Triad, Power };

// What a chord type may sound, what it must sound and how its layout is judged. The required tones
// have to be among the allowed ones, otherwise no fingering could pass both onlyChordTones and
// namingTones.
struct Formula {
    // Has to equal the catalogue's display name letter for letter, since formulaOf compares
    // exactly.
    const char *name;
    ToneSet allowed;  // chord tones: nothing else may sound
    ToneSet required; // the tones that name the chord: each must sound
    Kind kind;
    int bass; // triads: the tone on the lowest string
    // Positions every root has: four, except where the table was given with
    // fewer (the 13#9 has a single shape).
    int minPositions;
};

// The bass R has no effect here, because voicingShape returns for Kind::Chord before it reads the
// field.
Formula chord(const char *name, std::initializer_list<int> allowed, std::initializer_list<int> required) {
    return {name, toneSet(allowed), toneSet(required), Kind::Chord, R, 4};
}

// A triad has no tone to leave out, so one list serves as both allowed and required. The bass has
// to be one of these tones, or voicingShape could not be satisfied.
Formula triad(const char *name, std::initializer_list<int> tones, int bass) {
    return {name, toneSet(tones), toneSet(tones), Kind::Triad, bass, 4};
}

// Works on a copy and returns it, so it can wrap a chord() call inside the table and lower the
// minimum from 4 to 1.
Formula singleShape(Formula f) {
    f.minPositions = 1;
    return f;
}

// Every catalogue type. The plain fifth may be left out of seventh and
// extended chords, the 9th and 11th of 13th chords; what names the chord
// (third, seventh, added or extended tone, altered fifth or ninth) must sound.
const std::vector<Formula> &formulas() {
    // Built on the first call and shared by later ones. formulaOf hands out pointers into it,
    // which hold because the vector does not change afterwards. As an example of the two lists,
    // "9th (9)" allows the fifth but does not require it.
    static const std::vector<Formula> table = {
        chord("Minor (m)", {R, m3, P5}, {R, m3, P5}),
        chord("Major", {R, M3, P5}, {R, M3, P5}),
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
        singleShape(chord("13th #9th (13#9)", {R, s9, M3, n11, P5, n13, b7}, {R, s9, M3, n13, b7})),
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
        {"No 3rd (5)", toneSet({R, P5}), toneSet({R, P5}), Kind::Power, R, 4},
    };
    return table;
}

// Returns null for a name without a formula, which the table tests assert against before they use
// the result.
const Formula *formulaOf(const std::string &name) {
    for (const Formula &f : formulas()) {
        if (name == f.name)
            return &f;
    }
    return nullptr;
}

std::string typeName(int index) {
    char name[50] = {};
    GetTypeName(index, name);
    return name;
}

// Indexed by root 0..11 and used in failure messages.
const char *const kNoteNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

// ---- reading one fingering -------------------------------------------------

bool isPlayed(std::uint8_t fret) {
    // Muted markers lie far above fret 24, so one bound separates them from played strings. Fret
    // 0, the open string, counts as played.
    return fret <= 24;
}

// An open string sounds but needs no finger, so the reach, finger and barre rules ask this
// question instead of isPlayed.
bool isPressed(std::uint8_t fret) {
    return fret >= 1 && fret <= 24;
}

// Tone of each string relative to the root, -1 for a string not played.
std::array<int, 6> tonesOf(const ChordPosition &p, int root) {
    std::array<int, 6> tones;
    // Filled beforehand, so a position that GetAbsolutePitch refuses reads as six strings not
    // played.
    tones.fill(-1);
    unsigned char pitch[6] = {};
    if (GetAbsolutePitch(p, pitch) == 0)
        return tones;
    // Pitch 0 means not played and cannot be mistaken for a note, as the lowest open string is 40.
    // With root 0, pitch 52 gives 52 % 12 = 4, the major third; with root 4 it gives 48 % 12 = 0,
    // the root.
    for (int s = 0; s < 6; ++s) {
        if (pitch[s] != 0)
            tones[static_cast<std::size_t>(s)] = ((pitch[s] - root) % 12 + 12) % 12;
    }
    return tones;
}

ToneSet soundingSet(const ChordPosition &p, int root) {
    ToneSet set = 0;
    for (int t : tonesOf(p, root)) {
        // Unplayed strings carry -1, and shifting by a negative count is undefined. Octave
        // doublings fall on the same bit and disappear.
        if (t >= 0)
            set = static_cast<ToneSet>(set | (1u << t));
    }
    return set;
}

// Renders a position for messages, lowest string first: the open C shape reads "x 3 2 0 1 0 /
// fingers - 4 3 1 2 1". Muted strings appear as x whatever their marker, so fretMarkers puts the
// number in its own text.
std::string fretText(const ChordPosition &p) {
    std::ostringstream out;
    // The values go through to_string because streaming an 8-bit integer would print a character.
    for (int s = 0; s < 6; ++s)
        out << (s ? " " : "") << (isPlayed(p.frets[s]) ? std::to_string(p.frets[s]) : "x");
    out << " / fingers";
    for (int s = 0; s < 6; ++s)
        out << " " << (p.fingers[s] == ZV_NO_FINGER ? std::string("-") : std::to_string(p.fingers[s]));
    return out.str();
}

// ---- rules on one position -------------------------------------------------
// Each returns an empty text when the position keeps the rule, else what is
// wrong.

using PositionRule = std::string (*)(const ChordPosition &, const Formula &, int root);

// The accepted markers are 200 moved by -1 to 10, the range of the shape offset: 199 comes from a
// shape dropped to the open position, 210 from one moved up ten frets.
std::string fretMarkers(const ChordPosition &p, const Formula &, int) {
    for (int s = 0; s < 6; ++s) {
        const int fret = p.frets[s];
        if (!isPlayed(p.frets[s]) && (fret < 199 || fret > 210))
            return "string " + std::to_string(s) + " has fret " + std::to_string(fret) +
                   ", neither played (0..24) nor a muted marker (199..210)";
    }
    return {};
}

// Asks GetTonicPositions instead of the tone set built here, so the library's own root flags are
// exercised for each position too.
std::string soundsRoot(const ChordPosition &p, const Formula &, int root) {
    int flags[6] = {};
    if (GetTonicPositions(p, flags, root) == 0)
        return "GetTonicPositions refuses the position";
    // A successful call can still leave the six flags at 0, so the flags themselves have to be
    // searched.
    if (std::none_of(std::begin(flags), std::end(flags), [](int f) { return f != 0; }))
        return "no string sounds the root";
    return {};
}

std::string onlyChordTones(const ChordPosition &p, const Formula &f, int root) {
    // Removes the allowed tones and keeps what is left: {0 4 10} sounding against the major chord
    // {0 4 7} leaves {10}. The cast cuts off the high bits that ~ sets after promotion to int.
    const ToneSet foreign = static_cast<ToneSet>(soundingSet(p, root) & ~f.allowed);
    if (foreign != 0)
        return "sounds " + toneList(foreign) + ", outside the chord " + toneList(f.allowed);
    return {};
}

std::string namingTones(const ChordPosition &p, const Formula &f, int root) {
    // The opposite difference: required tones that no string sounds. On C, the shell 8 x 8 9 10 x
    // sounds {0 4 9 10} and passes for "13th (13)", whose fifth is not required.
    const ToneSet missing = static_cast<ToneSet>(f.required & ~soundingSet(p, root));
    if (missing != 0)
        return "lacks " + toneList(missing) + " of the required " + toneList(f.required);
    return {};
}

// Triads: three adjacent strings, one chord tone each, the inversion's tone
// lowest. Power chords: roots and fifths, the root lowest.
std::string voicingShape(const ChordPosition &p, const Formula &f, int root) {
    if (f.kind == Kind::Chord)
        return {};
    const auto tones = tonesOf(p, root);
    std::vector<int> strings;
    // Collected in ascending order, so front() is the lowest sounding string and back() the
    // highest, on which the tests below depend.
    for (int s = 0; s < 6; ++s) {
        if (tones[static_cast<std::size_t>(s)] >= 0)
            strings.push_back(s);
    }
    // Has to come before front() is used, which is undefined on an empty vector.
    if (strings.empty())
        return "sounds nothing";
    const int lowest = tones[static_cast<std::size_t>(strings.front())];
    // Nothing more to test for power chords: onlyChordTones already limits them to roots and
    // fifths.
    if (f.kind == Kind::Power)
        return lowest == R ? std::string()
                           : "lowest string sounds " + std::to_string(lowest) + ", not the root";
    // Three ascending indices that span 2 must be neighbours: strings 2, 3, 4 pass, while 0, 2, 3
    // span 3 and are refused.
    if (strings.size() != 3 || strings.back() - strings.front() != 2)
        return "a triad sounds exactly three adjacent strings";
    // A set drops duplicates, so a doubled tone leaves fewer than three entries.
    std::set<int> distinct;
    for (int s : strings)
        distinct.insert(tones[static_cast<std::size_t>(s)]);
    if (distinct.size() != 3)
        return "a triad sounds each of its tones once";
    // Frets 10 9 8 on strings 2 to 4 have C lowest, tone 0, and so fail as a first inversion,
    // which needs tone 4.
    if (lowest != f.bass)
        return "lowest string sounds " + std::to_string(lowest) + ", the inversion needs " +
               std::to_string(f.bass);
    return {};
}

std::string withinReach(const ChordPosition &p, const Formula &, int) {
    // Both start outside the range of pressed frets, so a position without a pressed string leaves
    // high at 0 and passes.
    int low = 99, high = 0;
    for (int s = 0; s < 6; ++s) {
        // Open strings are left out because they do not stretch the hand: an open string beside
        // fret 9 costs no reach.
        if (isPressed(p.frets[s])) {
            low = std::min(low, static_cast<int>(p.frets[s]));
            high = std::max(high, static_cast<int>(p.frets[s]));
        }
    }
    if (high > 15)
        return "fret " + std::to_string(high) + " is above the 15th";
    // A difference of 4 covers five frets: 5 to 9 passes, 3 to 8 has a difference of 5 and fails.
    if (high > 0 && high - low > 4)
        return "frets " + std::to_string(low) + " to " + std::to_string(high) + " span more than 5 frets";
    return {};
}

// Fingers 1..4 on pressed strings, none on muted ones. With one fret per
// finger (see barres) that also keeps a chord to four fingers.
std::string fingersUsed(const ChordPosition &p, const Formula &, int) {
    // Open strings meet neither condition, so whatever finger they carry is accepted. That is
    // needed because a shape dropped to the open position keeps its finger numbers on strings that
    // became open.
    for (int s = 0; s < 6; ++s) {
        const int finger = p.fingers[s];
        if (!isPlayed(p.frets[s]) && finger != ZV_NO_FINGER)
            return "muted string " + std::to_string(s) + " has finger " + std::to_string(finger);
        if (isPressed(p.frets[s]) && (finger < 1 || finger > 4))
            return "pressed string " + std::to_string(s) + " has finger " + std::to_string(finger);
    }
    return {};
}

// A finger on several strings is a barre: one fret, and every string between
// its ends pressed at that fret or higher (no open, muted or lower string).
// The barre the diagram draws (GetBarre) must be such a barre as well.
std::string barres(const ChordPosition &p, const Formula &, int) {
    // Judges each finger by itself, with first and last as the lowest and highest string it
    // presses.
    for (int finger = 1; finger <= 4; ++finger) {
        int first = -1, last = -1;
        for (int s = 0; s < 6; ++s) {
            // An open string that still carries the finger number is not counted, so open E with
            // finger 1 on three open strings has no barre here.
            if (isPressed(p.frets[s]) && p.fingers[s] == finger) {
                // Comparing with the first string is enough: if the others equal it, they also
                // equal one another.
                if (first >= 0 && p.frets[s] != p.frets[first])
                    return "finger " + std::to_string(finger) + " presses frets " +
                           std::to_string(p.frets[first]) + " and " + std::to_string(p.frets[s]);
                if (first < 0)
                    first = s;
                last = s;
            }
        }
        // An unused finger leaves both ends at -1 and a finger on one string leaves them equal;
        // the loop runs for neither.
        for (int s = first + 1; s < last; ++s) {
            // Higher frets in between are fine, since other fingers press them in front of the
            // barre: in 8 10 10 9 8 8, finger 1 lies at fret 8 from string 0 to 5 across frets 10,
            // 10 and 9.
            if (!isPressed(p.frets[s]) || p.frets[s] < p.frets[first])
                return "barre of finger " + std::to_string(finger) + " crosses string " + std::to_string(s) +
                       (isPressed(p.frets[s])  ? " at a lower fret"
                        : isPlayed(p.frets[s]) ? " open"
                                               : " muted");
        }
    }
    int first = -1, last = -1;
    // GetBarre does not compare the frets of its two ends, so its answer is put to the same test
    // as the fingers above.
    if (GetBarre(p, &first, &last) != 0) {
        if (p.frets[first] != p.frets[last])
            return "the diagram's barre ends on frets " + std::to_string(p.frets[first]) + " and " +
                   std::to_string(p.frets[last]);
        // This loop includes both ends, because an end reported by GetBarre has not yet been shown
        // to be pressed.
        for (int s = first; s <= last; ++s) {
            if (!isPressed(p.frets[s]) || p.frets[s] < p.frets[first])
                return "the diagram's barre crosses string " + std::to_string(s);
        }
    }
    return {};
}

// Higher frets must not take lower fingers. Each pair of strings is visited in both orders, so one
// direction of comparison is enough, and strings on equal frets may use their fingers in any
// order. In 8 10 10 9 8 8 with fingers 1 2 4 3 1 1, fret 10 takes finger 2 while fret 9 has finger
// 3, so the position is refused.
std::string fingerOrder(const ChordPosition &p, const Formula &, int) {
    for (int a = 0; a < 6; ++a) {
        for (int b = 0; b < 6; ++b) {
            if (isPressed(p.frets[a]) && isPressed(p.frets[b]) && p.frets[a] < p.frets[b] &&
                p.fingers[b] < p.fingers[a])
                return "fret " + std::to_string(p.frets[b]) + " takes finger " +
                       std::to_string(p.fingers[b]) + ", lower than finger " + std::to_string(p.fingers[a]) +
                       " on fret " + std::to_string(p.frets[a]);
        }
    }
    return {};
}

// The name appears in failure messages and is also what FaultyFingeringsAreRefusedByTheirRule
// looks up, so renaming a rule means changing its cases too.
struct NamedPositionRule {
    const char *name;
    PositionRule check;
};

// Rules for every type and its every position.
const NamedPositionRule kTableRules[] = {
    {"fret markers", fretMarkers},
    {"root", soundsRoot},
};

// The musical and playing rules.
const NamedPositionRule kMusicalRules[] = {
    {"chord tones", onlyChordTones}, {"naming tones", namingTones}, {"triad or power shape", voicingShape},
    {"reach", withinReach},          {"fingers", fingersUsed},      {"barre", barres},
    {"finger order", fingerOrder},
};

// ---- rules on the positions of one root -----------------------------------

int lowestPlayedFret(const ChordPosition &p) {
    // Larger than any played fret, and the result for a position on which no string is played.
    int low = 99;
    for (int s = 0; s < 6; ++s) {
        if (isPlayed(p.frets[s]))
            low = std::min(low, static_cast<int>(p.frets[s]));
    }
    return low;
}

// Counts by itself instead of asking GetAvailablePositions, so that noGaps can hold the two
// against each other. The bound is tested before the record is read, which stops a full block at
// its end.
int leadingValid(const ChordVoicing &block) {
    int n = 0;
    while (n < ZV_POSITIONS && block.positions[n].valid != 0)
        ++n;
    return n;
}

using BlockRule = std::string (*)(const ChordVoicing &, const Formula &);

std::string noGaps(const ChordVoicing &block, const Formula &) {
    const int n = leadingValid(block);
    for (int i = n; i < ZV_POSITIONS; ++i) {
        // Valid flags 1 1 0 1 give n = 2, and index 3 is then reported as position 4 after the
        // empty position 3.
        if (block.positions[i].valid != 0)
            return "position " + std::to_string(i + 1) + " is valid after the empty position " +
                   std::to_string(n + 1);
    }
    // Also holds the library's own count to the one made here, so both have to stop at the first
    // invalid record.
    if (GetAvailablePositions(&block) != n)
        return "GetAvailablePositions gives " + std::to_string(GetAvailablePositions(&block)) + ", not " +
               std::to_string(n);
    return {};
}

std::string moveableFirst(const ChordVoicing &block, const Formula &) {
    bool fixedSeen = false;
    for (int i = 0; i < leadingValid(block); ++i) {
        // Once set, the flag stays set, so a single moveable position behind a fixed one is enough
        // to fail. Blocks with one kind alone pass.
        if (block.positions[i].moveable == 0)
            fixedSeen = true;
        else if (fixedSeen)
            return "moveable position " + std::to_string(i + 1) + " comes after a fixed one";
    }
    return {};
}

// The minimum comes from the formula: 4 for most types, 1 where singleShape was applied. Positions
// behind a gap do not count.
std::string enoughPositions(const ChordVoicing &block, const Formula &f) {
    const int n = leadingValid(block);
    return n >= f.minPositions ? std::string()
                               : "only " + std::to_string(n) + " positions, at least " +
                                     std::to_string(f.minPositions) + " wanted";
}

std::string distinctPositions(const ChordVoicing &block, const Formula &) {
    const int n = leadingValid(block);
    for (int a = 0; a < n; ++a) {
        // Starting after a compares each pair once and keeps a position from being matched with
        // itself.
        for (int b = a + 1; b < n; ++b) {
            bool same = true;
            for (int s = 0; s < 6; ++s) {
                const std::uint8_t fa = block.positions[a].frets[s], fb = block.positions[b].frets[s];
                // Two muted strings count as equal whatever their markers, so 199 matches 205. If
                // either string is played the values have to agree, and a fret up to 24 cannot
                // equal a marker. Fingers are not compared.
                same = same && (isPlayed(fa) || isPlayed(fb) ? fa == fb : true);
            }
            if (same)
                return "positions " + std::to_string(a + 1) + " and " + std::to_string(b + 1) +
                       " are the same fingering";
        }
    }
    return {};
}

// Spread along the neck: the lowest played frets of a root's positions (an
// open string counts as 0) must lie at least 4 frets apart between the
// lowest-placed and the highest-placed position. A single shape has nothing
// to spread.
std::string spreadAlongNeck(const ChordVoicing &block, const Formula &) {
    const int n = leadingValid(block);
    // Reported here because low and high would keep their start values of 99 and -1 without a
    // position.
    if (n == 0)
        return "no positions";
    if (n == 1)
        return {};
    int low = 99, high = -1;
    for (int i = 0; i < n; ++i) {
        low = std::min(low, lowestPlayedFret(block.positions[i]));
        high = std::max(high, lowestPlayedFret(block.positions[i]));
    }
    // The C major positions start at frets 8, 3, 10, 5 and 0, so high - low is 10 and passes;
    // starts at 8, 8, 8 and 10 give 2 and fail.
    if (high - low < 4)
        return "positions start between frets " + std::to_string(low) + " and " + std::to_string(high) +
               ", less than 4 frets apart";
    return {};
}

// The same pairing for rules that need to see the positions of a root together.
struct NamedBlockRule {
    const char *name;
    BlockRule check;
};

// The layout of the block, which code that stops at the first invalid record depends on.
const NamedBlockRule kTableBlockRules[] = {
    {"gaps", noGaps},
    {"moveable first", moveableFirst},
};

// What a player gets from the block: enough choices, no repeats and places along the neck.
const NamedBlockRule kMusicalBlockRules[] = {
    {"positions", enoughPositions},
    {"duplicates", distinctPositions},
    {"spread", spreadAlongNeck},
};

// ---- all rules on one GetChord result --------------------------------------

struct Fault {
    std::string rule;
    int position; // 1..8, 0 for the root's positions as a whole
    std::string detail;
};

// Runs the block rules first, then the position rules, and gathers the faults instead of stopping
// at the first, so one run shows all that is wrong with a root.
std::vector<Fault> faultsOf(const Formula &f, int root, const ChordVoicing &block) {
    std::vector<Fault> faults;
    for (const NamedBlockRule &r : kTableBlockRules) {
        // The text is computed once, inside the condition, and then serves both as verdict and as
        // message.
        if (std::string d = r.check(block, f); !d.empty())
            faults.push_back({r.name, 0, d});
    }
    for (const NamedBlockRule &r : kMusicalBlockRules) {
        if (std::string d = r.check(block, f); !d.empty())
            faults.push_back({r.name, 0, d});
    }
    // Judges the leading valid positions; a valid record behind a gap is left to noGaps to report.
    for (int i = 0; i < leadingValid(block); ++i) {
        const ChordPosition &p = block.positions[i];
        for (const NamedPositionRule &r : kTableRules) {
            if (std::string d = r.check(p, f, root); !d.empty())
                faults.push_back({r.name, i + 1, d + " (" + fretText(p) + ")"});
        }
        for (const NamedPositionRule &r : kMusicalRules) {
            if (std::string d = r.check(p, f, root); !d.empty())
                faults.push_back({r.name, i + 1, d + " (" + fretText(p) + ")"});
        }
    }
    return faults;
}

// ---- the table, type by type -----------------------------------------------

std::string testNameOf(int index) {
    // GoogleTest wants parameter names that are unique and made of letters, digits and
    // underscores. The two-digit index makes them unique and keeps them in catalogue order; "Minor
    // (m)" at index 0 becomes "00_Minor_m".
    std::string out = (index < 10 ? "0" : "") + std::to_string(index) + "_";
    for (char c : typeName(index)) {
        // The cast matters because isalnum is undefined for a negative char.
        if (std::isalnum(static_cast<unsigned char>(c)))
            out += c;
        else if (out.back() != '_')
            out += '_';
    }
    // Cannot empty the text, since the digits of the index remain at its front.
    while (out.back() == '_')
        out.pop_back();
    return out;
}

// The parameter is a catalogue index, so each chord type runs and fails as a test of its own.
class VoicingTable : public testing::TestWithParam<int> {};

TEST_P(VoicingTable, EveryRootKeepsTheRules) {
    const std::string name = typeName(GetParam());
    const Formula *f = formulaOf(name);
    // An assertion instead of an expectation, because f is dereferenced below.
    ASSERT_NE(f, nullptr) << "no formula for \"" << name << "\"";
    for (int root = 0; root < 12; ++root) {
        ChordVoicing block;
        // Before the call the records look valid and hold nonsense, so anything GetChord left
        // unwritten would show up as faults.
        std::memset(&block, 0xAB, sizeof block);
        GetChord(root, name.c_str(), &block);
        for (const Fault &fault : faultsOf(*f, root, block)) {
            // ADD_FAILURE does not end the test, so the remaining faults and roots are still
            // reported.
            ADD_FAILURE() << "\"" << name << "\" root " << kNoteNames[root] << " (" << root << ")"
                          << (fault.position ? ", position " + std::to_string(fault.position) : std::string())
                          << ": rule \"" << fault.rule << "\": " << fault.detail;
        }
    }
}

// The end of Range is exclusive, giving indices 0 to 45. A longer catalogue needs a new bound
// here, or its added types would go unchecked.
INSTANTIATE_TEST_SUITE_P(AllTypes, VoicingTable, testing::Range(0, 46),
                         [](const testing::TestParamInfo<int> &info) { return testNameOf(info.param); });

// Ties the local formulas to the library: the degrees spelled by GetAlchemy, turned into
// semitones, have to be exactly the allowed tones.
TEST(VoicingFormulas, EveryCatalogueTypeHasOneMatchingItsAlchemy) {
    ASSERT_EQ(GetKnownChordTypes(), 46);
    // With equal counts and a formula found for each of the distinct names, no formula can be left
    // over or listed twice.
    ASSERT_EQ(formulas().size(), 46u);
    // Semitones of the degrees 1..13 before accidentals.
    const int natural[14] = {0, 0, 2, 4, 5, 7, 9, 11, 12, 14, 16, 17, 19, 21};
    for (int i = 0; i < 46; ++i) {
        const std::string name = typeName(i);
        SCOPED_TRACE(name);
        const Formula *f = formulaOf(name);
        ASSERT_NE(f, nullptr);
        char alchemy[40] = {};
        GetAlchemy(name.c_str(), alchemy);
        ToneSet spelled = 0;
        std::istringstream in(alchemy);
        std::string degree;
        // The commas are set unevenly, as in "1 , 3b, 5", so one may arrive as a word of its own
        // or stuck to the degree before it. Both forms are handled before the number is read.
        while (in >> degree) {
            if (degree == ",")
                continue;
            if (degree.back() == ',')
                degree.pop_back();
            std::size_t digits = 0;
            // stoi reports how many characters the number took, and the rest are accidentals: "7b"
            // takes 1 and leaves "b", "13" takes 2 and leaves nothing.
            const int number = std::stoi(degree, &digits);
            // Has to hold before number is used as an index, since 13 is the last entry of
            // natural.
            ASSERT_TRUE(number >= 1 && number <= 13) << alchemy;
            int tone = natural[number];
            // "9#" gives 14 + 1 = 15. A character other than # or b adds 100, which the limit of
            // 50 below then catches.
            for (char accidental : degree.substr(digits))
                tone += accidental == '#' ? 1 : accidental == 'b' ? -1 : 100;
            ASSERT_LT(tone, 50) << alchemy;
            // Brings the extended degrees into one octave: 15 becomes 3, and the 13th at 21
            // becomes 9, the same tone as the 6th.
            spelled = static_cast<ToneSet>(spelled | (1u << (tone % 12)));
        }
        // Compared as text, so a failure shows the tones instead of two bit patterns.
        EXPECT_EQ(toneList(f->allowed), toneList(spelled)) << alchemy;
        EXPECT_EQ(f->required & ~f->allowed, 0) << "required tones outside the chord";
        EXPECT_TRUE(has(f->required, R));
    }
}

// ---- the rules themselves refuse what they should --------------------------

constexpr int N = ZV_NO_FINGER;
// One fixed marker is enough for hand-written cases, although GetChord may shift its markers
// within 199..210.
constexpr int X = ZV_MUTED;

// Sets valid to 1 throughout, because GetAbsolutePitch and GetTonicPositions refuse a record
// without it and the tone rules would then see nothing.
ChordPosition fingering(std::array<int, 6> frets, std::array<int, 6> fingers, int moveable = 1) {
    ChordPosition p;
    for (std::size_t s = 0; s < 6; ++s) {
        p.frets[s] = static_cast<std::uint8_t>(frets[s]);
        p.fingers[s] = static_cast<std::uint8_t>(fingers[s]);
    }
    p.valid = 1;
    p.moveable = moveable;
    return p;
}

// Returns the names of all broken rules, not just the first, because one faulty fingering can
// break several. type has to be a name that formulaOf knows, since the formula is read for each
// rule.
std::vector<std::string> brokenRules(const ChordPosition &p, const char *type, int root) {
    const Formula *f = formulaOf(type);
    EXPECT_NE(f, nullptr) << type;
    std::vector<std::string> broken;
    for (const NamedPositionRule &r : kTableRules) {
        if (!r.check(p, *f, root).empty())
            broken.push_back(r.name);
    }
    for (const NamedPositionRule &r : kMusicalRules) {
        if (!r.check(p, *f, root).empty())
            broken.push_back(r.name);
    }
    return broken;
}

TEST(VoicingRules, GoodFingeringsPass) {
    struct Case {
        const char *what;
        ChordPosition p;
        const char *type;
        int root;
    };
    // These are cases that a rule made too strict would refuse: higher frets under a barre, finger
    // 1 left on an open string, a ring-finger barre, a left-out fifth and an inverted triad.
    const Case cases[] = {
        {"barre C", fingering({8, 10, 10, 9, 8, 8}, {1, 3, 4, 2, 1, 1}), "Major", 0},
        {"open C from a shape", fingering({199, 3, 2, 0, 1, 0}, {N, 4, 3, 1, 2, 1}), "Major", 0},
        {"C9, ring barre", fingering({X, 3, 2, 3, 3, 3}, {N, 2, 1, 3, 3, 3}), "9th (9)", 0},
        {"C13 shell without the fifth", fingering({8, X, 8, 9, 10, X}, {1, N, 2, 3, 4, N}), "13th (13)", 0},
        {"C first inversion on D G B", fingering({X, X, 2, 0, 1, X}, {N, N, 3, 1, 2, N}),
         "Triad:Major,1st revolution", 0},
        {"F5", fingering({1, 3, 3, X, X, X}, {1, 3, 4, N, N, N}), "No 3rd (5)", 5},
    };
    for (const Case &c : cases)
        EXPECT_TRUE(brokenRules(c.p, c.type, c.root).empty()) << c.what;
}

TEST(VoicingRules, FaultyFingeringsAreRefusedByTheirRule) {
    struct Case {
        const char *what;
        ChordPosition p;
        const char *type;
        int root;
        // The name of the rule that must refuse the fingering, spelled as in the rule tables.
        const char *rule;
    };
    // The fingering 1 2 3 4 x 2 appears twice: with a finger 5 the finger rule refuses it, and
    // with finger 2 on strings 1 and 5 its barre crosses the muted string 4. The triad at frets 22
    // 21 20 has the right tones and fingers, so its height alone is at fault.
    const Case cases[] = {
        {"C7 offered as C major", fingering({X, 3, 2, 3, 1, 0}, {N, 3, 2, 4, 1, N}), "Major", 0,
         "chord tones"},
        {"C without its third", fingering({X, 3, 5, 5, X, X}, {N, 1, 3, 4, N, N}), "Major", 0,
         "naming tones"},
        {"C7 shell without the seventh", fingering({8, X, 10, 9, X, X}, {1, N, 3, 2, N, N}), "7th (7)", 0,
         "naming tones"},
        {"no root at all", fingering({X, X, 2, 0, 0, X}, {N, N, 2, N, N, N}), "Major", 0, "root"},
        {"6-fret stretch", fingering({3, X, X, 4, 5, 8}, {1, N, N, 2, 3, 4}), "Major", 7, "reach"},
        {"above the 15th fret", fingering({X, X, 22, 21, 20, X}, {N, N, 3, 2, 1, N}), "Major", 0, "reach"},
        {"open string inside a barre", fingering({1, 3, 3, 0, 1, 1}, {1, 3, 4, 1, 1, 1}), "Minor (m)", 5,
         "barre"},
        {"barre over a lower fret", fingering({X, 3, 2, 3, 1, 3}, {N, 2, 1, 2, 1, 4}), "7th (7)", 0, "barre"},
        {"barre over a muted string", fingering({8, X, 8, 9, 9, 8}, {1, N, 1, 2, 3, 1}), "Augmented (5+)", 0,
         "barre"},
        {"one finger on two frets", fingering({8, 10, 10, 9, 8, 8}, {1, 3, 3, 2, 1, 3}), "Major", 0, "barre"},
        // Fret 2 on the A and high E strings cannot be one barre here.
        {"five-finger chord", fingering({1, 2, 3, 4, X, 2}, {1, 2, 4, 5, N, 3}), "Major", 5, "fingers"},
        {"five-finger chord written with four", fingering({1, 2, 3, 4, X, 2}, {1, 2, 3, 4, N, 2}), "Major", 5,
         "barre"},
        {"finger on a muted string", fingering({X, 3, 2, 0, 1, 0}, {1, 3, 2, N, 1, N}), "Major", 0,
         "fingers"},
        {"pressed string without a finger", fingering({X, 3, 2, 0, 1, 0}, {N, 3, 2, N, N, N}), "Major", 0,
         "fingers"},
        {"higher fret, lower finger", fingering({8, 10, 10, 9, 8, 8}, {1, 2, 4, 3, 1, 1}), "Major", 0,
         "finger order"},
        {"root-position triad offered as 1st inversion", fingering({X, X, 10, 9, 8, X}, {N, N, 3, 2, 1, N}),
         "Triad:Major,1st revolution", 0, "triad or power shape"},
        {"triad on four strings", fingering({X, 3, 2, 0, 1, X}, {N, 3, 2, N, 1, N}), "Triad:Major", 0,
         "triad or power shape"},
        {"triad on strings apart", fingering({8, X, 5, 5, X, X}, {3, N, 1, 1, N, N}), "Triad:Major", 0,
         "triad or power shape"},
        {"power chord with the fifth lowest", fingering({3, 3, 5, X, X, X}, {1, 1, 3, N, N, N}), "No 3rd (5)",
         0, "triad or power shape"},
        {"muted marker out of range", fingering({198, 3, 2, 0, 1, 0}, {N, 3, 2, N, 1, N}), "Major", 0,
         "fret markers"},
    };
    for (const Case &c : cases) {
        const std::vector<std::string> broken = brokenRules(c.p, c.type, c.root);
        // Asks that the named rule is among the broken ones, not that it stands alone: x x 2 0 0 x
        // has no C, but its B also breaks the chord tone rule.
        EXPECT_NE(std::find(broken.begin(), broken.end(), c.rule), broken.end())
            << c.what << ": rule \"" << c.rule << "\" did not refuse " << fretText(c.p);
    }
}

TEST(VoicingRules, FaultyPositionSetsAreRefusedByTheirRule) {
    ChordVoicing good;
    std::memset(&good, 0, sizeof good);
    GetChord(0, "Major", &good);
    const Formula &major = *formulaOf("Major");
    // The set has to pass undamaged first, otherwise the refusals below would prove nothing. Each
    // later case then damages its own copy in one way.
    for (const NamedBlockRule &r : kTableBlockRules)
        EXPECT_EQ(r.check(good, major), "") << r.name;
    for (const NamedBlockRule &r : kMusicalBlockRules)
        EXPECT_EQ(r.check(good, major), "") << r.name;

    ChordVoicing gap = good;
    // C major has five valid positions, so this leaves two, then a gap, then two more valid ones.
    gap.positions[2].valid = 0;
    EXPECT_NE(noGaps(gap, major), "");

    ChordVoicing fixedFirst = good;
    // Position 1 now counts as fixed while position 2 behind it is still moveable.
    fixedFirst.positions[0].moveable = 0;
    EXPECT_NE(moveableFirst(fixedFirst, major), "");

    ChordVoicing few = good;
    // Leaves three positions, too few for "Major" with its minimum of 4 but enough for the type
    // whose minimum is 1.
    for (int i = 3; i < ZV_POSITIONS; ++i)
        few.positions[i].valid = 0;
    EXPECT_NE(enoughPositions(few, major), "");
    EXPECT_EQ(enoughPositions(few, *formulaOf("13th #9th (13#9)")), "");

    // Same frets, other muted markers and fingers: still the same fingering.
    ChordVoicing twice = good;
    twice.positions[4] = twice.positions[1];
    // Position 2 is muted on this string with marker 202, so both records stay muted under
    // different numbers.
    twice.positions[4].frets[0] = 205;
    twice.positions[4].fingers[1] = 2;
    EXPECT_NE(distinctPositions(twice, major), "");

    ChordVoicing huddled;
    // Zeroing leaves records 4..7 invalid, so the block holds just the four positions set below.
    std::memset(&huddled, 0, sizeof huddled);
    huddled.positions[0] = fingering({8, 10, 10, 9, 8, 8}, {1, 3, 4, 2, 1, 1});
    huddled.positions[1] = fingering({X, 10, 10, 9, 8, 8}, {N, 3, 4, 2, 1, 1});
    huddled.positions[2] = fingering({X, X, 10, 9, 8, X}, {N, N, 3, 2, 1, N});
    huddled.positions[3] = fingering({X, X, 10, 12, 13, 12}, {N, N, 1, 2, 4, 3});
    // The lowest played frets are 8, 8, 8 and 10, a spread of 2 where 4 is needed.
    EXPECT_NE(spreadAlongNeck(huddled, major), "");
    // The four still differ in which strings are muted or where they are pressed, so the spread
    // rule is what refuses them and not the duplicate rule.
    EXPECT_EQ(distinctPositions(huddled, major), "");
}

} // namespace
