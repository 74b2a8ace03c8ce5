/*
 * Tests the player that strums a chord, steps through it as an arpeggio and loops a pattern grid,
 * by reading the MIDI messages it leaves in a recording backend. The fixture opens a MIDI output
 * on that backend, and the recorded messages are turned into short words for comparison. Strums
 * and arpeggio ticks called by hand can be checked at once on the test's own thread. The
 * arpeggio's timer needs the Qt event loop, while continuous play runs on a timer thread, so those
 * tests have to wait. The tick period, note table and release step are checked as plain functions,
 * without a player.
 */
#include <gtest/gtest.h>

#include "message_recorder.h"
#include "qt_test_app.h"
#include "sound/chord_players.h"
#include "sound/midi_out.h"
#include "sound/recording_backend.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// MIDI notes from string 0, the low E, up to string 5, the high E.
const ChordPitches openE = {40, 47, 52, 56, 59, 64};
// A pitch of 0 means that the string is not played. The others are the open 50, 55, 59 and 64 plus
// frets 0, 2, 3 and 2.
const ChordPitches openD = {0, 0, 50, 57, 62, 66}; // strings 0 and 1 silent

// "on 64", "off 40" on the chord channel at velocity 127, "reset"; anything
// else is spelt out so that it shows in a failure.
std::vector<std::string> spelt(const std::vector<RecordedMidi> &messages) {
    std::vector<std::string> out;
    for (const RecordedMidi &m : messages) {
        // Handled first, because a reset is not a short message whose word could be taken apart.
        if (m.kind == MidiEventKind::Reset) {
            out.push_back("reset");
            continue;
        }
        // The status byte holds the kind of message in its high half and the channel in its low
        // half, so adding chordChannel to 0x90 or 0x80 checks both at once.
        const int status = shortStatus(m.word);
        const std::string note = std::to_string(shortData1(m.word));
        if (m.kind == MidiEventKind::Short && shortData2(m.word) == 127 && status == 0x90 + chordChannel)
            out.push_back("on " + note);
        else if (m.kind == MidiEventKind::Short && shortData2(m.word) == 127 && status == 0x80 + chordChannel)
            out.push_back("off " + note);
        else
            out.push_back("other " + std::to_string(m.word));
    }
    return out;
}

// Gives each test a fresh output, recorder, timer service and player. The player is handed
// patternLength and staccato as the fixture's own variables, and tests change them later to steer
// it; they are atomic because the timer thread reads them during play.
class ChordPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        testApp<QCoreApplication>();
        auto backend = std::make_unique<RecordingBackend>();
        // The raw pointer is taken before the move, since midi owns the backend afterwards. It can
        // be used for as long as midi keeps that backend.
        recorder = backend.get();
        midi.Open({std::move(backend), MidiOpenError::None});
        player = std::make_unique<ChordPlayer>(midi, timers, patternLength, staccato);
    }

    std::vector<std::string> heard() const { return spelt(recorder->messages()); }

    // Waits for count messages (continuous play runs on the timer thread).
    void waitFor(std::size_t count) const { ASSERT_TRUE(recorder->waitFor(count, 10s)) << recorder->size(); }

    // Members are destroyed in reverse order, so the player, declared last, goes first, while the
    // output, the timers and the two settings it uses still exist.
    CMidiOut midi;
    RecordingBackend *recorder = nullptr;
    TimerService timers;
    std::atomic<std::int32_t> patternLength{32};
    std::atomic<std::int32_t> staccato{0};
    std::unique_ptr<ChordPlayer> player;
};

// The silent strings 0 and 1 of openD send nothing, not even a note off. With the octave shift
// each pitch rises by 12, from 40 to 52 up to 64 to 76.
TEST_F(ChordPlayerTest, StrumSendsANoteOnForEverySoundingStringAndNothingElse) {
    player->strum(openD, false);
    EXPECT_EQ(heard(), (std::vector<std::string>{"on 50", "on 57", "on 62", "on 66"}));
    recorder->clear();
    player->strum(openE, true);
    EXPECT_EQ(heard(), (std::vector<std::string>{"on 52", "on 59", "on 64", "on 68", "on 71", "on 76"}));
}

