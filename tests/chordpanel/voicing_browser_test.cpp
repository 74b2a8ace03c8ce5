// The voicing browser: every voicing of the current chord, filtered; a
// click plays one, "Use" makes it the current position.
#include <gtest/gtest.h>

#include <QLabel>
#include <QListView>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "chordpanel/current_chord.h"
#include "chordpanel/voicing_browser.h"
#include "data/chord.h"
#include "fingering_source.h"
#include "qt_test_app.h"
#include "settings/app_state.h"
#include "settings/current_chord_store.h"
#include "settings/tuning_store.h"
#include <QApplication>

namespace {

// Writes the six fret numbers with a space between them, index 0 first, and an x for any value
// above 24. Frets 255, 3, 2, 0, 1, 0 come out as "x 3 2 0 1 0", so a failed comparison reads like
// a chord chart.
std::string fretsText(const ChordPosition &p) {
    std::string out;
    for (int s = 0; s < 6; ++s)
        out += (s ? " " : "") + (p.frets[s] <= 24 ? std::to_string(p.frets[s]) : std::string("x"));
    return out;
}

class VoicingBrowserTest : public ::testing::Test {
protected:
    // The comma expression runs testApp() first and then yields state, so the QApplication exists
    // before the model is constructed.
    VoicingBrowserTest() : state(QStringLiteral("/tmp")), model((testApp(), state)) {
        state.chord().setChord(0, QStringLiteral("C"), QStringLiteral("Major"), 0);
    }
    // Declared before the model, which is built on it: members are constructed in this order and
    // destroyed in reverse, so the state outlives the model.
    AppState state;
    CurrentChordModel model; // the chord panel's, as in the program
    std::vector<std::array<unsigned char, 6>> played;
    // Records the pitches in place of sounding them. The returned function captures this, so a
    // dialog holding it must not outlive the fixture.
    VoicingBrowserDialog::Player player() {
        return [this](const std::array<unsigned char, 6> &p) { played.push_back(p); };
    }
};

TEST_F(VoicingBrowserTest, ShowsEveryVoicingTheMostPlayableFirst) {
    VoicingBrowserDialog dialog(state, player());
    // Fatal on failure, because front() on an empty list would be undefined.
    ASSERT_GT(dialog.shown().size(), 100u);
    EXPECT_EQ(fretsText(dialog.shown().front()), "x 3 2 0 1 0");
    EXPECT_EQ(dialog.statusText(),
              QStringLiteral("%1 voicings, the most playable first").arg(dialog.shown().size()));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("More voicings of C Major"));
    auto *list = dialog.findChild<QListView *>(QStringLiteral("voicings"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->model()->rowCount(), static_cast<int>(dialog.shown().size()));
    // A diagram is painted when asked for.
    EXPECT_FALSE(list->model()->data(list->model()->index(0, 0), Qt::DecorationRole).isNull());
    EXPECT_EQ(list->model()->data(list->model()->index(0, 0), Qt::ToolTipRole).toString(), QStringLiteral("x 3 2 0 1 0"));
}

TEST_F(VoicingBrowserTest, TheFiltersAreTheWidgetsAndKeepWhatTheySay) {
    VoicingBrowserDialog dialog(state, player());
    voicing::VoicingFilter filter;
    // 4 is the pitch class of E, four semitones above C at 0.
    filter.bass = 4; // C/E
    filter.lowestFret = 0;
    filter.highestFret = 4;
    filter.strings = 0x3F;
    dialog.setFilter(filter);
    const voicing::VoicingFilter read = dialog.filter();
    EXPECT_EQ(read.bass, filter.bass);
    EXPECT_EQ(read.highestFret, 4);
    ASSERT_FALSE(dialog.shown().empty());
    // Differs from the unfiltered favourite, x 3 2 0 1 0, in the first string alone, which now
    // sounds open and puts E in the bass.
    EXPECT_EQ(fretsText(dialog.shown().front()), "0 3 2 0 1 0");
    // Checks the list against the filter that was asked for, not the one read back, so a setting
    // lost in the widgets cannot hide itself.
    for (const ChordPosition &p : dialog.shown())
        EXPECT_TRUE(voicing::passes(p, filter, state.tuning().tuning(), 0)) << fretsText(p);

    // A filter that leaves nothing says so, and nothing can be used.
    filter.soundingStrings = 2;
    dialog.setFilter(filter);
    EXPECT_TRUE(dialog.shown().empty());
    EXPECT_EQ(dialog.statusText(), QStringLiteral("No voicing of C Major with E in the bass fits frets 0 to 4"));
    dialog.use(0); // nothing shown: nothing happens
    EXPECT_EQ(state.chord().position(), 0);
}

TEST_F(VoicingBrowserTest, AClickPlaysAndUseMakesItTheCurrentPosition) {
    VoicingBrowserDialog dialog(state, player());
    voicing::VoicingFilter filter;
    filter.lowestFret = 7;
    filter.highestFret = 12;
    filter.soundingStrings = 4;
    dialog.setFilter(filter);
    ASSERT_FALSE(dialog.shown().empty());
    // A copy, so the comparisons below do not depend on the dialog's list after play() and use().
    const ChordPosition picked = dialog.shown().front();

    dialog.play(0);
    ASSERT_EQ(played.size(), 1u);
    std::array<unsigned char, 6> expected{};
    // Works out the expected pitches from the frets and the tuning, apart from the dialog's own
    // call to the player.
    voicing::soundingPitches(picked, state.tuning().tuning(), 0, expected.data());
    EXPECT_EQ(played.front(), expected);

    // A copy of the whole block taken before use() changes it; a reference could show the new
    // contents on both sides of the comparison.
    const ChordVoicing before = state.chord().block();
    dialog.use(0);
    EXPECT_EQ(fretsText(state.chord().fingering()), fretsText(picked));
    // Among the block's positions, the others as they were.
    const int at = state.chord().position();
    // Compares the raw bytes of each record except the one at the current position, which is where
    // the picked voicing now sits.
    for (int i = 0; i < ZV_POSITIONS; ++i) {
        if (i != at) {
            EXPECT_EQ(std::memcmp(&state.chord().block().positions[i], &before.positions[i], sizeof(ChordPosition)), 0);
        }
    }
    // A chord taken for a sequence keeps it among its block's positions.
    const std::unique_ptr<CChord> taken = model.takeCurrentChord();
    EXPECT_EQ(fretsText(taken->voicing.positions[taken->position]), fretsText(picked));
    // Used again, the same record is taken, not a second copy.
    dialog.use(0);
    EXPECT_EQ(state.chord().position(), at);
    // Another chord looks its block up again.
    state.chord().setChord(2, QStringLiteral("D"), QStringLiteral("Major"));
    ChordVoicing d{};
    // Fills a zeroed block straight from the lookup. Equal bytes show that the picked C voicing
    // has left nothing behind in the D block.
    GetChord(2, "Major", &d);
    EXPECT_EQ(std::memcmp(&state.chord().block(), &d, sizeof d), 0);
}

TEST_F(VoicingBrowserTest, UnderACapoTheListIsTheShapesAndTheFretsEndWithTheNeck) {
    // Set before the dialog is built, since no filter is set later and the upper fret limit read
    // at the end is the dialog's own default.
    state.tuning().setCapo(12);
    VoicingBrowserDialog dialog(state, player());
    ASSERT_FALSE(dialog.shown().empty());
    for (const ChordPosition &p : dialog.shown()) {
        for (int s = 0; s < 6; ++s)
            EXPECT_TRUE(p.frets[s] > 24 || p.frets[s] <= 12) << fretsText(p);
    }
    // Frets are counted from the capo here: 12 of capo and 12 of shape reach fret 24, the highest
    // that fretsText() prints as a number.
    EXPECT_EQ(dialog.filter().highestFret, 12);
}

} // namespace
