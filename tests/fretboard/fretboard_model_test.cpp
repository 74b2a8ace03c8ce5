/*
 * Checks how the fretboard model turns a chord or a scale into lit cells and roots, and how it
 * behaves once that display is frozen for editing. A fill input goes to fillFretboard, which
 * writes a notes layer and a roots layer; toggleLock copies both into the configuration. From then
 * on the move, check and mark calls change the configuration, while the notes layer stays as it
 * was for comparison. Other tests cover the texts and command states worked out from a panel point
 * and the model.
 */
#include "fretboard/fretboard_model.h"

#include <gtest/gtest.h>

#include <set>

#include "res/ids.h"
#include "zv_scale.h"

namespace {

// position counts from 0, so the fifth position is 4. GetChord fills the block with the shapes for
// the root and type; key and scaleMask stay at their defaults.
FretFillInput chord(int root, const char *type, int position, int mode, bool octaveShift = false) {
    FretFillInput in;
    in.mode = mode;
    in.root = root;
    GetChord(root, type, &in.block);
    in.position = position;
    in.octaveShift = octaveShift;
    return in;
}

// Collects the lit cells as {string, fret} pairs, taking any non-zero value as lit, so tests can
// state an expected shape without caring which value the model stores.
std::set<std::pair<int, int>> litCells(const FretboardLayer &layer) {
    std::set<std::pair<int, int>> cells;
    for (int s = 0; s < kFretboardStrings; ++s) {
        for (int f = 0; f < kFretboardFrets; ++f) {
            if (layer[s][f] != 0) {
                cells.insert({s, f});
            }
        }
    }
    return cells;
}

int countOn(const FretboardLayer &layer) {
    return static_cast<int>(litCells(layer).size());
}

} // namespace