TEST_F(ChordPlayerTest, ArpeggioSkipsSilentStringsThenTicksTenTimesSilentlyThenResets) {
    // A step of 100 means a tick of one second, and this test runs no event loop, so the ticks
    // come just from the calls to arpeggioTick() below.
    ASSERT_TRUE(player->startArpeggio(openD, false, 100));
    EXPECT_TRUE(player->isArpeggioRunning());
    EXPECT_EQ(player->arpeggioCounter(), 0);
    // The first tick already plays string 2; the counter climbs by two in the tail.
    const std::vector<int> counters = {3, 4, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 28};
    // The first four entries are the notes of strings 2 to 5, the next ten (9 to 27) the silent
    // ticks, and the fifteenth (28) the reset that ends the run.
    for (std::size_t tick = 0; tick < counters.size(); ++tick) {
        EXPECT_TRUE(player->isArpeggioRunning()) << "tick " << tick + 1;
        player->arpeggioTick();
        EXPECT_EQ(player->arpeggioCounter(), counters[tick]) << "tick " << tick + 1;
        // tick counts from 0, so this is the fourth tick, which plays the last string.
        if (tick == 3) {
            EXPECT_EQ(heard(), (std::vector<std::string>{"on 50", "on 57", "on 62", "on 66"}));
        }
    }
    EXPECT_EQ(heard(), (std::vector<std::string>{"on 50", "on 57", "on 62", "on 66", "reset"}));
    EXPECT_FALSE(player->isArpeggioRunning());
}

TEST_F(ChordPlayerTest, ArpeggioOfSixStringsResetsOnTheEleventhTickAfterTheLastNote) {
    ASSERT_TRUE(player->startArpeggio(openE, true, 100));
    for (int tick = 1; tick <= 6; ++tick)
        player->arpeggioTick();
    EXPECT_EQ(heard(), (std::vector<std::string>{"on 52", "on 59", "on 64", "on 68", "on 71", "on 76"}));
    // The ten silent ticks leave time for the last notes to ring: still six messages, and the
    // arpeggio counts as running until the reset.
    for (int tick = 1; tick <= 10; ++tick)
        player->arpeggioTick();
    EXPECT_EQ(heard().size(), 6u);
    EXPECT_TRUE(player->isArpeggioRunning());
    player->arpeggioTick();
    EXPECT_EQ(heard().back(), "reset");
    EXPECT_FALSE(player->isArpeggioRunning());
}

TEST_F(ChordPlayerTest, AStrumInTheSilentTailStartsTheTailAgain) {
    ASSERT_TRUE(player->startArpeggio(openE, false, 100));
    for (int tick = 1; tick <= 9; ++tick) // six notes and three silent ticks
        player->arpeggioTick();
    ASSERT_EQ(player->arpeggioCounter(), 13);
    // Three of the ten silent ticks are used up. Without going back to 6, the start of the tail,
    // the reset would come eight ticks after the strum instead of eleven and cut it short.
    player->strum(openE, false);
    EXPECT_EQ(player->arpeggioCounter(), 6);
    recorder->clear();
    for (int tick = 1; tick <= 10; ++tick)
        player->arpeggioTick();
    EXPECT_TRUE(heard().empty());
    player->arpeggioTick(); // the eleventh after the strum
    EXPECT_EQ(heard(), (std::vector<std::string>{"reset"}));
    EXPECT_FALSE(player->isArpeggioRunning());
}

TEST_F(ChordPlayerTest, AStrumWhileTheArpeggioStillPlaysLeavesItsCounterAlone) {
    ASSERT_TRUE(player->startArpeggio(openE, false, 100));
    player->arpeggioTick();
    player->arpeggioTick();
    // The counter is 2, with strings still to play, so moving it to the tail would drop the rest
    // of the arpeggio.
    player->strum(openD, false);
    EXPECT_EQ(player->arpeggioCounter(), 2);
}

