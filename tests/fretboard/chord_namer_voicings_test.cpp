// The namer against voicings built here from the chords' own tones: every
// catalogue type and every chord of the wider vocabulary, on every root, in
// open and barre positions with the bass on the low E, A and D strings. The
// types and their tones are written out below from music theory, apart from
// the namer's own tables, so a wrong formula there shows up as a misreading.
#include "fretboard/chord_namer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace chordnamer;

struct ChordType {
    const char *name;       // catalogue name, or the symbol of the wider vocabulary
    std::vector<int> tones; // semitones above the root
    std::vector<int> omit;  // tones a guitarist leaves out when the hand runs short
    int bass = 0;           // the tone in the bass: the root, or an inversion's third or fifth
};

const std::vector<ChordType> &chordTypes() {
    static const std::vector<ChordType> types = {
        {"Minor (m)", {0, 3, 7}, {}},
        {"Major", {0, 4, 7}, {}},
        {"Minor 7th (m7)", {0, 3, 7, 10}, {7}},
        {"Major 7th (maj7)", {0, 4, 7, 11}, {7}},
        {"7th (7)", {0, 4, 7, 10}, {7}},
        {"Diminished (dim)", {0, 3, 6, 9}, {}},
        {"Add 9th (add9)", {0, 2, 4, 7}, {}},
        {"Minor add 9th (m add9)", {0, 2, 3, 7}, {}},
        {"Augmented (5+)", {0, 4, 8}, {}},
        {"Sustained 4th (sus4)", {0, 5, 7}, {}},
        {"7th add 6th (7/6)", {0, 4, 7, 9, 10}, {7}},
        {"Minor 9th (m9)", {0, 2, 3, 7, 10}, {7}},
        {"9th (9)", {0, 2, 4, 7, 10}, {7}},
        {"6th add 9th (6/9)", {0, 2, 4, 7, 9}, {7}},
        {"6th (6)", {0, 4, 7, 9}, {}},
        {"Minor 6th (m6)", {0, 3, 7, 9}, {}},
        {"Minor 6th add 9th (m6/9)", {0, 2, 3, 7, 9}, {7}},
        {"11th (11)", {0, 2, 4, 5, 7, 10}, {7, 2}},
        {"Minor 11th (m11)", {0, 2, 3, 5, 7, 10}, {7, 2}},
        {"Minor 7th add 11th (m7 add11)", {0, 3, 5, 7, 10}, {7}},
        {"13th (13)", {0, 2, 4, 5, 7, 9, 10}, {7, 2, 5}},
        {"Minor 7th b5th (m7b5)", {0, 3, 6, 10}, {}},
        {"7th augmented (7+)", {0, 4, 8, 10}, {}},
        {"9th augmented (9+)", {0, 2, 4, 8, 10}, {}},
        {"7th b5th (7b5)", {0, 4, 6, 10}, {}},
        {"Major 7th b5th (maj7b5)", {0, 4, 6, 11}, {}},
        {"7th add #9th (7#9)", {0, 3, 4, 7, 10}, {7}},
        {"7th aug. add #9th (7#9+)", {0, 3, 4, 8, 10}, {}},
        {"13th b9th (13b9)", {0, 1, 4, 5, 7, 9, 10}, {7, 5}},
        {"7th b9th (7b9)", {0, 1, 4, 7, 10}, {7}},
        {"7th sus. 4th (7sus4)", {0, 5, 7, 10}, {}},
        {"13th #9th (13#9)", {0, 3, 4, 5, 7, 9, 10}, {7, 5}},
        {"Triad:Major", {0, 4, 7}, {}, 0},
        {"Triad:Major,1st revolution", {0, 4, 7}, {}, 4},
        {"Triad:Major,2nd revolution", {0, 4, 7}, {}, 7},
        {"Triad:Minor", {0, 3, 7}, {}, 0},
        {"Triad:Minor,1st revolution", {0, 3, 7}, {}, 3},
        {"Triad:Minor,2nd revolution", {0, 3, 7}, {}, 7},
        {"Triad:Diminished", {0, 3, 6}, {}, 0},
        {"Triad:Diminished,1st rev.", {0, 3, 6}, {}, 3},
        {"Triad:Diminished,2nd rev.", {0, 3, 6}, {}, 6},
        {"Triad:Augmented", {0, 4, 8}, {}, 0},
        {"Triad:Augmented,1st rev.", {0, 4, 8}, {}, 4},
        {"Triad:Augmented,2nd rev.", {0, 4, 8}, {}, 8},
        {"7th aug. add b9th (7b9+)", {0, 1, 4, 8, 10}, {}},
        {"No 3rd (5)", {0, 7}, {}},
        // The wider vocabulary. The fifth stays where the hand has room and
        // leaving it out would spell another chord (7#11 without it is the
        // 7b5); the 9#11 and 7b13 shapes may go without, and then read as the
        // 9b5 and the 7#5 they are.
        {"sus2", {0, 2, 7}, {}},
        {"7sus2", {0, 2, 7, 10}, {}},
        {"6sus2", {0, 2, 7, 9}, {}},
        {"maj7sus2", {0, 2, 7, 11}, {}},
        {"9sus4", {0, 2, 5, 7, 10}, {}},
        {"13sus4", {0, 2, 5, 7, 9, 10}, {2}},
        {"add11", {0, 4, 5, 7}, {}},
        {"maj9", {0, 2, 4, 7, 11}, {7}},
        {"maj11", {0, 2, 4, 5, 7, 11}, {7, 2}},
        {"maj13", {0, 2, 4, 5, 7, 9, 11}, {7, 2, 5}},
        {"maj7#11", {0, 4, 6, 7, 11}, {}},
        {"maj7#5", {0, 4, 8, 11}, {}},
        {"m(maj7)", {0, 3, 7, 11}, {}},
        {"m(maj7)b5", {0, 3, 6, 11}, {}},
        {"m(maj9)", {0, 2, 3, 7, 11}, {7}},
        {"m13", {0, 2, 3, 5, 7, 9, 10}, {7, 2, 5}},
        {"m9b5", {0, 2, 3, 6, 10}, {}},
        {"9b5", {0, 2, 4, 6, 10}, {}},
        {"9#11", {0, 2, 4, 6, 7, 10}, {7}},
        {"7#11", {0, 4, 6, 7, 10}, {}},
        {"13#11", {0, 2, 4, 6, 7, 9, 10}, {2, 7}},
        {"7b13", {0, 4, 7, 8, 10}, {7}},
    };
    return types;
}

