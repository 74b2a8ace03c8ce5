// The tuning and the capo as the program uses them: read from the profile,
// the chord panel's fingerings, pitches and root marks, the capo's shape,
// the fretboard's fill and texts, chord info and the sequence's notes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>

#include <cstring>
#include <set>

#include "chordpanel/chord_info.h"
#include "chordpanel/chord_settings_dialog.h"
#include "chordpanel/current_chord.h"
#include "chordpanel/tuning_dialog.h"
#include "data/chord.h"
#include "fretboard/chord_namer_dialog.h"
#include "fretboard/fretboard_model.h"
#include "qt_test_app.h"
#include "scratch_profile.h"
#include "sequence/sequence_events.h"
#include "sequence/transpose_dialog.h"
#include "settings/app_state.h"
#include "settings/current_chord_store.h"
#include "settings/profile.h"
#include "settings/tuning_store.h"
#include "shell/tuning_commands.h"
#include "voicing_search.h"

namespace {

// Set up at namespace scope, before the test bodies run: Qt widgets may be built only once a
// QApplication exists, and the dialog tests below build several.
const auto &kQtApp = testAppEnvironment<QApplication>();

// Takes a preset's name ("Drop D", "DADGAD") or six notes from the lowest string up ("B1 E2 A2 D3
// F#3 B3"). The parse result is dereferenced unchecked, so the text must be one that parses.
voicing::Tuning tuningOf(const char *text) {
    return *voicing::parseTuning(text);
}

// Puts the state on root and type, and the panel's model on them.
void showChord(AppState &state, CurrentChordModel &model, int root, const char *type, int position) {
    // The cast just marks the parameter as used: the model was built on the same state and picks
    // the chord up from there.
    static_cast<void>(model);
    // root counts semitones from C, so 2 is D, 9 is A and 11 is B; the same number picks the
    // displayed name from the entries.
    state.chord().setChord(root, CurrentChordModel::rootEntries().at(root), QString::fromLatin1(type), position);
}

// One state goes through all the loads, so a fallback has to overwrite what the load before it
// left behind, not merely skip the bad values.
TEST(TuningProfile, ReadsTheTuningAndCapoOrFallsBackToStandard) {
    ScratchProfile scratch;
    Profile profile;
    AppState state;
    loadTuning(state, profile);
    EXPECT_TRUE(state.tuning().isStandard()) << "an empty profile";

    // Just the notes and the capo are handed over, so the name "Drop D" must be found again from
    // the notes on loading.
    profile.setTuning(QStringLiteral("D2 A2 D3 G3 B3 E4"), 3);
    loadTuning(state, profile);
    EXPECT_EQ(state.tuning().tuning().name, "Drop D");
    EXPECT_EQ(state.tuning().capo(), 3);

    struct Case {
        const char *notes;
        int capo;
    };
    // Too few strings, a note that does not exist, and capos just outside 0 to 12. The state
    // enters the loop with capo 3, so a load that ignored the first bad entry would fail the check
    // for 0.
    for (const Case &bad : {Case{"D2 A2 D3", 0}, Case{"Z9 A2 D3 G3 B3 E4", 0}, Case{"D2 A2 D3 G3 B3 E4", 13},
                            Case{"D2 A2 D3 G3 B3 E4", -1}}) {
        profile.setTuning(QString::fromLatin1(bad.notes), bad.capo);
        loadTuning(state, profile);
        EXPECT_EQ(state.tuning().capo(), 0) << bad.notes << " capo " << bad.capo;
    }
    // The loop looks at the capo alone; this checks that unreadable notes give standard tuning
    // too.
    profile.setTuning(QStringLiteral("Z9 A2 D3 G3 B3 E4"), 0);
    loadTuning(state, profile);
    EXPECT_TRUE(state.tuning().tuning().isStandard());

    // Back to standard tuning: the keys leave the profile.
    profile.setTuning(QStringLiteral("E2 A2 D3 G3 B3 E4"), 0);
    // Absent keys load as standard tuning without a capo, as the empty profile showed, so the
    // defaults need no entry.
    EXPECT_FALSE(profile.settings().contains(QString::fromLatin1(ProfileKeys::kTuning)));
    EXPECT_FALSE(profile.settings().contains(QString::fromLatin1(ProfileKeys::kCapo)));
}

// Empty text means there is nothing to report. A capo alone still names the tuning, and a capo of
// 0 drops its part of the text.
TEST(TuningStatus, NamesTheTuningAndCapoWhenNotStandard) {
    TuningSettings strings;
    EXPECT_EQ(tuningStatusText(strings), QString());
    strings.capo = 2;
    EXPECT_EQ(tuningStatusText(strings), QStringLiteral("Tuning: Standard, capo 2"));
    strings.tuning = tuningOf("DADGAD");
    EXPECT_EQ(tuningStatusText(strings), QStringLiteral("Tuning: DADGAD, capo 2"));
    strings.capo = 0;
    // These notes match no preset, so the text lists them in place of a name.
    strings.tuning = tuningOf("B1 E2 A2 D3 F#3 B3");
    EXPECT_EQ(tuningStatusText(strings), QStringLiteral("Tuning: B1 E2 A2 D3 F#3 B3"));
}

TEST(TuningInChordPanel, DropDGivesTheEnginesFingeringsSoundingTheLowD) {
    AppState state;
    state.tuning().setTuning(tuningOf("Drop D"));
    CurrentChordModel model(state);
    showChord(state, model, 2, "Major", 0);
    ChordVoicing engine;
    // Zeroed first so that a position the search does not fill holds zeros, not stray stack bytes,
    // when the loop compares all ZV_POSITIONS.
    std::memset(&engine, 0, sizeof engine);
    voicing::findVoicings(2, "Major", state.tuning().tuning(), &engine);
    for (int i = 0; i < ZV_POSITIONS; ++i)
        EXPECT_EQ(std::memcmp(model.block().positions[i].frets, engine.positions[i].frets, 6), 0);
    // The open strings 38 45 50 55 59 64 plus the frets 0 0 0 2 3 2.
    EXPECT_EQ(model.currentPitches(), (std::array<unsigned char, 6>{38, 45, 50, 57, 62, 66}));
    // The setting is written straight into the state, so the model is told through
    // settingsChanged() before the diagram is read.
    state.chordPanel.chordMarkRootNote = 1;
    model.settingsChanged();
    const ChordDiagramInput input = model.diagramInput();
    // D is 2 modulo 12: 38, 50 and 62 leave 2, while 45, 57 and 66 leave 9, 9 and 6.
    EXPECT_EQ(input.rootFlags, (std::array<int, 6>{1, 0, 1, 0, 1, 0}));
    EXPECT_EQ(input.stringNames[0], QStringLiteral("D"));
    EXPECT_EQ(input.stringNames[5], QStringLiteral("E"));
    // Without a capo the shape and the chord are the same, so there is no text to show.
    EXPECT_TRUE(model.capoShapeText().isEmpty());
}

// A capo raises the open strings, so the fingered shape lies that many semitones below the chord:
// A is 9, and 9 - 2 = 7 is the G shape. The expected fingerings are therefore the library's own
// for G.
TEST(TuningInChordPanel, ACapoShowsTheShapeAndSoundsTheChord) {
    AppState state;
    state.tuning().setCapo(2);
    CurrentChordModel model(state);
    showChord(state, model, 9, "Major", 0);
    ChordVoicing g;
    std::memset(&g, 0, sizeof g);
    GetChord(7, "Major", &g);
    for (int i = 0; i < ZV_POSITIONS; ++i)
        EXPECT_EQ(std::memcmp(model.block().positions[i].frets, g.positions[i].frets, 6), 0);
    EXPECT_EQ(model.capoShapeText(), QStringLiteral("A Major \u2014 G shape, capo 2"));
    // Both roots as the chord's key spells them.
    state.tuning().setCapo(1);
    // Root 11 less capo 1 is 10, which could be written A# or Bb; B Major takes the flat. For D
    // minor below, 2 - 1 = 1 is written C#.
    showChord(state, model, 11, "Major", 0);
    EXPECT_EQ(model.capoShapeText(), QStringLiteral("B Major \u2014 Bb shape, capo 1"));
    showChord(state, model, 2, "Minor (m)", 0);
    EXPECT_EQ(model.capoShapeText(), QStringLiteral("D Minor (m) \u2014 C# shape, capo 1"));
    state.tuning().setCapo(2);
    showChord(state, model, 9, "Major", 0);
    // Every position sounds A major: A, C# and E only, A among them.
    for (int i = 0; i < GetAvailablePositions(&model.block()); ++i) {
        // The position is moved through the state, and currentPitches() must follow it without a
        // new chord being set.
        state.chord().setPosition(i);
        for (unsigned char pitch : model.currentPitches()) {
            // A pitch of 0 marks a silent string; left in, it would count as a C, 0 modulo 12. The
            // notes allowed are A, C# and E: 9, 1 and 4.
            if (pitch != 0) {
                EXPECT_TRUE(pitch % 12 == 9 || pitch % 12 == 1 || pitch % 12 == 4) << int(pitch);
            }
        }
    }
    EXPECT_TRUE(model.diagramInput().stringNames[0].isEmpty()) << "standard strings keep the standard names";
}

TEST(TuningInChordPanel, StandardTuningIsTheLibrarysOwn) {
    AppState state;
    CurrentChordModel model(state);
    showChord(state, model, 0, "Major", 1);
    ChordVoicing table;
    std::memset(&table, 0, sizeof table);
    GetChord(0, "Major", &table);
    // Compares the whole struct byte for byte, not just the frets. Zeroing the table first gives a
    // known value to bytes that GetChord might leave alone.
    EXPECT_EQ(std::memcmp(&model.block(), &table, sizeof table), 0);
    std::array<unsigned char, 6> pitch{};
    // Position 1 is the one showChord() selected; the library's pitch function is the reference
    // for the model's own.
    GetAbsolutePitch(table.positions[1], pitch.data());
    EXPECT_EQ(model.currentPitches(), pitch);
}

// The layers are indexed by string, lowest first, and then by fret. The second half reuses them
// for another state, this time with a capo.
TEST(TuningOnFretboard, FillNotesAndTracingFollowTheTuningAndCapo) {
    AppState state;
    state.tuning().setTuning(tuningOf("Drop D"));
    state.chord().setChord(2, QStringLiteral("D"), QStringLiteral("Major"), 0);
    FretFillInput in = currentFillInput(state, {});
    FretboardLayer notes{}, roots{};
    fillFretboard(in, notes, roots);
    // 0 0 0 2 3 2: the open low D is lit and marked as a root.
    EXPECT_EQ(notes[0][0], 1);
    EXPECT_EQ(roots[0][0], 1);
    // String 4 is B3, 59; fret 3 makes it 62, a D, so this cell is a root as well.
    EXPECT_EQ(notes[4][3], 1);
    EXPECT_EQ(roots[4][3], 1);
    EXPECT_EQ(fretMidiNote(0, 0, state.tuning().tuning().open), 38);
    // 38 + 2 = 40, which is 4 modulo 12, an E: fretNote() leaves the octave out, while
    // fretMidiNote() keeps it.
    EXPECT_EQ(fretNote(0, 2, state.tuning().tuning().open), 4);
    // String 0 (bottom row), fret 0.
    const QPoint lowOpen(35, 7 + 5 * 15 + 5);
    EXPECT_EQ(tracingText(lowOpen, state.tuning().tuning().open), QStringLiteral("str: D2 - fr: 0 - note: D"));
    // Without open notes the text falls back to the standard string's name, "Lo E", and shows no
    // octave.
    EXPECT_EQ(tracingText(lowOpen), QStringLiteral("str: Lo E - fr: 0 - note: E"));

    // With the capo on 2, A Major's G shape 3 2 0 0 0 3 lights frets 5 4 2 2 2 5.
    AppState capo;
    capo.tuning().setCapo(2);
    capo.chord().setChord(9, QStringLiteral("A"), QStringLiteral("Major"));
    ChordVoicing g;
    GetChord(7, "Major", &g);
    for (int i = 0; i < GetAvailablePositions(&g); ++i) {
        // Finds the shape by its frets, so the test does not depend on the order in which the
        // library lists its positions.
        if (std::memcmp(g.positions[i].frets, "\x03\x02\x00\x00\x00\x03", 6) == 0)
            capo.chord().setPosition(i);
    }
    in = currentFillInput(capo, {});
    // The layers still hold the Drop D chord, so the fill must clear old marks: notes[2][0] was
    // lit by the open D string and has to be 0 afterwards.
    fillFretboard(in, notes, roots);
    const int lit[6] = {5, 4, 2, 2, 2, 5};
    for (int s = 0; s < 6; ++s) {
        EXPECT_EQ(notes[s][lit[s]], 1) << "string " << s;
        // lit[s] - 2 is the fret within the shape, such as 5 - 2 = 3 on string 0.
        EXPECT_EQ(notes[s][lit[s] - 2], 0) << "string " << s << ": not at the shape's own fret";
    }
    // 40 + 5 = 45, which is 9 modulo 12, the A.
    EXPECT_EQ(roots[0][5], 1) << "the low string sounds A at fret 5";
}

TEST(TuningInChordInfo, NamesTheStringsAndNotesOfTheTuning) {
    ChordVoicing block;
    voicing::findVoicings(2, "Major", tuningOf("Drop D"), &block);
    const ChordInfo info = makeChordInfo(QStringLiteral("D"), 2, QStringLiteral("Major"), block, 0, tuningOf("Drop D"));
    EXPECT_EQ(info.strings[0].label, QStringLiteral("D2"));
    // The second call leaves the tuning out, so string 2 is read in standard tuning, as an open
    // D3. That it equals the D2 here shows that this field carries no octave.
    EXPECT_EQ(info.strings[0].pitch, makeChordInfo(QStringLiteral("D"), 2, QStringLiteral("Major"), block, 0)
                                         .strings[2].pitch)
        << "the open low D reads as the open D string does";
    // Counted from the low D2: 38 - 38 = 0, 50 - 38 = 12 and 66 - 38 = 28.
    EXPECT_EQ(info.strings[0].halftones, QStringLiteral("0"));
    EXPECT_EQ(info.strings[2].halftones, QStringLiteral("12"));
    EXPECT_EQ(info.strings[5].halftones, QStringLiteral("28")) << "F#4 above D2";
}

// The chord stays the same between the two builds; what it sounds is decided by the open notes
// passed to buildSequenceSteps().
TEST(TuningInSequence, TheStepsSoundInTheTuningWithTheCapo) {
    std::vector<std::unique_ptr<CChord>> chords;
    auto chord = std::make_unique<CChord>();
    voicing::findVoicings(2, "Major", tuningOf("Drop D"), &chord->voicing);
    chord->position = 0;
    chord->patternLength = 1;
    // Switches on all rows of the single step, so that the low string is certain to be struck.
    for (int r = 0; r < kPatternRows; ++r)
        chord->pattern.setCell(r, 0, 1);
    chords.push_back(std::move(chord));

    TuningSettings strings;
    strings.tuning = tuningOf("Drop D");
    const SequenceSteps dropD = buildSequenceSteps(chords, 0, strings.openNotes());
    // Stops the test here if there is no step, since steps[0] is read next.
    ASSERT_EQ(dropD.steps.size(), 1u);
    std::set<int> notes(dropD.steps[0].notes.begin(), dropD.steps[0].notes.end());
    EXPECT_TRUE(notes.count(38)) << "the open low D";
    // openNotes() now includes the capo, so the low string rises from 38 to 40, and 38 must be
    // gone.
    strings.capo = 2;
    const SequenceSteps capo = buildSequenceSteps(chords, 0, strings.openNotes());
    notes = std::set<int>(capo.steps[0].notes.begin(), capo.steps[0].notes.end());
    EXPECT_TRUE(notes.count(40));
    EXPECT_FALSE(notes.count(38));
}

} // namespace

