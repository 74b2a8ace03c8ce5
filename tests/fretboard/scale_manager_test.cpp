/*
 * Drives a ScaleManager through mode changes, chord events and commands, then checks the list it
 * offers, the selected row and what it writes back to the shared AppState. Two inputs meet here
 * and need not agree: the key comes from the chord root held in the state, while matches are
 * computed from the fingering passed to the call. Tests therefore set the state first and call the
 * manager afterwards, since it picks up a new root or scale name during those calls.
 */
#include "fretboard/scale_manager.h"

#include <gtest/gtest.h>

#include "message_recorder.h"
#include "res/ids.h"
#include "settings/current_chord_store.h"
#include "settings/fretboard_store.h"
#include "zv_scale.h"

namespace {

// Looks the chord up in a local block and returns one entry by value, so the result outlives the
// block. The position is used directly as an array index and must lie within it.
ChordPosition fingering(int root, const char *type, int position) {
    ChordVoicing block;
    GetChord(root, type, &block);
    return block.positions[position];
}

// A C major fingering sounding only C, E and G.
const ChordPosition kCMajor = fingering(0, "Major", 0);

class ScaleManagerTest : public ::testing::Test {
protected:
    // Must stay declared above manager: members are built in declaration order, and the manager is
    // constructed from this state.
    AppState state{QStringLiteral("/tmp")};
    ScaleManager manager{state};
};

} // namespace

TEST_F(ScaleManagerTest, StartsDisabled) {
    EXPECT_EQ(manager.entries(), QStringList{kScaleManagerDisabled});
    EXPECT_EQ(manager.selected(), 0);
    EXPECT_FALSE(manager.listEnabled());
    EXPECT_FALSE(manager.keyBoxEnabled());
    for (int id :
         {ID_SCALE_HOLD_KEY, ID_SCALE_CHORD_MATCHES, ID_SCALE_REFRESH_MATCHES, ID_SCALE_SHOW_COMMENTS}) {
        EXPECT_FALSE(manager.commandState(id)->enabled) << id;
    }
    // An id the manager does not handle yields no value at all, which callers can tell apart from
    // a command that is merely disabled.
    EXPECT_FALSE(manager.commandState(ID_FRET_LOCK_CONFIG).has_value());
}

TEST_F(ScaleManagerTest, MatchesOfCMajorInKeyC) {
    ASSERT_TRUE(manager.changeMode(kModeScaleMatches, kCMajor));
    // C, E and G are 0, 4 and 7 semitones above the key, and a scale is listed when it holds all
    // three. Doric has 3 instead of 4, so it is missing here.
    const QStringList expected = {"Chromatic",      "Ionic (Major)",    "Lydian",
                                  "Major phrygian", "Mixolydian",       "Mixolydian 4#",
                                  "Mixolydian 6b",  "Pentatonic major", "Superlydian"};
    EXPECT_EQ(manager.entries(), expected);
    // The selected row is the second one, not the first: the current scale keeps its selection as
    // long as the new list contains it.
    EXPECT_EQ(manager.entries().at(manager.selected()), QStringLiteral("Ionic (Major)"));
    EXPECT_EQ(state.fretboard().currentScaleName(), QStringLiteral("Ionic (Major)"));
    EXPECT_TRUE(manager.listEnabled());
    EXPECT_TRUE(manager.keyBoxEnabled());
    EXPECT_EQ(manager.keyText(), QStringLiteral("C"));
    EXPECT_EQ(manager.scaleMask(), scaleMaskOf(QStringLiteral("Ionic (Major)")));
    EXPECT_TRUE(manager.commandState(ID_SCALE_REFRESH_MATCHES)->enabled);
}

TEST_F(ScaleManagerTest, AllKnownScalesSortedWithTheCurrentOneSelected) {
    state.fretboard().setCurrentScaleName(QStringLiteral("doric")); // matched ignoring case
    ASSERT_TRUE(manager.changeMode(kModeAllScales, kCMajor));
    ASSERT_EQ(manager.entries().size(), GetScalesKnown());
    EXPECT_EQ(manager.entries().mid(0, 3), (QStringList{"Chromatic", "Diminished ('Fuga')", "Doric"}));
    // Strictly less, so two names differing only in case would fail as well as a wrong order.
    for (int i = 1; i < manager.entries().size(); ++i) {
        EXPECT_LT(QString::compare(manager.entries().at(i - 1), manager.entries().at(i), Qt::CaseInsensitive),
                  0);
    }
    EXPECT_EQ(manager.entries().at(manager.selected()), QStringLiteral("Doric"));
    // The name in the state was "doric"; selecting the entry replaces it with the list's own
    // spelling.
    EXPECT_EQ(state.fretboard().currentScaleName(), QStringLiteral("Doric"));
    EXPECT_FALSE(manager.commandState(ID_SCALE_REFRESH_MATCHES)->enabled);
    EXPECT_TRUE(manager.commandState(ID_SCALE_CHORD_MATCHES)->enabled);
}