constexpr std::array<int, kStrings> kOpenPitches = {40, 45, 50, 55, 59, 64};

std::uint16_t bitsOf(const std::vector<int> &tones, int root) {
    std::uint16_t bits = 0;
    for (int t : tones)
        bits = static_cast<std::uint16_t>(bits | (1u << ((root + t) % 12)));
    return bits;
}

struct Built {
    Shape shape;
    bool open = false;
};

// Fingers a shape takes: one per pressed string, except that the strings at
// the lowest pressed fret share the index when it can bar them (nothing
// between them open, muted or lower).
int fingersNeeded(const Shape &s) {
    int lowest = 99, pressed = 0;
    for (int f : s)
        if (f > 0) {
            lowest = std::min(lowest, f);
            ++pressed;
        }
    if (pressed == 0)
        return 0;
    int first = -1, last = -1, atLowest = 0;
    for (int i = 0; i < kStrings; ++i)
        if (s[static_cast<std::size_t>(i)] == lowest) {
            first = first < 0 ? i : first;
            last = i;
            ++atLowest;
        }
    bool barre = true;
    for (int i = first; i <= last; ++i)
        barre = barre && s[static_cast<std::size_t>(i)] >= lowest;
    return pressed - atLowest + (barre ? 1 : atLowest);
}