namespace {

TEST(TuningInChordSettings, TheSettingsDialogOpensTheTuningDialog) {
    ChordPanelSettings settings;
    CChordSettingsDlg dialog(settings, nullptr, QStringList(128, QStringLiteral("x")));
    // The button is missing until addTuningButton() supplies the action for it.
    EXPECT_EQ(dialog.findChild<QPushButton *>(QStringLiteral("TuningAndCapo")), nullptr);
    int opened = 0;
    dialog.addTuningButton([&opened] { ++opened; });
    auto *button = dialog.findChild<QPushButton *>(QStringLiteral("TuningAndCapo"));
    // Ends the test on a null pointer, which the lines below would dereference.
    ASSERT_NE(button, nullptr);
    // The & marks the shortcut letter and is part of the text that Qt returns.
    EXPECT_EQ(button->text(), QStringLiteral("&Tuning and capo..."));
    button->click();
    EXPECT_EQ(opened, 1);
}

} // namespace

namespace {

TEST(TuningDialog, PresetsFillTheStringsAndEditsMakeACustomTuning) {
    TuningSettings start;
    // A capo other than 0, so that it can be seen to survive the choice of a preset.
    start.capo = 4;
    TuningDialog dialog(start);
    auto *preset = dialog.findChild<QComboBox *>(QStringLiteral("preset"));
    auto *low = dialog.findChild<QComboBox *>(QStringLiteral("string0"));
    auto *capo = dialog.findChild<QSpinBox *>(QStringLiteral("capo"));
    ASSERT_TRUE(preset && low && capo);
    EXPECT_EQ(preset->currentIndex(), 0) << "Standard";
    EXPECT_EQ(capo->value(), 4);
    EXPECT_EQ(capo->maximum(), 12);
    EXPECT_EQ(low->itemText(0), QStringLiteral("B0"));
    EXPECT_EQ(low->itemText(low->count() - 1), QStringLiteral("E5"));

    // Setting the index in code does not send activated, which Qt keeps for the user's own
    // choices, so the test emits it too.
    preset->setCurrentIndex(5);
    emit preset->activated(5); // DADGAD, as the user picks it
    TuningSettings chosen = dialog.result();
    EXPECT_EQ(chosen.tuning.open, tuningOf("DADGAD").open);
    EXPECT_EQ(chosen.tuning.name, "DADGAD");
    EXPECT_EQ(chosen.capo, 4);

    // A string's box needs no activated: the change of index is enough to make the tuning custom.
    // C2 is 36, two below DADGAD's low D2 at 38.
    low->setCurrentIndex(low->findText(QStringLiteral("C2")));
    chosen = dialog.result();
    EXPECT_EQ(chosen.tuning.open[0], 36);
    EXPECT_EQ(chosen.tuning.name, "Custom");
    EXPECT_EQ(preset->currentText(), QStringLiteral("Custom"));
    // With D2 back, the six notes equal DADGAD again, so the preset is matched by its notes.
    low->setCurrentIndex(low->findText(QStringLiteral("D2")));
    EXPECT_EQ(preset->currentIndex(), 5) << "back on a preset's notes";
}

TEST(TransposeDialog, AsksHowFarWhichWayAndWhichChords) {
    TransposeDialog withoutSelection(false);
    EXPECT_FALSE(withoutSelection.findChild<QRadioButton *>(QStringLiteral("selected"))->isEnabled());
    // Asks for the selected chords although there is no selection: the dialog drops that part and
    // keeps the -3.
    withoutSelection.setRequest({-3, true});
    EXPECT_EQ(withoutSelection.request().semitones, -3);
    EXPECT_FALSE(withoutSelection.request().selectedOnly) << "no selection, the whole sequence";

    TransposeDialog dialog(true);
    auto *semitones = dialog.findChild<QSpinBox *>(QStringLiteral("semitones"));
    // The box holds the distance alone, 1 to 11; the sign comes from the direction button, so 7
    // with "down" becomes -7.
    EXPECT_EQ(semitones->minimum(), 1);
    EXPECT_EQ(semitones->maximum(), 11);
    semitones->setValue(7);
    dialog.findChild<QRadioButton *>(QStringLiteral("down"))->setChecked(true);
    dialog.findChild<QRadioButton *>(QStringLiteral("selected"))->setChecked(true);
    EXPECT_EQ(dialog.request().semitones, -7);
    EXPECT_TRUE(dialog.request().selectedOnly);
}

} // namespace