TEST_F(ScaleManagerTest, SameModeOnlyRepaints) {
    // False means the mode was already active. The first call shows that a new manager starts in
    // kModeCurrentChord.
    EXPECT_FALSE(manager.changeMode(kModeCurrentChord, kCMajor));
    ASSERT_TRUE(manager.changeMode(kModeAllScales, kCMajor));
    EXPECT_FALSE(manager.changeMode(kModeAllScales, kCMajor));
}

TEST_F(ScaleManagerTest, HeldKeyStaysWhileTheListFollowsTheChord) {
    manager.changeMode(kModeScaleMatches, kCMajor);
    manager.toggleHoldKey();
    EXPECT_EQ(manager.commandState(ID_SCALE_HOLD_KEY)->checked, true);

    // Root D, D major: F# is in no C scale except those with a raised fourth.
    state.chord().setChord(2, CurrentChordStore::rootNames().at(2), state.chord().typeName());
    // D, F# and A are pitches 2, 6 and 9. With the key held at C, Lydian has the 6 but Ionic has 5
    // in its place, so the current scale drops out.
    const ChordPosition dMajor = fingering(2, "Major", 0);
    manager.chordChanged(dMajor);
    EXPECT_EQ(state.fretboard().scaleManagerKey(), 0);
    EXPECT_EQ(manager.keyText(), QStringLiteral("C"));
    EXPECT_EQ(manager.entries(), matchingScales(0, dMajor));
    EXPECT_TRUE(manager.entries().contains(QStringLiteral("Lydian")));
    EXPECT_FALSE(manager.entries().contains(QStringLiteral("Ionic (Major)")));
    // The current scale left the list: the first entry is taken.
    EXPECT_EQ(manager.selected(), 0);
    EXPECT_EQ(state.fretboard().currentScaleName(), manager.entries().at(0));

    manager.toggleHoldKey();
    // With the hold released the key follows root 2. Measured from D the same notes are 0, 4 and
    // 7, so Ionic fits again.
    manager.refreshMatches(dMajor);
    EXPECT_EQ(state.fretboard().scaleManagerKey(), 2);
    EXPECT_EQ(manager.keyText(), QStringLiteral("D"));
    EXPECT_TRUE(manager.entries().contains(QStringLiteral("Ionic (Major)")));
}

TEST_F(ScaleManagerTest, ChordChangesOutsideTheScaleModesChangeNothing) {
    state.chord().setChord(5, CurrentChordStore::rootNames().at(5), state.chord().typeName());
    manager.chordChanged(kCMajor);
    EXPECT_EQ(state.fretboard().scaleManagerKey(), 0);
    EXPECT_FALSE(manager.keyBoxEnabled());
    manager.refreshMatches(kCMajor); // disabled outside mode 4
    EXPECT_EQ(state.fretboard().scaleManagerKey(), 0);
    // The toggle is ignored rather than remembered, so the hold flag is still 0 afterwards.
    manager.toggleHoldKey(); // disabled outside the scale modes
    EXPECT_EQ(state.fretboard().holdKey(), 0);
    // A chord applied from elsewhere moves the key in any mode.
    manager.chordApplied(kCMajor);
    EXPECT_EQ(state.fretboard().scaleManagerKey(), 5);
}