// The fullest playable voicing with the bass tone on bassString at bassFret,
// the other pressed frets between low and high, all within a five-fret
// reach (open strings too when the bass lies low): every tone the chord
// cannot do without, no other note, nothing below the bass, one muted
// string at most between sounding ones.
std::optional<Shape> voicing(const ChordType &type, int root, int bassString, int bassFret, int low, int high,
                             bool openStrings) {
    const std::uint16_t tones = bitsOf(type.tones, root);
    std::vector<int> kept;
    for (int t : type.tones)
        if (std::find(type.omit.begin(), type.omit.end(), t) == type.omit.end())
            kept.push_back(t);
    const std::uint16_t needed = bitsOf(kept, root);
    const int bassPitch = kOpenPitches[static_cast<std::size_t>(bassString)] + bassFret;

    std::optional<Shape> best;
    std::tuple<int, int, int> bestScore{-1, -1, -1};
    Shape s;
    s.fill(kMuted);
    s[static_cast<std::size_t>(bassString)] = bassFret;
    const auto search = [&](auto &&self, int string) -> void {
        if (string == kStrings) {
            std::uint16_t sounding = 0;
            int strings = 0, lowest = 99, highest = 0, gaps = 0;
            for (int i = bassString; i < kStrings; ++i) {
                const int f = s[static_cast<std::size_t>(i)];
                if (f == kMuted) {
                    gaps += i < kStrings - 1 && s[static_cast<std::size_t>(i + 1)] != kMuted;
                    continue;
                }
                ++strings;
                sounding = static_cast<std::uint16_t>(
                    sounding | (1u << ((kOpenPitches[static_cast<std::size_t>(i)] + f) % 12)));
                if (f > 0) {
                    lowest = std::min(lowest, f);
                    highest = std::max(highest, f);
                }
            }
            if ((sounding & needed) != needed || gaps > 1 || strings < std::max(3, std::popcount(needed)) ||
                (highest > 0 && highest - lowest > 4) || fingersNeeded(s) > 4)
                return;
            const std::tuple<int, int, int> score{std::popcount(sounding), strings, -gaps};
            if (score > bestScore) {
                bestScore = score;
                best = s;
            }
            return;
        }
        s[static_cast<std::size_t>(string)] = kMuted;
        self(self, string + 1);
        for (int f = openStrings ? 0 : low; f <= high; ++f) {
            if (f > 0 && f < low)
                continue;
            const int pitch = kOpenPitches[static_cast<std::size_t>(string)] + f;
            if (pitch <= bassPitch || (tones & (1u << (pitch % 12))) == 0)
                continue;
            s[static_cast<std::size_t>(string)] = f;
            self(self, string + 1);
        }
        s[static_cast<std::size_t>(string)] = kMuted;
    };
    search(search, bassString + 1);
    return best;
}

// Open and barre voicings with the bass on each of the three low strings:
// at its lowest fret and twelve frets up (to the 15th), the hand above the
// bass, around it and reaching back behind it; each different shape once.
std::vector<Built> voicingsOf(const ChordType &type, int root) {
    std::vector<Built> out;
    const int bassNote = (root + type.bass) % 12;
    for (int string = 0; string < 3; ++string) {
        const int fret = ((bassNote - kOpenPitches[static_cast<std::size_t>(string)]) % 12 + 12) % 12;
        for (int f : {fret, fret + 12}) {
            if (f > 15)
                continue;
            // Near the nut the open strings join in; everywhere the hand may
            // also bar above the bass, around it or behind it.
            for (int shift : {-5, -4, -2, 0}) {
                const bool open = shift == -5;
                if (open && f > 4)
                    continue;
                const int from = open ? 1 : std::max(1, f + shift), to = open ? 5 : std::min(17, from + 4);
                if (f != 0 && (from > f || to < f))
                    continue;
                const std::optional<Shape> s = voicing(type, root, string, f, from, to, open);
                if (!s || std::any_of(out.begin(), out.end(), [&](const Built &b) { return b.shape == *s; }))
                    continue;
                out.push_back({*s, std::find(s->begin(), s->end(), 0) != s->end()});
            }
        }
    }
    return out;
}

// A reading is right when it is the chord that was built (a "Triad:" type
// reads as the chord it spells), or when it names exactly the shape's notes
// with nothing missing that names it and is either on the same root under
// another name of those notes (a 13th without its 9th and 11th is the 7/6)
// or spells the whole built chord from another root (C6 = Am7 over C,
// Cmaj7sus2 = G over C, C6 without its fifth = Am over C), or, where the
// built voicing leaves tones out, is a whole chord of exactly the notes with
// its root, third, fifth or seventh in the bass (C6/9 without its fifth =
// D7sus2 over C; the 11th of a 13th chord may be left out), which comes before a reading short of its tones.
bool rightReading(const ChordNamer &namer, const Reading &r, const ChordType &type, int root,
                  std::uint16_t played) {
    const Formula &f = namer.formulas()[static_cast<std::size_t>(r.formula)];
    const std::uint16_t built = bitsOf(type.tones, root);
    std::uint16_t read = 0;
    for (const Degree &d : f.degrees)
        read = static_cast<std::uint16_t>(read | (1u << ((r.root + d.semitones) % 12)));
    if (r.root == root && read == built)
        return true;
    const bool clean = r.kind == ReadingKind::Exact || r.kind == ReadingKind::NoFifth ||
                       r.kind == ReadingKind::Omitted || r.kind == ReadingKind::OverBass;
    if (!clean)
        return false;
    if (r.kind == ReadingKind::OverBass)
        read = static_cast<std::uint16_t>(read | (1u << r.bass));
    const bool onChordTone =
        r.root == r.bass || (f.inversionBass & (1u << ((r.bass - r.root + 12) % 12))) != 0;
    std::uint16_t unmissed = 0;
    for (int t = 0; t < 12; ++t)
        if (f.unmissed & (1u << t))
            unmissed = static_cast<std::uint16_t>(unmissed | (1u << ((r.root + t) % 12)));
    if (r.kind != ReadingKind::OverBass && (read & ~unmissed) == played && (r.missing & ~unmissed) == 0 &&
        onChordTone)
        return true;
    return r.root == root || (played == built && (read & played) == built);
}

