// The engine's fingerings checked by rules written apart from the search:
// the tones of the chord and only those, one hand's reach, real barres,
// fingers in fret order, spread along the neck.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "chord_formula.h"
#include "voicing_search.h"
#include "zv_chord.h"

namespace {

using voicing::Tuning;

// These two have to be constexpr: the finger tables below put them in braces for std::uint8_t
// arrays, where an int is accepted just when it is a constant that fits.
constexpr int N = ZV_NO_FINGER;
constexpr int X = ZV_MUTED;

// Open strings count as played but not as pressed. The muted value lies outside both ranges, so
// the rules below can test for sound and for fingers separately.
bool played(int fret) {
    return fret >= 0 && fret <= 24;
}
bool pressed(int fret) {
    return fret >= 1 && fret <= 24;
}

std::string typeName(int index) {
    char name[50] = {};
    GetTypeName(index, name);
    return name;
}

// Used in failure messages. The open C shape reads "x 3 2 0 1 0 / - 3 2 - 1 -", where a dash is a
// string without a finger.
std::string text(const ChordPosition &p) {
    std::string out;
    for (int s = 0; s < 6; ++s)
        out += (s ? " " : "") + (played(p.frets[s]) ? std::to_string(p.frets[s]) : std::string("x"));
    out += " /";
    for (int s = 0; s < 6; ++s)
        out += " " + (p.fingers[s] == N ? std::string("-") : std::to_string(p.fingers[s]));
    return out;
}

// What is wrong with one fingering, empty when nothing is.
std::string faultOf(const ChordPosition &p, const voicing::ChordFormula &f, int root, const Tuning &t) {
    // The checks run in order and the first fault is returned, so later ones may lean on earlier
    // ones: front() and back() are reached after the test for silence.
    if (p.valid != 1)
        return "not a valid record";
    const bool open = std::any_of(std::begin(p.frets), std::end(p.frets), [](std::uint8_t f) { return f == 0; });
    if (p.moveable != (open ? 0 : 1))
        return "moveable must say that no open string sounds";
    std::vector<int> sounding; // strings
    // Semitones above the root for each string. Muted strings keep the initial 0, which looks like
    // the root, so this is read just for strings listed in sounding.
    std::array<int, 6> tone{};
    unsigned tones = 0;
    // The start values lie outside the pressed frets, so the first pressed string replaces both.
    // If high is still 0 afterwards, the hand presses nothing.
    int low = 99, high = 0;
    for (int s = 0; s < 6; ++s) {
        const int fret = p.frets[s];
        if (!played(fret)) {
            if (fret != X)
                return "muted string " + std::to_string(s) + " has fret " + std::to_string(fret);
            if (p.fingers[s] != N)
                return "finger on a muted string";
            continue;
        }
        sounding.push_back(s);
        // The remainder of a negative number is negative in C++, so 12 is added and the remainder
        // taken again: -5 becomes 7. The result is from 0 to 11 and can serve as a bit number in
        // tones.
        tone[static_cast<std::size_t>(s)] = ((t.open[static_cast<std::size_t>(s)] + fret - root) % 12 + 12) % 12;
        tones |= 1u << tone[static_cast<std::size_t>(s)];
        // Open strings stay out of low and high, so they never add to the reach of the hand.
        if (pressed(fret)) {
            low = std::min(low, fret);
            high = std::max(high, fret);
            if (p.fingers[s] < 1 || p.fingers[s] > 4)
                return "pressed string without a finger 1..4";
        } else if (p.fingers[s] != N) {
            return "finger on an open string";
        }
    }
    if (sounding.empty())
        return "sounds nothing";
    // Both masks have one bit per semitone above the root. This line catches sounding bits outside
    // allowed; the next check catches required bits that do not sound. A tone that is allowed but
    // not required may be left out.
    if ((tones & ~static_cast<unsigned>(f.allowed)) != 0)
        return "a tone outside the chord";
    if ((tones & f.required) != f.required)
        return "a naming tone is missing";
    if (high > voicing::kHighestFret)
        return "above the 15th fret";
    // Four frets differ by three: 5 to 8 passes, 5 to 9 gives 4 and fails.
    if (high > 0 && high - low > 3)
        return "spans more than four frets";
    // Counts muted strings between the lowest and highest sounding ones, so strings muted at the
    // edges are free. "3 x 0 0 0 3" has one and passes.
    int innerMuted = 0;
    for (int s = sounding.front(); s <= sounding.back(); ++s)
        innerMuted += played(p.frets[s]) ? 0 : 1;
    if (innerMuted > 1)
        return "more than one muted string between sounding ones";
    const int bassTone = tone[static_cast<std::size_t>(sounding.front())];
    if (f.kind == voicing::VoicingKind::Triad) {
        // Three sounding strings whose outer numbers differ by 2 must be neighbours. Three
        // different bits in tones then mean that no tone is doubled.
        if (sounding.size() != 3 || sounding.back() - sounding.front() != 2 || std::popcount(tones) != 3)
            return "a triad is three adjacent strings, each tone once";
        if (bassTone != f.bass)
            return "the triad's bass is not its inversion's tone";
    }
    if (f.kind == voicing::VoicingKind::Power && bassTone != 0)
        return "a power chord has the root lowest";
    // Fingers: at most four, in fret order; a shared finger is a barre on
    // the lowest fret crossing pressed strings only.
    std::set<int> used;
    // Goes over ordered pairs, because the fret order test needs the lower fret on either side.
    // The barre test asks for b > a and so sees a pair once.
    for (int a = 0; a < 6; ++a) {
        if (!pressed(p.frets[a]))
            continue;
        used.insert(p.fingers[a]);
        for (int b = 0; b < 6; ++b) {
            // Equal fingers on different frets fail here too, so the barre test below deals with
            // strings of one fret.
            if (pressed(p.frets[b]) && p.frets[a] < p.frets[b] && p.fingers[a] >= p.fingers[b])
                return "fingers out of fret order";
            if (b > a && pressed(p.frets[b]) && p.fingers[a] == p.fingers[b]) {
                if (p.frets[a] != low || p.frets[b] != low)
                    return "a barre off the lowest fret";
                // The strings between the two ends may be on higher frets, as in F, "1 3 3 2 1 1",
                // where other fingers press in front of the barre. An open or muted one would be
                // held down by it.
                for (int s = a + 1; s < b; ++s) {
                    if (!pressed(p.frets[s]))
                        return "a barre across an open or muted string";
                }
            }
        }
    }
    if (used.size() > 4)
        return "more than four fingers";
    return {};
}

std::string faultOfBlock(const ChordVoicing &block, int count) {
    for (int i = 0; i < count; ++i) {
        for (int j = i + 1; j < count; ++j) {
            // Compares the frets alone, so one shape fingered in two ways counts as a repeat. The
            // positions in the message are numbered from 1.
            if (std::memcmp(block.positions[i].frets, block.positions[j].frets, 6) == 0)
                return "positions " + std::to_string(i + 1) + " and " + std::to_string(j + 1) + " are the same";
        }
    }
    for (int i = count; i < ZV_POSITIONS; ++i) {
        if (block.positions[i].valid != 0)
            return "a valid record after the count";
    }
    return {};
}

// The parameter is a tuning's name, which the test parses itself; it must be one parseTuning
// knows.
class EngineRules : public testing::TestWithParam<const char *> {};

TEST_P(EngineRules, EveryTypeAndRootKeepsTheRules) {
    const Tuning tuning = *voicing::parseTuning(GetParam());
    // Five required tones within four frets: DADGAD has no C 7b9+ by these rules.
    const std::string knownGap = tuning.name == "DADGAD" ? "7th aug. add b9th (7b9+) 0" : "";
    // Collects each chord that got no fingering as its type and root, to be compared as a whole at
    // the end. A new gap fails the test, and so does a known one that gets filled, so knownGap has
    // to be kept up to date.
    std::string gaps;
    for (int type = 0; type < GetKnownChordTypes(); ++type) {
        const std::string name = typeName(type);
        const voicing::ChordFormula *f = voicing::formulaOf(name.c_str());
        ASSERT_NE(f, nullptr) << name;
        for (int root = 0; root < 12; ++root) {
            ChordVoicing block;
            // Fills the block with bytes that are not zero, so a record findVoicings leaves
            // unwritten after the count shows up as valid in faultOfBlock.
            std::memset(&block, 0xAB, sizeof block);
            const int count = voicing::findVoicings(root, name.c_str(), tuning, &block);
            if (count == 0)
                gaps += (gaps.empty() ? "" : ", ") + name + " " + std::to_string(root);
            EXPECT_LE(count, ZV_POSITIONS);
            EXPECT_EQ(GetAvailablePositions(&block), count);
            if (std::string d = faultOfBlock(block, count); !d.empty())
                ADD_FAILURE() << name << " root " << root << ": " << d;
            for (int i = 0; i < count; ++i) {
                if (std::string d = faultOf(block.positions[i], *f, root, tuning); !d.empty())
                    ADD_FAILURE() << name << " root " << root << " position " << i + 1 << ": " << d << " ("
                                  << text(block.positions[i]) << ")";
            }
        }
    }
    EXPECT_EQ(gaps, knownGap) << "chords without a fingering";
}

// googletest wants parameter names made of letters, digits or underscores, so the generator drops
// the rest: "Drop D" becomes "DropD". Names must stay distinct and not empty after that.
INSTANTIATE_TEST_SUITE_P(Tunings, EngineRules, testing::Values("Standard", "Drop D", "DADGAD", "Open G"),
                         [](const testing::TestParamInfo<const char *> &info) {
                             std::string out;
                             for (const char *c = info.param; *c; ++c) {
                                 // The cast matters because std::isalnum is undefined for negative
                                 // values, which a plain char may hold.
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     out += *c;
                             }
                             return out;
                         });

// Every type's formula is the catalogue's own degree formula.
TEST(EngineFormulas, MatchTheCatalogue) {
    // Semitones above the root, indexed by degree number: the 5th is 7, the 9th is 14. Entry 0 is
    // a filler so that degrees can be used as they are written. The table ends at 13, so a higher
    // degree in a formula needs more entries.
    const int natural[14] = {0, 0, 2, 4, 5, 7, 9, 11, 12, 14, 16, 17, 19, 21};
    for (int type = 0; type < GetKnownChordTypes(); ++type) {
        const std::string name = typeName(type);
        const voicing::ChordFormula *f = voicing::formulaOf(name.c_str());
        ASSERT_NE(f, nullptr) << name;
        char alchemy[40] = {};
        GetAlchemy(name.c_str(), alchemy);
        unsigned spelled = 0;
        // Has no step of its own: each path through the body moves c on. Anything that is not a
        // digit is skipped as a separator, as accidentals are read right after their number.
        for (const char *c = alchemy; *c;) {
            if (*c < '0' || *c > '9') {
                ++c;
                continue;
            }
            // Reads all the digits in a row, so 13 is one degree and not a 1 and a 3.
            int number = 0;
            while (*c >= '0' && *c <= '9')
                number = number * 10 + (*c++ - '0');
            int tone = natural[number];
            for (; *c == '#' || *c == 'b'; ++c)
                tone += *c == '#' ? 1 : -1;
            // Folds the upper octave down. "9b" is 14 - 1 = 13 and sets bit 1; 13 is 21 and sets
            // bit 9, the same as a 6th.
            spelled |= 1u << (tone % 12);
        }
        // Equality fails on a tone too many as well as on one too few. The next line keeps
        // required within allowed; a stray required bit could never be met by a fingering that
        // keeps both masks.
        EXPECT_EQ(f->allowed, spelled) << name << ": " << alchemy;
        EXPECT_EQ(f->required & ~f->allowed, 0) << name;
    }
    // Comparing pointers shows that both spellings lead to the same formula, so case is ignored. A
    // space at the end is not trimmed.
    EXPECT_EQ(voicing::formulaOf("major"), voicing::formulaOf("Major"));
    EXPECT_EQ(voicing::formulaOf("Major "), nullptr);
}

// Puts a space after each string, the last one included, which is why the shapes expected from it
// end in a space: "0 0 0 2 3 2 ".
std::string fretsOnly(const ChordPosition &p) {
    std::string out;
    for (int s = 0; s < 6; ++s)
        out += (played(p.frets[s]) ? std::to_string(p.frets[s]) : std::string("x")) + " ";
    return out;
}

// The search finds one of the table's own fingerings of every type and root;
// the eight it hands out are the best ranked, which for the thin shells of
// the extended chords are fuller voicings than the table's.
TEST(EngineOnStandardTuning, FindsATablePositionOfEveryTypeAndRoot) {
    const Tuning standard = voicing::standardTuning();
    int inTheEight = 0;
    for (int type = 0; type < GetKnownChordTypes(); ++type) {
        const std::string name = typeName(type);
        for (int root = 0; root < 12; ++root) {
            ChordVoicing table, eight;
            GetChord(root, name.c_str(), &table);
            std::set<std::string> tablePositions;
            for (int i = 0; i < GetAvailablePositions(&table); ++i)
                tablePositions.insert(fretsOnly(table.positions[i]));
            bool found = false;
            // Searches the full list for the strict check, where one match is enough. The ranked
            // block below just adds to a tally.
            for (const ChordPosition &p : voicing::allVoicings(root, name.c_str(), standard))
                found = found || tablePositions.count(fretsOnly(p)) != 0;
            EXPECT_TRUE(found) << name << " root " << root << ": none of the table's positions";
            const int count = voicing::findVoicings(root, name.c_str(), standard, &eight);
            for (int i = 0; i < count; ++i) {
                if (tablePositions.count(fretsOnly(eight.positions[i])) != 0) {
                    ++inTheEight;
                    // Stops at the first match, so a chord adds at most 1 and the tally can be set
                    // against the number of chords.
                    break;
                }
            }
        }
    }
    // Nearly every chord shares a position with the table among the eight
    // as well (535 of 552 when the weights were set).
    EXPECT_GE(inTheEight, 46 * 12 * 9 / 10);
}

// The lowest pressed fret, 0 when nothing is pressed.
int handFret(const ChordPosition &p) {
    int low = 99;
    for (int s = 0; s < 6; ++s) {
        if (pressed(p.frets[s]))
            low = std::min(low, static_cast<int>(p.frets[s]));
    }
    return low == 99 ? 0 : low;
}

TEST(Engine, DropDPutsTheOpenLowDUnderD) {
    const Tuning dropD = *voicing::parseTuning("Drop D");
    ChordVoicing block;
    const int count = voicing::findVoicings(2, "Major", dropD, &block);
    // An ASSERT, because the lines after it read positions[0] and would make no sense on a short
    // block.
    ASSERT_GE(count, 4);
    // The best D major rings the open low D and presses the open-D shape.
    EXPECT_EQ(fretsOnly(block.positions[0]), "0 0 0 2 3 2 ");
    // The block comes in order of rank and not of fret, so all the positions are looked at to find
    // the highest hand.
    int highest = 0;
    for (int i = 0; i < count; ++i)
        highest = std::max(highest, handFret(block.positions[i]));
    EXPECT_GE(highest, 7) << "positions up the neck too";
}

TEST(Engine, OpenGStrumsOpenG) {
    ChordVoicing block;
    const int count = voicing::findVoicings(7, "Major", *voicing::parseTuning("Open G"), &block);
    ASSERT_GE(count, 4);
    // The open strings first, then the barres up the neck.
    EXPECT_EQ(fretsOnly(block.positions[0]), "0 0 0 0 0 0 ");
    int highest = 0;
    for (int i = 0; i < count; ++i)
        highest = std::max(highest, handFret(block.positions[i]));
    EXPECT_GE(highest, 9) << "positions up the neck too";
}

TEST(Engine, PositionsAreSpreadAlongTheNeck) {
    ChordVoicing block;
    const int count = voicing::findVoicings(0, "Major", *voicing::parseTuning("DADGAD"), &block);
    ASSERT_GE(count, 4);
    // Open chords and moveable shapes each spread: no four frets hold more
    // than three of one kind.
    std::vector<int> hands[2];
    for (int i = 0; i < count; ++i) {
        const ChordPosition &p = block.positions[i];
        // Index 0 takes shapes with an open string and index 1 the moveable ones. They are judged
        // apart, so an open chord and a barre near the same fret do not crowd each other.
        hands[p.moveable != 0 ? 1 : 0].push_back(handFret(p));
    }
    int lowest = 99, highest = 0;
    for (std::vector<int> &kind : hands) {
        // Sorting comes first because the window below compares entries three apart, which bounds
        // four positions just when they are in order. Hands at 2, 3, 5 and 5 have a gap of 5 - 2 =
        // 3.
        std::sort(kind.begin(), kind.end());
        if (!kind.empty()) {
            lowest = std::min(lowest, kind.front());
            highest = std::max(highest, kind.back());
        }
        // Written as i + 3 < size, since size - 3 would wrap round to a huge number for a kind
        // with fewer than three positions.
        for (std::size_t i = 0; i + 3 < kind.size(); ++i)
            EXPECT_GE(kind[i + 3] - kind[i], voicing::kHandSpan) << "four positions of one kind within four frets";
    }
    EXPECT_GE(highest - lowest, 7) << "from the nut up the neck";
}

TEST(Engine, RefusesWhatItDoesNotKnow) {
    ChordVoicing block;
    // With the block filled beforehand, the count of 0 read after the refusal has to come from
    // findVoicings clearing it, not from memory that happened to be zero.
    std::memset(&block, 0xAB, sizeof block);
    EXPECT_EQ(voicing::findVoicings(0, "Majorish", voicing::standardTuning(), &block), 0);
    EXPECT_EQ(GetAvailablePositions(&block), 0);
    EXPECT_EQ(voicing::findVoicings(12, "Major", voicing::standardTuning(), &block), 0);
    EXPECT_EQ(voicing::findVoicings(-1, "Major", voicing::standardTuning(), &block), 0);
    EXPECT_EQ(voicing::findVoicings(0, nullptr, voicing::standardTuning(), &block), 0);
}

TEST(EngineFingers, FillsFingersInFretOrderWithABarreWhenNeeded) {
    using Frets = std::array<std::uint8_t, 6>;
    struct Case {
        const char *what;
        Frets frets;
        Frets fingers;
    };
    // Strings on one fret take rising fingers from the low side, so open A gets 1 2 3. F presses
    // six strings, so finger 1 lies across fret 1 and leaves 2 for fret 2 and 3 and 4 for fret 3.
    // Frets 5 and 7 take 1 and 3, keeping finger 2 over the empty fret 6.
    const Case cases[] = {
        {"open C", {X, 3, 2, 0, 1, 0}, {N, 3, 2, N, 1, N}},
        {"open A, low string first on one fret", {X, 0, 2, 2, 2, 0}, {N, N, 1, 2, 3, N}},
        {"barre F", {1, 3, 3, 2, 1, 1}, {1, 3, 4, 2, 1, 1}},
        {"barre Bm on the A string", {X, 2, 4, 4, 3, 2}, {N, 1, 3, 4, 2, 1}},
        {"frets a step apart take fingers a step apart", {X, X, 5, X, 7, X}, {N, N, 1, N, 3, N}},
        {"all open", {0, 0, 0, 0, 0, 0}, {N, N, N, N, N, N}},
    };
    for (const Case &c : cases) {
        Frets fingers{};
        ASSERT_TRUE(voicing::assignFingers(c.frets, fingers)) << c.what;
        EXPECT_EQ(fingers, c.fingers) << c.what;
    }
    const Frets refused[] = {
        {1, 2, 3, 4, X, 2},  // five fingers, no barre across the muted string
        {1, 3, 3, 0, 1, 1},  // the barre would cross an open string
        {3, X, X, 4, 5, 8},  // six frets apart
        {2, 3, 4, 5, 2, 3},  // a barre and four more
    };
    for (const Frets &frets : refused) {
        Frets fingers{};
        // 7 is no finger from 1 to 4, so finding it again after the call shows that a refusal did
        // not write to the output.
        fingers.fill(7);
        EXPECT_FALSE(voicing::assignFingers(frets, fingers));
        EXPECT_EQ(fingers[0], 7) << "left untouched";
    }
}

// A stretched hand reaches five frets and lays any finger across the
// strings of one fret where nothing lower lies between them.
TEST(EngineFingers, AStretchedHandBarresOnAnyFret) {
    using Frets = std::array<std::uint8_t, 6>;
    struct Case {
        const char *what;
        Frets frets;
        Frets fingers;
        // Expected result of the same frets with the default reach, where a barre may lie on the
        // lowest fret alone and the hand spans four frets.
        bool forTheHand; // the unstretched hand takes it too
    };
    // In C9 the 3 on the A string needs its own finger, as the 2 beside it is lower and breaks the
    // barre; the three top strings share finger 3. In C7b9 finger 2 covers both 5s because the 6
    // between them is higher, while the 6s have a 5 between them and take 3 and 4. Cmaj7 runs from
    // 8 to 12, a fret too far for the default reach.
    const Case cases[] = {
        {"C9, a barre on the top fret", {X, 3, 2, 3, 3, 3}, {N, 2, 1, 3, 3, 3}, false},
        {"Cm6, two strings under one finger", {X, 3, 5, 5, 4, 5}, {N, 1, 3, 3, 2, 4}, false},
        {"Cmaj7 over five frets", {8, 10, 10, 12, 12, 12}, {1, 3, 3, 4, 4, 4}, false},
        {"C7b9, a barre over a higher fret", {X, 3, 5, 6, 5, 6}, {N, 1, 2, 3, 2, 4}, false},
        {"what the hand takes stays as it was", {X, 3, 2, 0, 1, 0}, {N, 3, 2, N, 1, N}, true},
    };
    for (const Case &c : cases) {
        Frets fingers{};
        ASSERT_TRUE(voicing::assignFingers(c.frets, fingers, voicing::Reach::Stretched)) << c.what;
        EXPECT_EQ(fingers, c.fingers) << c.what;
        // A separate array, so the default reach starts from zeros and not from the stretched
        // result.
        Frets hand{};
        EXPECT_EQ(voicing::assignFingers(c.frets, hand), c.forTheHand) << c.what;
    }
    // The last entry is within reach, as 5 - 1 = 4, but five different frets cannot share a
    // finger. In the second, 9 - 3 = 6 is too wide whatever the fingers do.
    const Frets refused[] = {
        {1, 2, 3, 4, X, 2},   // five fingers: the 2s lie apart over a muted string
        {3, X, X, 4, 5, 9},   // six frets apart
        {1, 2, 3, 4, 5, X},   // five frets, five fingers
    };
    for (const Frets &frets : refused) {
        Frets fingers{};
        EXPECT_FALSE(voicing::assignFingers(frets, fingers, voicing::Reach::Stretched));
    }
}

} // namespace
