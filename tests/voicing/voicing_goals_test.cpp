// The voicings players reach for, held against the engine's eight: open
// chords, the moved E and A shapes, the open tunings' open chord and
// one-finger barre, Drop D's power chords; the diminished seventh in every
// tuning, and a voicing at every capo where one can be played.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fingering_source.h"
#include "voicing_search.h"
#include "zv_chord.h"

namespace {

using voicing::Tuning;

constexpr int X = ZV_MUTED;

std::string fretsText(const ChordPosition &p) {
    std::string out;
    for (int s = 0; s < 6; ++s) {
        const int f = p.frets[s];
        out += (s ? " " : "") + (f <= 24 ? std::to_string(f) : std::string("x"));
    }
    return out;
}

std::string blockText(const ChordVoicing &block, int count) {
    std::string out;
    for (int i = 0; i < count; ++i)
        out += "\n  " + std::to_string(i + 1) + ": " + fretsText(block.positions[i]);
    return out;
}

// Where frets stand among the eight, -1 when they do not.
int placeOf(const std::string &frets, const ChordVoicing &block, int count) {
    for (int i = 0; i < count; ++i) {
        if (fretsText(block.positions[i]) == frets)
            return i;
    }
    return -1;
}

struct Goal {
    const char *tuning;
    int root;
    const char *type;
    const char *frets;
};

void expectAmongTheFirst(const Goal &g, int places) {
    const Tuning tuning = *voicing::parseTuning(g.tuning);
    ChordVoicing block;
    const int count = voicing::findVoicings(g.root, g.type, tuning, &block);
    const int place = placeOf(g.frets, block, count);
    EXPECT_TRUE(place >= 0 && place < places)
        << g.tuning << ": " << g.type << " root " << g.root << " " << g.frets << " is not among the first "
        << places << ":" << blockText(block, count);
}

TEST(EngineGoals, OpenChordsAreAmongTheEight) {
    const Goal goals[] = {
        {"Standard", 2, "Major", "x x 0 2 3 2"},
        {"Standard", 9, "Major", "x 0 2 2 2 0"},
        {"Standard", 0, "Major", "x 3 2 0 1 0"},
        {"Standard", 7, "Major", "3 2 0 0 0 3"},
        {"Standard", 9, "7th (7)", "x 0 2 0 2 0"},
        {"Standard", 2, "7th (7)", "x x 0 2 1 2"},
        {"Standard", 5, "Major 7th (maj7)", "x x 3 2 1 0"},
        {"Standard", 2, "Major 7th (maj7)", "x x 0 2 2 2"},
        {"Standard", 0, "Major 7th (maj7)", "x 3 2 0 0 0"},
        {"Standard", 2, "Sustained 4th (sus4)", "x x 0 2 3 3"},
        {"Standard", 9, "Sustained 4th (sus4)", "x 0 2 2 3 0"},
        {"Standard", 4, "Sustained 4th (sus4)", "0 2 2 2 0 0"},
        {"Standard", 0, "Add 9th (add9)", "x 3 2 0 3 0"},
        {"Standard", 2, "Minor (m)", "x x 0 2 3 1"},
        {"Standard", 9, "Minor 7th (m7)", "x 0 2 0 1 0"},
        {"Standard", 4, "No 3rd (5)", "0 2 2 x x x"},
        {"Standard", 9, "No 3rd (5)", "x 0 2 2 x x"},
        // The same hand a half step and a whole step down.
        {"Half step down", 1, "Major", "x x 0 2 3 2"},
        {"Whole step down", 7, "Major 7th (maj7)", "x 0 2 1 2 0"},
    };
    for (const Goal &g : goals)
        expectAmongTheFirst(g, ZV_POSITIONS);
}

TEST(EngineGoals, OpenTuningsAndDropDPlayTheirOwnChordsFirst) {
    const Goal goals[] = {
        {"Open G", 7, "Major", "0 0 0 0 0 0"},
        {"Open G", 0, "Major", "5 5 5 5 5 5"},
        {"Open G", 2, "Major", "7 7 7 7 7 7"},
        {"Open D", 2, "Major", "0 0 0 0 0 0"},
        {"Open D", 7, "Major", "5 5 5 5 5 5"},
        {"Open E", 4, "Major", "0 0 0 0 0 0"},
        {"Drop D", 2, "No 3rd (5)", "0 0 0 x x x"},
        {"Drop D", 4, "No 3rd (5)", "2 2 2 x x x"},
    };
    for (const Goal &g : goals)
        expectAmongTheFirst(g, 2);
}

// The E shape (root on the low E string) and the A shape (on the A string)
// of the five chords barred on every fret, the open chord where the barre
// is the nut; the same shape twelve frets up counts too.
TEST(EngineGoals, TheMovedEAndAShapesOfEveryRoot) {
    struct Shape {
        const char *type;
        std::array<int, 6> eShape;
        std::array<int, 6> aShape;
    };
    const Shape shapes[] = {
        {"Major", {0, 2, 2, 1, 0, 0}, {X, 0, 2, 2, 2, 0}},
        {"Minor (m)", {0, 2, 2, 0, 0, 0}, {X, 0, 2, 2, 1, 0}},
        {"7th (7)", {0, 2, 0, 1, 0, 0}, {X, 0, 2, 0, 2, 0}},
        {"Minor 7th (m7)", {0, 2, 0, 0, 0, 0}, {X, 0, 2, 0, 1, 0}},
        {"Major 7th (maj7)", {0, 2, 1, 1, 0, 0}, {X, 0, 2, 1, 2, 0}},
    };
    const Tuning standard = voicing::standardTuning();
    auto moved = [](const std::array<int, 6> &shape, int by) {
        std::string out;
        for (int s = 0; s < 6; ++s)
            out += (s ? " " : "") + (shape[s] == X ? std::string("x") : std::to_string(shape[s] + by));
        return out;
    };
    int missing = 0;
    for (const Shape &shape : shapes) {
        for (int root = 0; root < 12; ++root) {
            ChordVoicing block;
            const int count = voicing::findVoicings(root, shape.type, standard, &block);
            for (const auto &[name, frets, lowString] :
                 {std::tuple{"E shape", shape.eShape, 4}, std::tuple{"A shape", shape.aShape, 9}}) {
                const int fret = ((root - lowString) % 12 + 12) % 12;
                if (placeOf(moved(frets, fret), block, count) >= 0 || placeOf(moved(frets, fret + 12), block, count) >= 0)
                    continue;
                ++missing;
                ADD_FAILURE() << shape.type << " root " << root << ": no " << name << " " << moved(frets, fret)
                              << blockText(block, count);
            }
        }
    }
    EXPECT_EQ(missing, 0);
}

// "dim" is the diminished seventh: every voicing sounds the double-flat
// seventh, in every tuning.
TEST(EngineGoals, TheDiminishedChordSoundsItsSeventhInEveryTuning) {
    for (const Tuning &tuning : voicing::presetTunings()) {
        for (int root = 0; root < 12; ++root) {
            ChordVoicing block;
            const int count = voicing::findVoicings(root, "Diminished (dim)", tuning, &block);
            EXPECT_GT(count, 0) << tuning.name << " root " << root;
            for (int i = 0; i < count; ++i) {
                bool seventh = false;
                for (int s = 0; s < 6; ++s) {
                    const int fret = block.positions[i].frets[s];
                    seventh = seventh || (fret <= 24 && (tuning.pitch(s, fret) - root + 120) % 12 == 9);
                }
                EXPECT_TRUE(seventh) << tuning.name << " root " << root << ": " << fretsText(block.positions[i]);
            }
        }
    }
}

// Under any capo, a chord with a playable voicing below the end of the neck
// gets one: the search stays below it rather than losing what lies above.
// Below capo 10 nothing reaches the end of the neck (the table's highest
// fret is 15, as is the engine's), so those capos are the capo-0 case.
TEST(EngineGoals, EveryCapoLeavesAVoicingWhereOneFits) {
    for (const Tuning &tuning : voicing::presetTunings()) {
        std::string gaps;
        for (int capo : {0, 10, 11, 12}) {
            for (int type = 0; type < GetKnownChordTypes(); ++type) {
                char name[50] = {};
                GetTypeName(type, name);
                for (int root = 0; root < 12; ++root) {
                    ChordVoicing block{};
                    voicing::fingeringsFor(root, name, tuning, capo, &block);
                    if (GetAvailablePositions(&block) > 0)
                        continue;
                    const int shape = voicing::shapeRoot(root, capo);
                    if (!voicing::allVoicings(shape, name, tuning, 24 - capo).empty())
                        gaps += "\n  capo " + std::to_string(capo) + " " + name + " root " + std::to_string(root);
                }
            }
        }
        EXPECT_EQ(gaps, "") << tuning.name << ": chords without a voicing that have one";
    }
}

} // namespace