namespace {

TEST(TuningInNamer, ReadsTheCheckedCellsInTheTuningAndShowsTheEnginesPosition) {
    AppState state{QStringLiteral("/tmp")};
    state.tuning().setTuning(tuningOf("Drop D"));
    FretboardModel model;
    model.toggleLock(FretFillInput{});
    // Clears the grid after the lock, so that just the six cells set below are checked.
    for (auto &string : model.config.checked)
        string.fill(0);
    // In Drop D these frets sound D A D A D F#, a D major chord; in standard tuning string 0 would
    // add an E.
    const int frets[6] = {0, 0, 0, 2, 3, 2};
    for (std::size_t s = 0; s < 6; ++s)
        model.config.checked[s][static_cast<std::size_t>(frets[s])] = 1;
    std::vector<int> sent;
    CChordNamerDlg dialog(state, model, [&sent](int id) { sent.push_back(id); });
    // Without a reading, topLevelItem(0) would be null and the next line would crash.
    ASSERT_GE(dialog.readingsList()->topLevelItemCount(), 1);
    EXPECT_EQ(dialog.readingsList()->topLevelItem(0)->text(0), QStringLiteral("D Major"));
    // The test selects no row beforehand, yet the Major chord and its position must reach the
    // state.
    dialog.showChord();
    EXPECT_EQ(state.chord().typeName(), QStringLiteral("Major"));
    EXPECT_EQ(state.chord().position(), 0) << "the engine's 0 0 0 2 3 2";
}

} // namespace