TEST_F(ChordPlayerTest, TheArpeggioPlaysTheCurrentPitchesAndOctaveShiftAsTheyAreAtEachTick) {
    bool octaveShift = false;
    // The callback is asked again at each tick, so the shift can change in the middle of an
    // arpeggio. Strings 3 and 4 of D sound as 57 + 12 = 69 and 62 + 12 = 74, and string 5 as a
    // plain 66 once it is off.
    player->followOctaveShift([&octaveShift] { return octaveShift; });
    ASSERT_TRUE(player->startArpeggio(openE, false, 100));
    player->arpeggioTick();
    player->arpeggioTick(); // strings 0 and 1 of E
    // A strum of D half way: the remaining strings are D's.
    player->strum(openD, false);
    player->arpeggioTick();
    // "+8va" switched on: the next strings sound an octave higher.
    octaveShift = true;
    player->arpeggioTick();
    player->arpeggioTick();
    octaveShift = false;
    player->arpeggioTick();
    EXPECT_EQ(heard(), (std::vector<std::string>{"on 40", "on 47",                   // E, strings 0 and 1
                                                 "on 50", "on 57", "on 62", "on 66", // the strum of D
                                                 "on 50", "on 69", "on 74", "on 66"}));
}

// With no callback set, the shift given to the strum replaces the one given to startArpeggio(), so
// string 1 sounds as 47 + 12 = 59.
TEST_F(ChordPlayerTest, WithoutALiveOctaveShiftTheArpeggioKeepsTheOneLastGiven) {
    ASSERT_TRUE(player->startArpeggio(openE, false, 100));
    player->arpeggioTick();
    player->strum(openE, true);
    player->arpeggioTick();
    EXPECT_EQ(heard(), (std::vector<std::string>{"on 40", "on 52", "on 59", "on 64", "on 68", "on 71", "on 76",
                                                 "on 59"}));
}

TEST_F(ChordPlayerTest, ShutUpResetsAndSendsARunningArpeggioToItsTail) {
    ASSERT_TRUE(player->startArpeggio(openE, false, 100));
    player->arpeggioTick();
    player->arpeggioTick();
    // Sends a reset at once and moves the counter from 2 to 6, so strings 2 to 5 stay silent. The
    // tail still runs its eleven ticks and ends with a second reset.
    player->shutUp();
    EXPECT_EQ(player->arpeggioCounter(), 6);
    for (int tick = 1; tick <= 11; ++tick)
        player->arpeggioTick();
    EXPECT_EQ(heard(), (std::vector<std::string>{"on 40", "on 47", "reset", "reset"}));
    EXPECT_FALSE(player->isArpeggioRunning());
}

TEST_F(ChordPlayerTest, StartingAnArpeggioAgainRestartsItFromStringZero) {
    ASSERT_TRUE(player->startArpeggio(openE, false, 100));
    for (int tick = 1; tick <= 3; ++tick)
        player->arpeggioTick();
    // No reset comes between the two runs: the fourth message is string 0 again.
    ASSERT_TRUE(player->startArpeggio(openE, false, 100));
    EXPECT_EQ(player->arpeggioCounter(), 0);
    player->arpeggioTick();
    EXPECT_EQ(heard(), (std::vector<std::string>{"on 40", "on 47", "on 52", "on 40"}));
}