// The points include both sides of the board's edges: x 30 is still fret 0 and 29 is off the
// board, x 524 is fret 24 and 525 is off, and the same goes for y 7 against 6 and 96 against 97.
TEST(FretboardTracing, TextsAtPanelPoints) {
    const struct {
        QPoint point;
        const char *text;
    } cases[] = {
        {{34, 89}, "str: Lo E - fr: 0 - note: E"},
        {{524, 7}, "str: Hi E - fr: 24 - note: E"},
        {{29, 50}, "No string selected"},
        {{200, 97}, "No string selected"},
        {{525, 50}, "No string selected"},
        {{100, 6}, "No string selected"},
        // String 1 at fret 3.
        {{90, 75}, "str: A - fr: 3 - note: C"},
        {{75, 50}, "str: G - fr: 2 - note: A"},
        {{30, 96}, "str: Lo E - fr: 0 - note: E"},
        {{505, 21}, "str: Hi E - fr: 24 - note: E"},
        {{45, 22}, "str: B - fr: 1 - note: C"},
        {{65, 37}, "str: G - fr: 2 - note: A"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(tracingText(c.point), QString::fromLatin1(c.text)) << c.point.x() << "," << c.point.y();
    }
}

TEST(FretboardTracing, SharpNotesUseTheNoteNameTable) {
    EXPECT_EQ(tracingText({50, 89}), QStringLiteral("str: Lo E - fr: 1 - note: F"));
    EXPECT_EQ(tracingText({70, 89}), QStringLiteral("str: Lo E - fr: 2 - note: F#\\Gb"));
}

TEST(FretboardTables, NotesAndMidiNotes) {
    EXPECT_EQ(fretMidiNote(3, 2), 57);
    EXPECT_EQ(fretMidiNote(0, 0), 40);
    EXPECT_EQ(fretMidiNote(5, 24), 88);
    EXPECT_EQ(fretNote(1, 3), 0);
    EXPECT_EQ(fretNote(5, 24), 4);
    for (int s = 0; s < 6; ++s) {
        for (int f = 0; f < 25; ++f) {
            EXPECT_EQ(fretNote(s, f), fretMidiNote(s, f) % 12) << s << "," << f;
        }
    }
}

TEST(FretboardModes, SortedEntriesGiveTheModeNumbers) {
    // The mode constants are indexes into the sorted list, not into fretboardModeEntries().
    // Renaming an entry can change its place and so the number that stands for it.
    const QStringList sorted = sortedFretboardModeEntries();
    ASSERT_EQ(sorted.size(), kFretboardModeCount);
    EXPECT_EQ(sorted.at(kModeCurrentChord), QStringLiteral("Current chord"));
    EXPECT_EQ(sorted.at(kModeAllNotes), QStringLiteral("Current chord - All notes"));
    EXPECT_EQ(sorted.at(kModeAllPositions), QStringLiteral("Current chord - All positions"));
    EXPECT_EQ(sorted.at(kModeAllScales), QStringLiteral("Scale manager - All known scales :"));
    EXPECT_EQ(sorted.at(kModeScaleMatches), QStringLiteral("Scale manager - Scale matches :"));
    EXPECT_EQ(fretboardModeEntries().at(1), QStringLiteral("Current chord - All positions"));
}

TEST(FretboardFill, CurrentChordLightsThePositionAndItsRoots) {
    // C major position 1: 8 10 10 9 8 8.
    FretboardLayer notes, roots;
    fillFretboard(chord(0, "Major", 0, kModeCurrentChord), notes, roots);
    EXPECT_EQ(litCells(notes),
              (std::set<std::pair<int, int>>{{0, 8}, {1, 10}, {2, 10}, {3, 9}, {4, 8}, {5, 8}}));
    // A lit cell is a root when its note equals the chord's root. Low E fret 8 is 48, D fret 10 is
    // 60 and high E fret 8 is 72, all divisible by 12 and so C; the other three strings give G, E
    // and G.
    EXPECT_EQ(litCells(roots), (std::set<std::pair<int, int>>{{0, 8}, {2, 10}, {5, 8}}));
}

TEST(FretboardFill, CurrentChordSkipsMutedStringsAndShiftsAnOctave) {
    // C major position 3: muted, muted, 10 12 13 12.
    FretboardLayer notes, roots;
    // Frets 10, 12, 13 and 12 move up to 22, 24, 25 and 24. The board ends at fret 24, so the cell
    // at 25 is dropped and does not wrap round.
    fillFretboard(chord(0, "Major", 2, kModeCurrentChord, true), notes, roots);
    // The B string's fret 13 would land on 25.
    EXPECT_EQ(litCells(notes), (std::set<std::pair<int, int>>{{2, 22}, {3, 24}, {5, 24}}));
    EXPECT_EQ(litCells(roots), (std::set<std::pair<int, int>>{{2, 22}}));
    // The octave shift lights only f + 12, never f.
    fillFretboard(chord(0, "Major", 0, kModeCurrentChord, true), notes, roots);
    EXPECT_EQ(litCells(notes),
              (std::set<std::pair<int, int>>{{0, 20}, {1, 22}, {2, 22}, {3, 21}, {4, 20}, {5, 20}}));
}

TEST(FretboardFill, CurrentChordBeyondTheLastFretIsNotLit) {
    FretFillInput in;
    in.mode = kModeCurrentChord;
    in.root = 4;
    // A hand-made shape to test the upper limit: shifted up, its frets are 24, 26, 26, 25, 24 and
    // 27, so just the two strings at 24 remain. valid marks the position as one to light.
    ChordPosition &p = in.block.positions[0];
    p.valid = 1;
    const std::uint8_t frets[6] = {12, 14, 14, 13, 12, 15};
    std::copy(std::begin(frets), std::end(frets), p.frets);
    in.octaveShift = true;
    FretboardLayer notes, roots;
    fillFretboard(in, notes, roots);
    EXPECT_EQ(litCells(notes), (std::set<std::pair<int, int>>{{0, 24}, {4, 24}}));
}

TEST(FretboardFill, InvalidPositionLightsNothing) {
    FretboardLayer notes, roots;
    // Both layers start with a lit cell, so a count of 0 shows that fillFretboard clears them even
    // when there is nothing to draw.
    notes[0][0] = 1;
    roots[1][1] = 1;
    fillFretboard(chord(0, "Major", 6, kModeCurrentChord), notes, roots);
    EXPECT_EQ(countOn(notes), 0);
    EXPECT_EQ(countOn(roots), 0);
    fillFretboard(chord(0, "No such type", 0, kModeAllNotes), notes, roots);
    EXPECT_EQ(countOn(notes), 0);
}

TEST(FretboardFill, AllNotesOfOpenEMajor) {
    FretboardLayer notes, roots;
    fillFretboard(chord(4, "Major", 0, kModeAllNotes), notes, roots);
    for (int s = 0; s < 6; ++s) {
        for (int f = 0; f < 25; ++f) {
            const int n = fretNote(s, f);
            // Checked in both directions: chord notes must be lit and the others dark. E major is
            // E, G# and B, which are 4, 8 and 11.
            EXPECT_EQ(notes[s][f] != 0, n == 4 || n == 8 || n == 11) << s << "," << f;
            EXPECT_EQ(roots[s][f] != 0, n == 4) << s << "," << f;
        }
    }
    // The low E string's own cells count like any other.
    EXPECT_NE(notes[0][0], 0);
    EXPECT_NE(notes[0][7], 0);
    EXPECT_NE(notes[0][4], 0);
}

TEST(FretboardFill, AllNotesIgnoresTheOctaveShift) {
    FretboardLayer a, ra, b, rb;
    fillFretboard(chord(4, "Major", 0, kModeAllNotes, false), a, ra);
    fillFretboard(chord(4, "Major", 0, kModeAllNotes, true), b, rb);
    // This mode lights a chord note wherever it occurs, so the upper octave is lit already and the
    // shift has nothing to add.
    EXPECT_EQ(a, b);
    EXPECT_EQ(ra, rb);
}

TEST(FretboardFill, AllPositionsIsTheUnionAndTheOctaveAddsFPlus12) {
    const FretFillInput plain = chord(0, "Major", 0, kModeAllPositions);
    std::set<std::pair<int, int>> expected, shifted, roots;
    // The expected sets are built here from the same shapes, independently of the fill code.
    // Unlike the single position mode, which moves the shape up, this mode keeps fret f and adds f
    // + 12 where it fits.
    for (const ChordPosition &p : plain.block.positions) {
        if (!p.valid) {
            continue;
        }
        for (int s = 0; s < 6; ++s) {
            if (p.frets[s] < 24) {
                expected.insert({s, p.frets[s]});
                shifted.insert({s, p.frets[s]});
                // 12 gives 24 and still fits; 13 gives 25, which leaves just the unshifted cell.
                if (p.frets[s] + 12 <= 24) {
                    shifted.insert({s, p.frets[s] + 12});
                }
                if (fretNote(s, p.frets[s]) == 0) {
                    roots.insert({s, p.frets[s]});
                }
            }
        }
    }
    FretboardLayer notes, rootLayer;
    fillFretboard(plain, notes, rootLayer);
    EXPECT_EQ(litCells(notes), expected);
    EXPECT_EQ(litCells(rootLayer), roots);
    EXPECT_TRUE(notes[1][3] && notes[0][8]); // positions 2 and 1

    FretFillInput up = plain;
    up.octaveShift = true;
    fillFretboard(up, notes, rootLayer);
    EXPECT_EQ(litCells(notes), shifted);
    // Both f and f + 12: position 1's low E at fret 8 and 20, position 3's
    // high E at 12 and 24, but its B string at 13 has no room above.
    EXPECT_TRUE(notes[0][8] && notes[0][20]);
    EXPECT_TRUE(notes[5][12] && notes[5][24]);
    EXPECT_TRUE(notes[4][13]);
}

TEST(FretboardFill, ScaleModesLightTheScaleInTheKey) {
    FretFillInput in;
    in.mode = kModeAllScales;
    in.key = 2; // D
    // GetScale is not told the key, so its mask is relative to the tonic and fillFretboard moves
    // it to D. The D major notes are therefore 2, 4, 6, 7, 9, 11 and, past the octave, 13 % 12 =
    // 1.
    GetScale(in.scaleMask.data(), "Ionic (Major)");
    FretboardLayer notes, roots;
    fillFretboard(in, notes, roots);
    const std::set<int> dMajor = {2, 4, 6, 7, 9, 11, 1};
    for (int s = 0; s < 6; ++s) {
        for (int f = 0; f < 25; ++f) {
            EXPECT_EQ(notes[s][f] != 0, dMajor.count(fretNote(s, f)) == 1) << s << "," << f;
            EXPECT_EQ(roots[s][f] != 0, fretNote(s, f) == 2) << s << "," << f;
        }
    }
    in.mode = kModeScaleMatches;
    FretboardLayer notes4, roots4;
    fillFretboard(in, notes4, roots4);
    EXPECT_EQ(notes4, notes);
    EXPECT_EQ(roots4, roots);
}

TEST(FretboardConfiguration, LockFreezesTheDisplayAndMoveLeftRotates) {
    FretboardModel model;
    // E major position 1 (0 2 2 1 0 0): D string fret 2 and open strings.
    model.toggleLock(chord(4, "Major", 0, kModeCurrentChord));
    ASSERT_TRUE(model.freeMode());
    // Locking fills the display from the input and copies it, so the configuration starts as what
    // was shown. The moves below change the copy and leave notes and roots alone.
    EXPECT_EQ(model.config.checked, model.notes);
    EXPECT_EQ(model.config.marked, model.roots);
    EXPECT_NE(model.config.checked[0][0], 0);

    model.moveLeft();
    EXPECT_EQ(model.config.checked[0][24], 1); // fret 0 went round to fret 24
    EXPECT_EQ(model.config.checked[2][1], 1);  // fret 2 moved to fret 1
    EXPECT_EQ(model.config.checked[2][2], 0);
    EXPECT_EQ(model.config.marked[0][24], 1);

    model.moveRight();
    EXPECT_EQ(model.config.checked, model.notes);
    model.moveRight();
    EXPECT_EQ(model.config.checked[2][3], 1);
    EXPECT_EQ(model.config.checked[0][1], 1);
}

TEST(FretboardConfiguration, MoveRightBringsFret24RoundToTheNut) {
    FretboardModel model;
    model.toggleLock({});
    model.config.checked[2][24] = 1;
    model.config.marked[3][0] = 1;
    model.moveRight();
    EXPECT_EQ(model.config.checked[2][0], 1);
    EXPECT_EQ(model.config.checked[2][24], 0);
    EXPECT_EQ(model.config.marked[3][1], 1);
    // Two steps left from here: the checked note at fret 0 goes to 24 and then 23, while the mark
    // at 1 goes to 0 and then 24.
    model.moveLeft();
    model.moveLeft();
    EXPECT_EQ(model.config.checked[2][23], 1);
    EXPECT_EQ(model.config.marked[3][24], 1);
}

TEST(FretboardConfiguration, RelockReplacesTheEarlierConfiguration) {
    FretboardModel model;
    model.toggleLock(chord(4, "Major", 0, kModeCurrentChord));
    model.setLastPointer({300, 50}); // string 3, fret 13
    model.toggleCheckAtPointer();
    model.config.title = QStringLiteral("edited");
    // A second toggleLock leaves free configuration mode and keeps the configuration. Locking once
    // more overwrites it from the new input, so the edit at {3, 13} is gone.
    model.toggleLock({});
    EXPECT_FALSE(model.freeMode());
    EXPECT_EQ(model.config.checked[3][13], 1); // kept while unlocked

    const FretFillInput cMajor = chord(0, "Major", 0, kModeCurrentChord);
    model.toggleLock(cMajor);
    FretboardLayer notes, roots;
    fillFretboard(cMajor, notes, roots);
    EXPECT_EQ(model.config.checked, notes);
    EXPECT_EQ(model.config.marked, roots);
    EXPECT_EQ(model.config.checked[3][13], 0);
}

TEST(FretboardConfiguration, CheckAndMarkToggleTheCellUnderTheLastPointer) {
    FretboardModel model;
    model.setLastPointer({75, 50});
    // Not in free configuration mode: disabled, nothing changes.
    model.toggleCheckAtPointer();
    EXPECT_EQ(countOn(model.config.checked), 0);
    EXPECT_FALSE(fretboardCommandState(ID_FRET_CHECK, model, true, true)->enabled);

    model.toggleLock({});
    const CommandState check = *fretboardCommandState(ID_FRET_CHECK, model, true, true);
    EXPECT_TRUE(check.enabled);
    EXPECT_EQ(check.checked, false);
    model.toggleCheckAtPointer();
    EXPECT_EQ(model.config.checked[3][2], 1);
    EXPECT_EQ(fretboardCommandState(ID_FRET_CHECK, model, true, true)->checked, true);
    model.toggleMarkAtPointer();
    EXPECT_EQ(model.config.marked[3][2], 1);
    EXPECT_EQ(fretboardCommandState(ID_FRET_MARK, model, true, true)->checked, true);

    // Any non-zero value counts as on and toggles to 0.
    model.config.checked[3][2] = 7;
    model.toggleCheckAtPointer();
    EXPECT_EQ(model.config.checked[3][2], 0);

    // Off the board (the keyboard's menu point): disabled.
    model.setLastPointer(kKeyboardMenuPoint);
    EXPECT_FALSE(fretboardCommandState(ID_FRET_CHECK, model, true, true)->enabled);
    EXPECT_FALSE(fretboardCommandState(ID_FRET_MARK, model, true, true)->enabled);
    model.toggleMarkAtPointer();
    EXPECT_EQ(countOn(model.config.marked), 1);
}

TEST(FretboardConfiguration, NewAndRemoveAllMarks) {
    FretboardModel model;
    model.toggleLock(chord(4, "Major", 0, kModeCurrentChord));
    model.config.title = QStringLiteral("t");
    model.config.comments = QStringLiteral("c");
    model.removeAllMarks();
    EXPECT_EQ(countOn(model.config.marked), 0);
    EXPECT_GT(countOn(model.config.checked), 0);
    // Removing the marks left the checked notes; a new configuration clears those and the texts
    // too, but stays in free configuration mode.
    model.newConfiguration();
    EXPECT_EQ(countOn(model.config.checked), 0);
    EXPECT_TRUE(model.config.title.isEmpty());
    EXPECT_TRUE(model.config.comments.isEmpty());
    EXPECT_TRUE(model.freeMode());
}

TEST(FretboardConfiguration, WhichClicksSound) {
    FretboardModel model;
    model.fill(chord(4, "Major", 0, kModeCurrentChord));
    const BoardCell lit{2, 2}, unlit{2, 5};
    // With the second argument false an unlit cell plays too. With it true the model asks the
    // displayed notes while unlocked and the checked layer while locked, which is why the same lit
    // cell falls silent once an empty board is frozen.
    EXPECT_TRUE(model.cellPlays(unlit, false));
    EXPECT_TRUE(model.cellPlays(lit, true));
    EXPECT_FALSE(model.cellPlays(unlit, true));

    model.toggleLock({}); // freezes an empty board
    EXPECT_FALSE(model.cellPlays(lit, true));
    model.config.checked[2][5] = 1;
    EXPECT_TRUE(model.cellPlays(unlit, true));
    EXPECT_TRUE(model.cellPlays(lit, false));
}

TEST(FretboardCommands, RulesFollowVisibilityAndFreeMode) {
    FretboardModel model;
    const int configCommands[] = {ID_FRET_NEW_CONFIG,      ID_FRET_OPEN_CONFIG, ID_FRET_SAVE_CONFIG,
                                  ID_FRET_CONFIG_COMMENTS, ID_FRET_MOVE_LEFT,   ID_FRET_MOVE_RIGHT,
                                  ID_FRET_REMOVE_MARKS};
    // These commands need both free configuration mode and a true last argument. Here the first is
    // absent; below, the mode is on and the argument is tried both ways.
    for (int id : configCommands) {
        EXPECT_FALSE(fretboardCommandState(id, model, true, true)->enabled) << id;
    }
    EXPECT_EQ(fretboardCommandState(ID_FRET_LOCK_CONFIG, model, true, true)->checked, false);
    EXPECT_EQ(fretboardCommandState(ID_FRET_MOUSE_TRACING, model, false, true)->checked, false);
    EXPECT_FALSE(fretboardCommandState(ID_FRET_MOUSE_TRACING, model, true, false)->enabled);
    EXPECT_FALSE(fretboardCommandState(ID_FRET_SETTINGS, model, true, false)->enabled);
    EXPECT_TRUE(fretboardCommandState(ID_REDRAW_FRETBOARD, model, true, false)->enabled);

    model.toggleLock({});
    for (int id : configCommands) {
        EXPECT_TRUE(fretboardCommandState(id, model, true, true)->enabled) << id;
        EXPECT_FALSE(fretboardCommandState(id, model, true, false)->enabled) << id;
    }
    EXPECT_EQ(fretboardCommandState(ID_FRET_LOCK_CONFIG, model, true, true)->checked, true);
    // An id the fretboard does not handle gives no state at all, which a caller can tell from a
    // disabled one.
    EXPECT_FALSE(fretboardCommandState(ID_CHORD_STRUM, model, true, true).has_value());
}