TEST_F(ScaleManagerTest, LeavingTheScaleModesKeepsKeyAndScale) {
    state.chord().setChord(7, CurrentChordStore::rootNames().at(7), state.chord().typeName());
    manager.changeMode(kModeAllScales, kCMajor);
    manager.selectScale(static_cast<int>(manager.entries().indexOf(QStringLiteral("Lydian"))));
    EXPECT_EQ(state.fretboard().currentScaleName(), QStringLiteral("Lydian"));
    const ScaleMask lydian = manager.scaleMask();

    manager.changeMode(kModeAllNotes, kCMajor);
    EXPECT_EQ(manager.entries(), QStringList{kScaleManagerDisabled});
    EXPECT_FALSE(manager.listEnabled());
    EXPECT_FALSE(manager.keyBoxEnabled());
    // The key became 7 on entering the scale mode, from the root in the state and not from the C
    // major fingering. Leaving the mode replaces only the list.
    EXPECT_EQ(state.fretboard().scaleManagerKey(), 7);
    EXPECT_EQ(state.fretboard().currentScaleName(), QStringLiteral("Lydian"));
    EXPECT_EQ(manager.scaleMask(), lydian);
    for (int id :
         {ID_SCALE_HOLD_KEY, ID_SCALE_CHORD_MATCHES, ID_SCALE_REFRESH_MATCHES, ID_SCALE_SHOW_COMMENTS}) {
        EXPECT_FALSE(manager.commandState(id)->enabled) << id;
    }

    // Back in a scale mode the same scale is selected again.
    manager.changeMode(kModeAllScales, kCMajor);
    EXPECT_EQ(manager.entries().at(manager.selected()), QStringLiteral("Lydian"));
}

TEST_F(ScaleManagerTest, ChromaticAloneIsSelectedWhenNothingElseFits) {
    // C, C#, D together fit only the chromatic scale.
    ChordPosition cluster{};
    cluster.valid = 1;
    // Strings run from the low E: E + 8 frets is C, A + 4 is C#, and open D is D. The remaining
    // strings are muted and add no note.
    const std::uint8_t frets[6] = {8, 4, 0, ZV_MUTED, ZV_MUTED, ZV_MUTED}; // C, C#, D
    std::copy(std::begin(frets), std::end(frets), cluster.frets);
    manager.changeMode(kModeScaleMatches, cluster);
    EXPECT_EQ(manager.entries(), QStringList{QStringLiteral("Chromatic")});
    EXPECT_EQ(state.fretboard().currentScaleName(), QStringLiteral("Chromatic"));
}

TEST_F(ScaleManagerTest, APositionWithoutFingeringMatchesNothing) {
    // All frets are 0 here, which means open strings, and those would at least fit Chromatic. The
    // empty result therefore depends on valid being 0.
    const ChordPosition none{};
    EXPECT_TRUE(matchingScales(0, none).isEmpty());
    manager.changeMode(kModeScaleMatches, none);
    EXPECT_TRUE(manager.entries().isEmpty());
    // An empty list has no entry to fall back on, so the stored scale name is left alone.
    EXPECT_EQ(state.fretboard().currentScaleName(), QStringLiteral("Ionic (Major)"));
}

TEST_F(ScaleManagerTest, CommentsCaptionIsTheKeyAndTheScale) {
    state.chord().setChord(6, CurrentChordStore::rootNames().at(6), state.chord().typeName());
    state.fretboard().setCurrentScaleName(QStringLiteral("Doric"));
    manager.changeMode(kModeAllScales, kCMajor);
    char expected[500] = {};
    GetComments("Doric", expected);
    // Has to exist before showComments() so that the message is captured.
    MessageRecorder recorder;
    manager.showComments();
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].caption, QStringLiteral("F#\\Gb Doric"));
    EXPECT_EQ(recorder.messages[0].text, QString::fromLatin1(expected));
    // Without this check, an empty comment on both sides would pass the comparison above.
    EXPECT_FALSE(recorder.messages[0].text.isEmpty());
    EXPECT_EQ(recorder.messages[0].icon, MessageIcon::Information);
    EXPECT_EQ(recorder.messages[0].buttons, MessageButtons::Ok);
}

TEST(ScaleNotes, MaskLaidOutInAKey) {
    // Scale steps are shifted by the key and wrap at 12: in G, step 5 gives 7 + 5 = 12, which is
    // bit 0 (C), and step 11 gives 18, which is bit 6 (F#).
    const ScaleMask major = scaleMaskOf(QStringLiteral("Ionic (Major)"));
    // G major: G A B C D E F#.
    EXPECT_EQ(scaleNoteSet(7, major),
              (1u << 7) | (1u << 9) | (1u << 11) | 1u | (1u << 2) | (1u << 4) | (1u << 6));
    const ScaleMask none{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    // An unknown name gives twelve ones, not a zeroed mask.
    EXPECT_EQ(scaleMaskOf(QStringLiteral("No such scale")), none);
}