TEST_F(ChordPlayerTest, TheArpeggioTimerPlaysTheWholeArpeggioByItself) {
    ASSERT_TRUE(player->startArpeggio(openD, false, 1)); // 10 ms ticks
    QElapsedTimer clock;
    clock.start();
    // The timer fires while events are processed, so the loop has to keep pumping them; the 10
    // seconds stop a broken timer from hanging the test.
    while (player->isArpeggioRunning() && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    EXPECT_FALSE(player->isArpeggioRunning());
    EXPECT_EQ(heard(), (std::vector<std::string>{"on 50", "on 57", "on 62", "on 66", "reset"}));
    // Fifteen ticks of 10 ms, one at a time (Qt may fire a tick up to a
    // millisecond early).
    const std::vector<RecordedMidi> messages = recorder->messages();
    // The first note comes on tick 1 and the reset on tick 15, so 14 periods lie between them; at
    // 9 ms each that is at least 126 ms.
    EXPECT_GE(messages.back().time - messages.front().time, 14 * 9ms);
}

TEST_F(ChordPlayerTest, AnArpeggioWhoseTimerCannotStartSaysSoAndPlaysNothing) {
    MessageRecorder boxes;
    // Both start with values the test does not expect, so the checks below prove that the thread
    // really set them.
    bool started = true;
    int counter = -1;
    // A thread without an event loop cannot run a window timer.
    std::thread([&] {
        // Built inside the thread so that the player, a QObject, belongs to it; its timer then has
        // no event loop to run on.
        ChordPlayer lonely(midi, timers, patternLength, staccato);
        started = lonely.startArpeggio(openE, false, 50);
        counter = lonely.arpeggioCounter();
        EXPECT_FALSE(lonely.isArpeggioRunning());
    }).join();
    // Read after the join, so the thread has finished writing and the two cannot race.
    EXPECT_FALSE(started);
    EXPECT_EQ(counter, 0);
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0].text, "Cannot set a timer to play this arpeggio!");
    EXPECT_EQ(boxes.messages[0].caption, "Application Error");
    EXPECT_EQ(boxes.messages[0].buttons, MessageButtons::Ok);
    // The failed start reports one message box and leaves the MIDI output untouched.
    EXPECT_TRUE(heard().empty());
}

TEST(PlayerTickPeriod, IsTheArpeggioStepTimesTenMilliseconds) {
    EXPECT_EQ(playerTickPeriod(50), 500ms);
    EXPECT_EQ(playerTickPeriod(1), 10ms);
    EXPECT_EQ(playerTickPeriod(100), 1000ms);
    EXPECT_EQ(playerTickPeriod(0), 10ms); // out of range: brought into 1..100
    EXPECT_EQ(playerTickPeriod(500), 1000ms);
}

// Cells are given as row, then step, and the rest stay off. The note table built from the grid is
// indexed the other way round, step first.
PatternGrid gridWith(std::initializer_list<std::pair<int, int>> cells) {
    PatternGrid grid{};
    for (const auto &[row, step] : cells)
        grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(step)] = 1;
    return grid;
}

// Row r plays string 5 - r. A silent string takes the pitch of the next higher string that sounds,
// going on from string 5 to string 0: with both E strings muted, row 0 tries 5, then 0, and finds
// 45 on string 1. If no string sounds the note is 0, and the octave shift must not turn that into
// 12.
TEST(ContinuousNoteTable, RowsPlayTheirStringsAndSilentStringsBorrowFromAbove) {
    struct Case {
        const char *what;
        ChordPitches pitches;
        int row;
        bool octaveShift;
        int note;
    };
    const std::vector<Case> cases = {
        {"row 0 is the high E string", openE, 0, false, 64},
        {"row 5 is the low E string", openE, 5, false, 40},
        {"octave shift: open high E as 76", openE, 0, true, 76},
        {"muted low E plays the A string", {0, 45, 52, 57, 61, 64}, 5, false, 45},
        {"muted high E wraps round to the low E string", {40, 47, 52, 56, 59, 0}, 0, false, 40},
        {"muted high and low E: the A string", {0, 45, 50, 57, 62, 0}, 0, false, 45},
        {"muted D borrows G", {40, 45, 0, 55, 59, 64}, 3, false, 55},
        {"muted D borrows G, shifted", {40, 45, 0, 55, 59, 64}, 3, true, 67},
        {"a chord with no sounding string", {0, 0, 0, 0, 0, 0}, 2, true, 0},
    };
    for (const Case &c : cases) {
        const ContinuousNoteTable table =
            buildContinuousNoteTable(c.pitches, gridWith({{c.row, 7}}), c.octaveShift);
        EXPECT_EQ(table[7][static_cast<std::size_t>(c.row)], c.note) << c.what;
        // The grid has a single cell on, at step 7, so step 6 must hold 0, which stands for no
        // note.
        EXPECT_EQ(table[6][static_cast<std::size_t>(c.row)], 0) << c.what << ": a cell that is off";
    }
}