TEST(ChordNamerVoicings, FirstReadingsOfVoicingsBuiltFromTheory) {
    const ChordNamer namer;
    int shapes = 0, right = 0, exact = 0, open = 0;
    std::map<std::string, int> wrongByType;
    std::vector<std::string> wrongExamples;
    for (const ChordType &type : chordTypes()) {
        for (int root = 0; root < 12; ++root) {
            const std::vector<Built> built = voicingsOf(type, root);
            EXPECT_GE(built.size(), 3u)
                << type.name << " on " << sharpNoteNames()[static_cast<std::size_t>(root)]
                << ": the builder found too few voicings";
            for (const Built &b : built) {
                ++shapes;
                open += b.open;
                const std::vector<Reading> readings = namer.name(b.shape);
                ASSERT_FALSE(readings.empty()) << shapeText(b.shape);
                const Reading &first = readings.front();
                const Formula &f = namer.formulas()[static_cast<std::size_t>(first.formula)];
                // Whatever it is read as, the first reading has its own third and seventh.
                std::uint16_t thirdAndSeventh = f.third;
                for (const Degree &d : f.degrees)
                    if (d.text.front() == '7')
                        thirdAndSeventh =
                            static_cast<std::uint16_t>(thirdAndSeventh | (1u << (d.semitones % 12)));
                std::uint16_t rotated = 0;
                for (int t = 0; t < 12; ++t)
                    if (thirdAndSeventh & (1u << t))
                        rotated = static_cast<std::uint16_t>(rotated | (1u << ((first.root + t) % 12)));
                EXPECT_EQ(first.missing & rotated, 0)
                    << shapeText(b.shape) << " built as " << type.name << " read as "
                    << namer.readingLine(first, sharpNoteNames());

                std::uint16_t read = 0;
                for (const Degree &d : f.degrees)
                    read = static_cast<std::uint16_t>(read | (1u << ((first.root + d.semitones) % 12)));
                exact += first.root == root && read == bitsOf(type.tones, root);
                std::uint16_t played = 0;
                for (int p : shapePitches(b.shape))
                    if (p != 0)
                        played = static_cast<std::uint16_t>(played | (1u << (p % 12)));
                if (rightReading(namer, first, type, root, played)) {
                    ++right;
                } else {
                    ++wrongByType[type.name];
                    if (wrongExamples.size() < 40)
                        wrongExamples.push_back(shapeText(b.shape) + " built as " +
                                                sharpNoteNames()[static_cast<std::size_t>(root)] + " " +
                                                type.name + ", read as " +
                                                namer.readingLine(first, sharpNoteNames()));
                }
            }
        }
    }
    const double share = 100.0 * right / shapes;
    std::printf("[ figures  ] %d shapes (%d open), first reading right for %d (%.1f %%), the built chord "
                "itself for %d (%.1f %%)\n",
                shapes, open, right, share, exact, 100.0 * exact / shapes);
    for (const auto &[name, count] : wrongByType)
        std::printf("[ wrong    ] %s: %d\n", name.c_str(), count);
    for (const std::string &line : wrongExamples)
        std::printf("[ example  ] %s\n", line.c_str());
    RecordProperty("shapes", shapes);
    RecordProperty("right_percent", std::to_string(share));
    EXPECT_GE(share, 98.0);
    EXPECT_GT(open, shapes / 10) << "the set has open voicings";
}

} // namespace
