/*
 * Drives the chord panel's model without any window and checks both what it leaves in the shared
 * AppState and the order in which it reports changes. The fixture joins one state, one recording
 * host and one model. A test picks a chord through the model, or writes the chord store directly
 * as an outside sender would, and then reads back positions, command states, pitches or the
 * diagram input. Choosing a chord already adds entries to the host's list, so tests that compare
 * that list clear it just before the step they examine. The last group feeds typed chord symbols,
 * where an empty answer means success and text explains what was not done.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "chordpanel/current_chord.h"
#include "data/chord.h"
#include "res/ids.h"
#include "settings/app_state.h"
#include "settings/current_chord_store.h"

namespace {

// Records what the model asks of the main frame and when it says the
// diagram changed, in order.
class RecordingHost : public ChordPanelHost {
public:
    // Host requests and the changed signal go into this one list, so a single comparison also
    // proves their order relative to each other.
    std::vector<std::string> calls;
    void followRootInScaleManager(ScaleKeyFollow when) override {
        calls.emplace_back(when == ScaleKeyFollow::AnyMode ? "key:any" : "key:scale-modes");
    }
};

// Needs the full entry text in its exact case and gives -1 otherwise: "Minor" does not find "Minor
// (m)".
int typeIndex(const char *name) {
    return CurrentChordModel::typeEntries().indexOf(QString::fromLatin1(name));
}

class CurrentChordTest : public ::testing::Test {
protected:
    // The panel is made visible because a hidden one disables most commands. The signal is
    // connected after the model exists, so anything it emits while being built is not recorded.
    CurrentChordTest() : state(QStringLiteral("/tmp")), model(state, &host) {
        state.ui.chordPanelVisible = 1;
        QObject::connect(&model, &CurrentChordModel::changed, [this] { host.calls.emplace_back("changed"); });
    }

    // The assertion keeps an index of -1 away from the model. It leaves only this helper, so the
    // calling test goes on with its old chord, though it is marked as failed.
    void choose(int root, const char *type) {
        ASSERT_GE(typeIndex(type), 0) << type;
        model.selectionChanged(root, typeIndex(type));
    }

    // One flag for each of the eight position commands, first position first, so a whole row can
    // be compared at once.
    std::vector<bool> enabledPositions() const {
        std::vector<bool> enabled;
        for (int k = 0; k < 8; ++k)
            enabled.push_back(model.positionState(k).enabled);
        return enabled;
    }

    // The order of these three matters: the model is built from the state and the host, so both
    // must be constructed before it and destroyed after it.
    AppState state;
    RecordingHost host;
    CurrentChordModel model;
};

// Works without the fixture, because it has to look at the store before a model exists and again
// afterwards: building the model must not move the position.
TEST(CurrentChordStart, TheSecondPositionIsKeptWhenTheStartChordHasIt) {
    AppState state(QStringLiteral("/tmp"));
    // The store falls back at once when the start chord lacks the second.
    const int positions = GetAvailablePositions(&state.chord().block());
    EXPECT_EQ(state.chord().position(), positions >= 2 ? 1 : 0);
    CurrentChordModel model(state);
    EXPECT_EQ(state.chord().position(), positions >= 2 ? 1 : 0);
    EXPECT_EQ(model.takeCurrentChord()->position, state.chord().position());
}

TEST_F(CurrentChordTest, ListsHoldTheNotesInOrderAndTheTypesSortedWithoutRegardToCase) {
    const QStringList &roots = CurrentChordModel::rootEntries();
    ASSERT_EQ(roots.size(), 12);
    EXPECT_EQ(roots.at(1), QStringLiteral("C#\\Db"));
    EXPECT_EQ(roots.at(11), QStringLiteral("B"));
    const QStringList &types = CurrentChordModel::typeEntries();
    ASSERT_EQ(types.size(), 46);
    for (int i = 1; i < types.size(); ++i)
        EXPECT_LE(QString::compare(types.at(i - 1), types.at(i), Qt::CaseInsensitive), 0) << i;
    // The panel starts on C and the second entry of the type list, read
    // back into the state.
    EXPECT_EQ(model.rootSelection(), 0);
    // Index 1 is the second entry of the sorted list. The checks below tie the selection, the
    // state and the store's own start name together, so a change in the sorting shows here.
    EXPECT_EQ(model.typeSelection(), 1);
    EXPECT_EQ(state.chord().typeName(), types.at(1));
    EXPECT_EQ(state.chord().typeName(), CurrentChordStore::startTypeName());
    EXPECT_EQ(state.chord().rootName(), QStringLiteral("C"));
}

TEST_F(CurrentChordTest, PositionFallsBackToTheFirstWhenTheNewChordLacksIt) {
    choose(2, "Minor (m)");
    // Index 4 is the fifth fingering, which D minor has. The frets are compared with the block to
    // show that the stored index really selects the fingering.
    model.selectPosition(4);
    EXPECT_EQ(state.chord().position(), 4);
    EXPECT_EQ(model.currentFingering().frets[0], model.block().positions[4].frets[0]);

    choose(2, "13th #9th (13#9)");
    EXPECT_EQ(state.chord().position(), 0);
    // This chord has a single fingering, so index 4 points at nothing and the position drops to 0.
    EXPECT_EQ(enabledPositions(), (std::vector<bool>{true, false, false, false, false, false, false, false}));
    EXPECT_EQ(model.positionState(0).checked, std::optional<bool>(true));

    // The fallback sticks: back on D minor the first position shows.
    choose(2, "Minor (m)");
    EXPECT_EQ(state.chord().position(), 0);
}

TEST_F(CurrentChordTest, PositionBoxesFollowTheChordsFingerings) {
    choose(4, "Major");
    // E major fills all eight places, while C major below has five, so its last three boxes are
    // disabled.
    EXPECT_EQ(enabledPositions(), std::vector<bool>(8, true));
    choose(0, "Major");
    EXPECT_EQ(enabledPositions(), (std::vector<bool>{true, true, true, true, true, false, false, false}));
    // Only the current one carries the check mark.
    model.selectPosition(2);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(model.positionState(k).checked, std::optional<bool>(k == 2)) << k;
}

TEST_F(CurrentChordTest, AnInvalidPositionThatSlipsThroughShowsTheFirst) {
    choose(0, "Major");
    // The last index of C major is 4. An index past it leads to the first position and is not cut
    // down to the last one.
    model.selectPosition(6); // C major has five
    EXPECT_EQ(state.chord().position(), 0);
    EXPECT_EQ(model.diagramInput().position.frets[0], model.block().positions[0].frets[0]);
    // This goes to the store without passing the model, so the store has to guard the range
    // itself.
    state.chord().setPosition(42); // from outside, out of range
    EXPECT_EQ(state.chord().position(), 0);
}

TEST_F(CurrentChordTest, OctaveShiftSwitchesOffOnAFixedVoicing) {
    choose(4, "Major");
    model.toggleOctaveShift();
    EXPECT_EQ(state.chord().octaveShift(), 1);
    EXPECT_EQ(model.octaveShiftState().checked, std::optional<bool>(true));
    // The current voicing can be moved, so the call leaves the shift on. It returns true only when
    // it has switched something off.
    EXPECT_FALSE(model.switchOffOctaveShiftIfDisabled());

    model.selectPosition(5); // position 6: the fixed 0 7 9 9 9 7
    // The rest of the test means nothing unless this voicing is a fixed one, so it stops here
    // otherwise.
    ASSERT_EQ(model.currentFingering().moveable, 0);
    host.calls.clear();
    EXPECT_FALSE(model.octaveShiftState().enabled);
    // Disabling the command does not clear the shift by itself. It is still on until this call,
    // which also announces the change once.
    EXPECT_TRUE(model.switchOffOctaveShiftIfDisabled());
    EXPECT_EQ(state.chord().octaveShift(), 0);
    EXPECT_EQ(model.octaveShiftState().checked, std::optional<bool>(false));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"changed"}));
    // Off already: nothing more to do.
    EXPECT_FALSE(model.switchOffOctaveShiftIfDisabled());
}

TEST_F(CurrentChordTest, HidingThePanelDisablesItsDialogsAndPlayersButNotThePositions) {
    choose(0, "Major");
    // Switched on here so that hiding the panel later has a shift to switch off.
    model.toggleOctaveShift();
    // The expected enabled state of one command, first with the panel shown and then with it
    // hidden.
    struct Rule {
        int id;
        bool visible;
        bool hidden;
    };
    // With C major's five fingerings, position 5 is enabled in both cases and position 6 in
    // neither. Positions depend on the chord and not on the panel being visible.
    const std::vector<Rule> rules = {
        {ID_CHORD_POSITION_1, true, true},   {ID_CHORD_POSITION_5, true, true},
        {ID_CHORD_POSITION_6, false, false}, {ID_CHORD_OCTAVE_SHIFT, true, false},
        {ID_CHORD_INFO, true, false},        {ID_CHORD_SETTINGS, true, false},
        {ID_CHORD_STRUM, true, false},       {ID_CHORD_ARPEGGIO, true, false},
        {ID_CHORD_CONTINUOUS, true, false},  {ID_PATTERN_SETTINGS, true, false},
        {ID_SHUT_UP, true, false},
    };
    // The result is read without checking that it holds a value, so the table may list only
    // commands that the model answers.
    for (const Rule &rule : rules)
        EXPECT_EQ(model.commandState(rule.id, false)->enabled, rule.visible) << rule.id;
    model.setPanelVisible(false);
    EXPECT_EQ(state.ui.chordPanelVisible, 0);
    for (const Rule &rule : rules)
        EXPECT_EQ(model.commandState(rule.id, false)->enabled, rule.hidden) << rule.id;
    // Shut up still works from the fretboard, and hiding switches the
    // octave shift off.
    EXPECT_TRUE(model.commandState(ID_SHUT_UP, true)->enabled);
    EXPECT_TRUE(model.switchOffOctaveShiftIfDisabled());
    // A command that does not belong to the panel gives no state at all, which differs from a
    // disabled one.
    EXPECT_FALSE(model.commandState(ID_FRET_SETTINGS, true).has_value());
}

TEST_F(CurrentChordTest, AnUnknownTypeDisablesEverythingThatNeedsAFingering) {
    // The store accepts a type it has no fingerings for. The model then has to cope with a chord
    // that has a name and nothing to play.
    state.chord().setChord(0, QStringLiteral("C"), QStringLiteral("Nonexistent"));
    EXPECT_EQ(enabledPositions(), std::vector<bool>(8, false));
    EXPECT_FALSE(model.chordInfoState().enabled);
    EXPECT_FALSE(model.octaveShiftState().enabled);
    EXPECT_FALSE(model.strumState().enabled);
    // Continuous playing is a setting that needs no fingering, unlike the strum command above.
    EXPECT_TRUE(model.continuousState().enabled);
    const ChordDiagramInput input = model.diagramInput();
    // The diagram gets zeros, not the frets of the chord shown before.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(input.position.frets[i], 0);
}

TEST_F(CurrentChordTest, MissingRootMarksAreReportedOncePerChord) {
    choose(0, "Major");
    state.chordPanel.chordMarkRootNote = 1;
    model.settingsChanged();
    const ChordDiagramInput marked = model.diagramInput();
    // C major position 1, 8 10 10 9 8 8: C G C E G C.
    EXPECT_EQ(marked.rootFlags, (std::array<int, 6>{1, 0, 1, 0, 0, 1}));
    EXPECT_FALSE(model.takeTonicMissingReport());

    state.chord().setChord(0, QStringLiteral("C"), QStringLiteral("Nonexistent"));
    const ChordDiagramInput unknown = model.diagramInput();
    // The old chord's flags do not mark the empty one.
    EXPECT_EQ(unknown.rootFlags, (std::array<int, 6>{}));
    // Taking the report also clears it, and showing the same chord again does not raise it a
    // second time.
    EXPECT_TRUE(model.takeTonicMissingReport());
    model.settingsChanged();
    EXPECT_FALSE(model.takeTonicMissingReport()); // the same chord shown again

    // The type is as unknown as before, but the new root makes it another chord, so it earns a
    // report of its own.
    state.chord().setChord(3, QStringLiteral("D#\\Eb"), QStringLiteral("Nonexistent"));
    EXPECT_TRUE(model.takeTonicMissingReport()); // another chord
}

TEST_F(CurrentChordTest, SelectionChangeUpdatesTheDiagramBeforeTheScaleManagerFollows) {
    host.calls.clear();
    choose(9, "Minor 7th (m7)");
    EXPECT_EQ(state.chord().root(), 9);
    EXPECT_EQ(state.chord().rootName(), QStringLiteral("A"));
    EXPECT_EQ(state.chord().typeName(), QStringLiteral("Minor 7th (m7)"));
    // The order is the point: whoever follows the root must find the diagram already up to date. A
    // choice in the panel asks for the scale modes only.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"changed", "key:scale-modes"}));
    EXPECT_TRUE(model.currentFingeringValid());

    host.calls.clear();
    model.selectPosition(1);
    // A new position leaves the root alone, so the scale manager is not asked to follow.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"changed"}));
}

TEST_F(CurrentChordTest, ApplyingAChordFromOutsideSelectsTheListEntriesByPrefix) {
    struct Case {
        const char *rootName;
        const char *typeName;
        int root;
        const char *typeEntry;
    };
    // The rows share one model and must run in this order: the last one expects root 6 and "Minor
    // (m)" because the row before it left them selected.
    const std::vector<Case> cases = {
        {"A#\\Bb", "Minor 7th (m7)", 10, "Minor 7th (m7)"},
        {"g", "major", 7, "Major"},              // case-insensitive; the exact name comes first
        {"F#", "Minor", 6, "Minor (m)"},         // prefixes
        {"Xyz", "Unknown type", 6, "Minor (m)"}, // no match: the lists keep their selection
    };
    for (const Case &c : cases) {
        host.calls.clear();
        // The names are stored as given. Only applyCurrentChord matches them to the lists and
        // writes the root it found back to the state.
        state.chord().setChordByNames(QString::fromLatin1(c.rootName), QString::fromLatin1(c.typeName), 0);
        model.applyCurrentChord();
        EXPECT_EQ(model.rootSelection(), c.root) << c.rootName;
        EXPECT_EQ(state.chord().root(), c.root) << c.rootName;
        EXPECT_EQ(CurrentChordModel::typeEntries().at(model.typeSelection()),
                  QString::fromLatin1(c.typeEntry))
            << c.typeName;
        // Unlike a choice in the panel, a chord from outside asks for any mode, even when no name
        // matched.
        EXPECT_EQ(host.calls, (std::vector<std::string>{"changed", "key:any"})) << c.rootName;
    }
    // The sender's position is kept when the chord has it.
    state.chord().setChordByNames(QStringLiteral("E"), QStringLiteral("Major"), 6);
    model.applyCurrentChord();
    EXPECT_EQ(state.chord().position(), 6);
    EXPECT_EQ(model.currentFingering().frets[1], 7);
}

TEST_F(CurrentChordTest, PlayersGetTheSoundingPitchesOfTheCurrentFingering) {
    choose(0, "Major");
    model.selectPosition(1); // x 3 5 5 5 3
    // A muted string gives 0. The others are the MIDI number of the open string plus the fret: A
    // is 45 + 3 = 48, D is 50 + 5 = 55.
    EXPECT_EQ(model.currentPitches(), (std::array<unsigned char, 6>{0, 48, 55, 60, 64, 67}));
    state.chord().setChord(0, QStringLiteral("C"), QStringLiteral("Nonexistent"));
    EXPECT_EQ(model.currentPitches(), (std::array<unsigned char, 6>{}));
}

TEST_F(CurrentChordTest, TakingTheChordCopiesBlockPatternNamesShiftAndPosition) {
    choose(0, "Major");
    model.selectPosition(1);
    // The length is 12 but one cell is set at step 63, to show that the whole grid is copied and
    // not just the steps in use.
    state.persisted.strumPatternLength = 12;
    state.persisted.strumPatternGrid[5][63] = 1;
    state.persisted.strumPatternGrid[0][0] = 1;
    model.toggleOctaveShift();

    // The caller owns the chord it gets, a copy that holds everything needed to play it.
    const std::unique_ptr<CChord> chord = model.takeCurrentChord();
    ASSERT_NE(chord, nullptr);
    EXPECT_EQ(std::memcmp(&chord->voicing, &model.block(), sizeof(ChordVoicing)), 0);
    EXPECT_EQ(chord->patternLength, 12);
    EXPECT_EQ(chord->pattern, state.persisted.strumPatternGrid);
    EXPECT_EQ(chord->octaveShift, 1);
    EXPECT_EQ(chord->typeName, QStringLiteral("Major"));
    EXPECT_EQ(chord->rootName, QStringLiteral("C"));
    EXPECT_EQ(chord->position, 1);
}

TEST_F(CurrentChordTest, ADragStartsOnceAndOnlyWithASequenceToDropOn) {
    choose(0, "Major");
    // The first argument says whether the button is down, the second whether there is a sequence
    // window. A refused start must leave neither the flag nor a chord behind.
    EXPECT_FALSE(model.startChordDrag(true, false)); // no sequence window
    EXPECT_EQ(state.ui.chordDragInProgress, 0);
    EXPECT_EQ(state.ui.chordInTransit, nullptr);
    EXPECT_FALSE(model.startChordDrag(false, true)); // button up

    EXPECT_TRUE(model.startChordDrag(true, true));
    EXPECT_EQ(state.ui.chordDragInProgress, 1);
    ASSERT_NE(state.ui.chordInTransit, nullptr);
    EXPECT_EQ(state.ui.chordInTransit->typeName, QStringLiteral("Major"));
    // Only looks at the chord, which the state still owns. Mouse moves keep arriving during a
    // drag, and they must not replace the chord being carried.
    const CChord *first = state.ui.chordInTransit.get();
    EXPECT_FALSE(model.startChordDrag(true, true)); // later moves of the same drag
    EXPECT_EQ(state.ui.chordInTransit.get(), first);
}

TEST(PositionCommands, IdsMapToTheirPositions) {
    EXPECT_EQ(positionIndexOfCommand(ID_CHORD_POSITION_1), 0);
    EXPECT_EQ(positionIndexOfCommand(ID_CHORD_POSITION_2), 1);
    EXPECT_EQ(positionIndexOfCommand(ID_CHORD_POSITION_8), 7);
    // Any command that is not a position gives -1, so callers must check before using the result
    // as an index.
    EXPECT_EQ(positionIndexOfCommand(ID_CHORD_INFO), -1);
}

} // namespace

namespace {

// Looks at every string, because a low string stopped high can sound above its neighbour. Zeros
// are muted strings and are skipped, so the result is 0 only when nothing sounds. For 0 48 55 60
// 64 67 it is 48, and 48 % 12 = 0 is C.
int lowestSoundingNote(const CurrentChordModel &model) {
    int lowest = 0;
    for (unsigned char note : model.currentPitches()) {
        if (note != 0 && (lowest == 0 || note < lowest))
            lowest = note;
    }
    return lowest;
}

TEST_F(CurrentChordTest, ATypedSymbolSelectsItsRootAndType) {
    host.calls.clear();
    // An empty answer means the symbol was taken in full. The reports that follow are the same as
    // for a choice made in the lists.
    EXPECT_EQ(model.applyChordSymbol(QStringLiteral("F#m7b5")), QString());
    EXPECT_EQ(state.chord().root(), 6);
    EXPECT_EQ(state.chord().rootName(), QStringLiteral("F#\\Gb"));
    EXPECT_EQ(state.chord().typeName(), QStringLiteral("Minor 7th b5th (m7b5)"));
    EXPECT_EQ(model.rootSelection(), 6);
    EXPECT_EQ(CurrentChordModel::typeEntries().at(model.typeSelection()), QStringLiteral("Minor 7th b5th (m7b5)"));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"changed", "key:scale-modes"}));
}

TEST_F(CurrentChordTest, ASlashChordTakesTheFirstPositionWithItsBassLowest) {
    // A major's fingerings with the open low E string sound E lowest.
    choose(9, "Major");
    const int last = GetAvailablePositions(&model.block()) - 1;
    model.selectPosition(last);
    // Pitch class 4 is E. Starting from a position without E lowest makes sure that the symbol
    // itself causes the move.
    ASSERT_NE(lowestSoundingNote(model) % 12, 4);
    EXPECT_EQ(model.applyChordSymbol(QStringLiteral("A/E")), QString());
    EXPECT_EQ(state.chord().typeName(), QStringLiteral("Major"));
    const int chosen = state.chord().position();
    EXPECT_EQ(lowestSoundingNote(model) % 12, 4);
    // No earlier position may have E lowest. The chosen index was saved above because this loop
    // moves the position itself.
    for (int p = 0; p < chosen; ++p) {
        model.selectPosition(p);
        EXPECT_NE(lowestSoundingNote(model) % 12, 4) << p;
    }
}

TEST_F(CurrentChordTest, ASlashChordTheBlockLacksTakesTheMostPlayableVoicingWithThatBass) {
    // The table's C major fingerings have C or G lowest; C/E gets one with E lowest.
    EXPECT_EQ(model.applyChordSymbol(QStringLiteral("C/E")), QString());
    EXPECT_EQ(state.chord().typeName(), QStringLiteral("Major"));
    EXPECT_EQ(lowestSoundingNote(model) % 12, 4);
    // The fingering has to count as valid, so that the diagram and the players can use it like one
    // from the table.
    EXPECT_NE(model.currentFingering().valid, 0);
}

TEST_F(CurrentChordTest, ASlashChordNoPositionHasKeepsThePositionAndSaysSo) {
    choose(0, "Major");
    model.selectPosition(1);
    // C major's fingerings have C, E or G lowest, never F#.
    EXPECT_EQ(model.applyChordSymbol(QStringLiteral("C/F#")),
              QStringLiteral("No position of C has F# lowest: the position stays"));
    // The text here reports only the bass that could not be met. The chord itself is still C major
    // at the position chosen before.
    EXPECT_EQ(state.chord().position(), 1);
    EXPECT_EQ(state.chord().typeName(), QStringLiteral("Major"));
}

TEST_F(CurrentChordTest, WhatThePanelCannotShowChangesNothing) {
    // Neither the start chord nor the second position, so a reset to either default would be
    // noticed.
    choose(9, "Minor 7th (m7)");
    model.selectPosition(1);
    // One row for each way to fail: an unreadable rest, a wrong root letter, empty text, a
    // readable chord that the list lacks, and the sign for no chord.
    const struct {
        const char *symbol;
        const char *report;
    } cases[] = {
        {"Cmaj7q", "Cannot read \"q\" of the chord symbol \"Cmaj7q\": the panel keeps its chord"},
        {"H7", "A chord symbol starts with its root, A to G, not \"H\": the panel keeps its chord"},
        {"", "No chord symbol given: the panel keeps its chord"},
        {"Cmaj9", "Cmaj9 is not in the chord panel's list"},
        {"N.C.", "N.C. is no chord: the panel keeps its chord"},
    };
    for (const auto &c : cases) {
        host.calls.clear();
        EXPECT_EQ(model.applyChordSymbol(QString::fromUtf8(c.symbol)), QString::fromUtf8(c.report)) << c.symbol;
        // Not even a changed signal may go out, since nothing on the panel is different.
        EXPECT_TRUE(host.calls.empty()) << c.symbol;
        EXPECT_EQ(state.chord().root(), 9);
        EXPECT_EQ(state.chord().typeName(), QStringLiteral("Minor 7th (m7)"));
        EXPECT_EQ(state.chord().position(), 1);
    }
}

} // namespace