// The table is filled for 64 steps without being told a length, so the length can change during
// play without a new table. Row 1 is string 4, 59, and row 4 is string 1, 47.
TEST(ContinuousNoteTable, CoversAllSixtyFourStepsWhateverTheLength) {
    const ContinuousNoteTable table = buildContinuousNoteTable(openE, gridWith({{1, 63}, {4, 0}}), false);
    EXPECT_EQ(table[63][1], 59);
    EXPECT_EQ(table[0][4], 47);
}

// The release lies 8 steps back, or 1 step back in staccato, wrapped into the length: step 0 of 32
// gives -8, so 24. In C++ -5 % 4 is -1, not the 3 wanted for step 3 of 4, so a plain remainder
// would index outside the table.
TEST(ContinuousReleaseStep, IsATrueModuloOfTheLength) {
    struct Case {
        int step, length;
        bool staccato;
        int release;
    };
    const std::vector<Case> cases = {
        {0, 32, false, 24}, {7, 32, false, 31}, {8, 32, false, 0}, {31, 32, false, 23},
        {0, 4, false, 0},   {3, 4, false, 3}, // length 4: each step releases its own notes
        {0, 4, true, 3},    {2, 4, true, 1},    {0, 1, false, 0},  {0, 1, true, 0},
        {0, 64, true, 63},  {5, 3, false, 0},   {0, 0, false, 0}, // a length of 0 counts as 1
    };
    for (const Case &c : cases)
        EXPECT_EQ(continuousReleaseStep(c.step, c.length, c.staccato), c.release)
            << c.step << " of " << c.length << (c.staccato ? " staccato" : "");
}

TEST_F(ChordPlayerTest, ContinuousLengthFourReleasesEachStepJustBeforeStrikingItAgain) {
    patternLength = 4;
    std::vector<bool> changes;
    QObject::connect(player.get(), &ChordPlayer::continuousChanged,
                     [&](bool playing) { changes.push_back(playing); });
    player->startContinuous(openE, gridWith({{0, 0}, {5, 1}}), false, 1);
    EXPECT_TRUE(player->isContinuousPlaying());
    // Eight messages are two full rounds of the cycle: steps 2 and 3 have no cells and send
    // nothing.
    waitFor(8);
    player->stopContinuous();
    const std::vector<std::string> played = heard();
    const std::vector<std::string> cycle = {"off 64", "on 64", "off 40", "on 40"};
    ASSERT_GE(played.size(), 9u);
    // Leaves out the last message, which is the reset sent by stopContinuous(). The release has to
    // come before the strike within a tick, or the new note would be cut off at once.
    for (std::size_t i = 0; i + 1 < played.size(); ++i)
        EXPECT_EQ(played[i], cycle[i % 4]) << i;
    EXPECT_EQ(played.back(), "reset");
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    EXPECT_FALSE(player->isContinuousPlaying());
    EXPECT_EQ(timers.activeCount(), 0u);
}

TEST_F(ChordPlayerTest, ContinuousLengthThirtyTwoReleasesEightStepsLater) {
    patternLength = 32;
    player->startContinuous(openE, gridWith({{0, 0}, {5, 24}}), false, 1);
    waitFor(6);
    player->stopContinuous();
    std::vector<std::string> played = heard();
    // Play may have gone on past six messages before it was stopped, and the reset follows, so
    // just the first six are compared.
    played.resize(6);
    // Step 0 releases step 24 of the cycle before (not yet sounded), step 8
    // releases step 0, step 24 strikes, and step 0 of the next cycle releases it.
    EXPECT_EQ(played, (std::vector<std::string>{"off 40", "on 64", "off 64", "on 40", "off 40", "on 64"}));
}

TEST_F(ChordPlayerTest, ContinuousStaccatoReleasesOneStepLater) {
    patternLength = 4;
    staccato = 1;
    // Two neighbouring cells on one row: at step 1 the release of step 0 must come before the new
    // strike of the same note, 76.
    player->startContinuous(openE, gridWith({{0, 0}, {0, 1}}), true, 1);
    waitFor(6);
    player->stopContinuous();
    std::vector<std::string> played = heard();
    played.resize(6);
    // Step 0 releases step 3 (nothing), step 1 releases step 0, step 2 releases step 1.
    EXPECT_EQ(played, (std::vector<std::string>{"on 76", "off 76", "on 76", "off 76", "on 76", "off 76"}));
}

TEST_F(ChordPlayerTest, ShorteningThePatternWrapsTheStepAtTheNextTick) {
    patternLength = 64;
    // An empty grid sends no notes, so the test watches continuousStep() instead of waiting for
    // messages.
    player->startContinuous(openE, PatternGrid{}, false, 1);
    QElapsedTimer clock;
    clock.start();
    while (player->continuousStep() < 20 && clock.elapsed() < 10000)
        std::this_thread::sleep_for(1ms);
    ASSERT_GE(player->continuousStep(), 20);
    patternLength = 2;
    // About ten ticks of 10 ms, time enough for the timer thread to see the new length and bring
    // the step from 20 or more to below 2.
    std::this_thread::sleep_for(100ms);
    EXPECT_LT(player->continuousStep(), 2);
    player->stopContinuous();
}

TEST_F(ChordPlayerTest, ShutUpDoesNotStopContinuousPlay) {
    patternLength = 1;
    player->startContinuous(openE, gridWith({{2, 0}}), false, 1);
    waitFor(2);
    player->shutUp();
    const std::size_t afterShutUp = recorder->size();
    // With a length of 1 a tick sends an off and an on, so two more messages after the count was
    // taken show that the timer still runs.
    waitFor(afterShutUp + 2);
    EXPECT_TRUE(player->isContinuousPlaying());
    player->stopContinuous();
}

TEST_F(ChordPlayerTest, ToggleStartsThenStopsAndSilences) {
    std::vector<bool> changes;
    QObject::connect(player.get(), &ChordPlayer::continuousChanged,
                     [&](bool playing) { changes.push_back(playing); });
    // A step of 100 gives a first tick after one second, so the second toggle comes before a note
    // can sound and the reset is the sole message.
    player->toggleContinuous(openE, gridWith({{0, 0}}), false, 100);
    EXPECT_TRUE(player->isContinuousPlaying());
    EXPECT_EQ(timers.activeCount(), 1u);
    player->toggleContinuous(openE, gridWith({{0, 0}}), false, 100);
    EXPECT_FALSE(player->isContinuousPlaying());
    EXPECT_EQ(timers.activeCount(), 0u);
    EXPECT_EQ(heard(), (std::vector<std::string>{"reset"})); // stopped before the first 1 s tick
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(ChordPlayerTest, DestroyingAPlayingPlayerStopsItsTimerFirst) {
    patternLength = 1;
    player->startContinuous(openE, gridWith({{0, 0}}), false, 1);
    waitFor(2);
    // The destructor has to remove the timer while the player still exists, or a tick on the timer
    // thread would use a destroyed object.
    player.reset();
    EXPECT_EQ(timers.activeCount(), 0u);
    // The recorder outlives the player, as midi owns it. The count must then stand still for 50
    // ms, five tick periods.
    const std::size_t count = recorder->size();
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(recorder->size(), count);
}

} // namespace
