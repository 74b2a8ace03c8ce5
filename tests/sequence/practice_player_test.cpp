// Practice runs of the sequence player: the count-in, the metronome's
// clicks in the tick of the strum they share a beat with, loops of a range
// of chords, and the speed trainer's tempo of each loop.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <thread>

#include "player_fixtures.h"
#include "sequence/sequence_player.h"
#include "settings/sequence_defaults_store.h"

using namespace std::chrono_literals;

namespace {

// "click 76 100" and "click off 76" on channel 10, else as the fixture spells.
std::string practiceSpell(const RecordedMidi &m) {
    // The low four bits of a status byte are the channel and the high four the kind, 0x90 for note
    // on and 0x80 for note off. Clicks are picked out first because spell() knows only the
    // sequence channel and would give them as "other". The velocity is kept, since it tells an
    // accent from a plain click.
    if (m.kind == MidiEventKind::Short && shortStatus(m.word) == 0x90 + kMetronomeChannel)
        return "click " + std::to_string(shortData1(m.word)) + " " + std::to_string(shortData2(m.word));
    if (m.kind == MidiEventKind::Short && shortStatus(m.word) == 0x80 + kMetronomeChannel)
        return "click off " + std::to_string(shortData1(m.word));
    return spell(m.kind, m.word);
}

// Counts the player's notifications, so that a test can tell the host heard of a change of
// position.
struct PracticeHost : SequencePlayerHost {
    int moved = 0;
    void practiceMoved() override { ++moved; }
};

class PracticePlayerTest : public ::testing::Test {
protected:
    PracticePlayerTest() {
        playerTestApp();
        // With the timer service shut down before a player uses it, ticks come only from
        // tickByHand(), and the messages do not depend on the clock.
        stopped.shutdown();
        doc.OnNewDocument();
        // Two chords of one beat each: 64 then 67 on the high E string.
        doc.chords.push_back(highEveryStep(8));
        // The last fret belongs to the high E string: 64 open plus 3 frets is 67.
        doc.chords.push_back(highEveryStep(8, {0, 2, 2, 1, 0, 3}));
        doc.settings.repeat = 0;
        doc.settings.speed = 1;
        // A note is released this many steps after it was struck: with 1, the 64 of tick 16 ends
        // in tick 17.
        doc.settings.noteDecay = 1;
        // Two beats to the bar, so the two chords of eight steps fill exactly one bar.
        doc.extension.timeSignature = TimeSignature{2, 4};
    }
    // Creates the practice settings on first use and then hands out the same ones, so a test can
    // set several fields one after another.
    PracticeSettings &practice() {
        if (!doc.extension.practice)
            doc.extension.practice = PracticeSettings{};
        return *doc.extension.practice;
    }
    // The messages of each tick, by hand.
    std::vector<std::vector<std::string>> tickByHand(CSequencePlayer &player, int ticks) {
        std::vector<std::vector<std::string>> byTick;
        // Starts from what is already recorded, so a second call returns only the messages of its
        // own ticks.
        std::size_t seen = out.recorder->size();
        for (int k = 0; k < ticks; ++k) {
            player.tick(0);
            const std::vector<RecordedMidi> all = out.recorder->messages();
            std::vector<std::string> these;
            for (std::size_t i = seen; i < all.size(); ++i)
                these.push_back(practiceSpell(all[i]));
            seen = all.size();
            // A silent tick adds an empty list, which keeps the index equal to the tick number.
            byTick.push_back(these);
        }
        return byTick;
    }

    AppState state;
    // Built from the defaults held by state, so state must be declared first.
    CQuorDoc doc{state.sequenceDefaults().values()};
    RecordedOutput out;
    TimerService stopped{false};
    SequencePlayerShared shared;
    PracticeHost host;
};

using Ticks = std::vector<std::vector<std::string>>;

TEST_F(PracticePlayerTest, TheCountInClicksABarThenTheFirstStrumAndItsClickShareATick) {
    practice().countInBars = 1;
    practice().metronome = true;
    practice().metronomeVolume = 100;
    CSequencePlayer player(doc, state, out.midi, stopped, shared, &host);
    player.play();
    // Drops whatever play() itself sent, so that the lists hold only what the ticks send.
    out.recorder->clear();
    // 16 ticks of count-in, 16 steps of the two chords, the tick that resets, and one more after
    // the end.
    const Ticks ticks = tickByHand(player, 34);
    // Count-in: two beats of 2/4, the first accented.
    EXPECT_EQ(ticks[0], (std::vector<std::string>{"click 76 100"}));
    EXPECT_TRUE(ticks[1].empty());
    // A beat is eight ticks, and a click is held until the next one replaces it. The accent has
    // the full volume of 100, the other beat 75.
    EXPECT_EQ(ticks[8], (std::vector<std::string>{"click off 76", "click 77 75"}));
    // Beat 1 of bar 1: the last click released, the strum, the accent.
    EXPECT_EQ(ticks[16], (std::vector<std::string>{"click off 77", "on 64", "click 76 100"}));
    EXPECT_EQ(ticks[17], (std::vector<std::string>{"off 64", "on 64"}));
    // Tick 24 is step 8 of the music, where the second chord begins. Releases come before new
    // notes, and the strum comes before the click.
    EXPECT_EQ(ticks[24], (std::vector<std::string>{"click off 76", "off 64", "on 67", "click 77 75"}));
    // The tick after the last step resets and ends.
    EXPECT_EQ(ticks[32], (std::vector<std::string>{"reset"}));
    EXPECT_FALSE(player.isPlaying());
}

TEST_F(PracticePlayerTest, ALoopOfTheSelectedChordsPlaysItsTimesAndReleasesAcrossTheSeam) {
    // Fret 5 on the high E string gives 64 + 5 = 69, so each of the three chords can be told by
    // its note.
    doc.chords.push_back(highEveryStep(8, {0, 2, 2, 1, 0, 5}));
    practice().loop = true;
    practice().loops = 2;
    // The range counts from 0 and includes both ends: chords 1 and 2 play, and the 64 of chord 0
    // must not be heard.
    doc.loopFirst = 1;
    doc.loopLast = 2;
    // Two steps of decay leave two notes sounding when a loop ends, so the releases have to carry
    // over into the next one.
    doc.settings.noteDecay = 2;
    CSequencePlayer player(doc, state, out.midi, stopped, shared, &host);
    player.play();
    out.recorder->clear();
    const Ticks ticks = tickByHand(player, 33);
    EXPECT_EQ(ticks[0], (std::vector<std::string>{"on 67"})) << "nothing struck yet to release";
    EXPECT_EQ(ticks[2], (std::vector<std::string>{"off 67", "on 67"}));
    EXPECT_EQ(ticks[8], (std::vector<std::string>{"off 67", "on 69"}));
    // The seam: loop 2 begins on chord 1 and releases chord 2's step.
    EXPECT_EQ(ticks[16], (std::vector<std::string>{"off 69", "on 67"}));
    // Ticks 16 and 17 release the notes of ticks 14 and 15, both still 69 from the end of loop 1.
    EXPECT_EQ(ticks[17], (std::vector<std::string>{"off 69", "on 67"}));
    EXPECT_EQ(ticks[32], (std::vector<std::string>{"reset"}));
    player.processTickRequests();
    EXPECT_FALSE(player.isPlaying());
}

TEST_F(PracticePlayerTest, TheTrainerRaisesTheTempoEveryFewLoopsAndTheStatusSaysWhere) {
    practice().trainer = true;
    practice().trainerStartPercent = 50;
    practice().trainerStepTempo = 50;
    practice().trainerEveryLoops = 2;
    ASSERT_TRUE(doc.setTempo(200).isEmpty());
    // A range of one chord makes each loop eight ticks long.
    doc.loopFirst = doc.loopLast = 0;
    CSequencePlayer player(doc, state, out.midi, stopped, shared, &host);
    player.play();
    EXPECT_EQ(player.practiceLoops(), 6); // 100, 150, 200 BPM, two loops each
    tickByHand(player, 1);
    player.processTickRequests();
    EXPECT_EQ(player.practiceStatus(), "Loop 1 of 6, 100 BPM");
    // With the tick before, 17 have run: two loops of eight and the first step of loop 3, where
    // the tempo goes up.
    tickByHand(player, 8 * 2);
    player.processTickRequests();
    EXPECT_EQ(player.practiceStatus(), "Loop 3 of 6, 150 BPM");
    EXPECT_GT(host.moved, 0);
    // This makes 48 ticks, six loops of eight, so the status is read on the very last step. The
    // next tick resets.
    tickByHand(player, 8 * 4 - 1);
    player.processTickRequests();
    EXPECT_EQ(player.practiceStatus(), "Loop 6 of 6, 200 BPM");
    EXPECT_EQ(tickByHand(player, 1).back(), (std::vector<std::string>{"reset"}));
    player.processTickRequests();
    EXPECT_EQ(player.practiceStatus(), "") << "no loop once it ended";
}

TEST_F(PracticePlayerTest, ALoopOverChordsWithoutStepsPlaysThePlainSequence) {
    // A chord of length 0 has no steps. As the range holds nothing else, a loop over it would have
    // nothing to play, so the plan stays inactive although loop is set.
    doc.chords.push_back(highEveryStep(0));
    practice().loop = true;
    doc.loopFirst = doc.loopLast = 2;
    EXPECT_FALSE(practicePlan(doc).active);
}

// The live timer.
class LivePracticeTest : public PracticePlayerTest {
protected:
    // Polls until the condition holds, and gives up after the timeout so that a player that never
    // ends fails the test instead of hanging it.
    template <typename Done> static bool runUntil(Done done, std::chrono::milliseconds timeout = 5s) {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > timeout.count())
                return false;
            // Events are handled between polls so that work queued for this thread can run. The
            // short sleep keeps the wait from spinning.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    TimerService timers;
};

TEST_F(LivePracticeTest, OnTheTimerTheClickAndTheStrumOfABeatAreSentInOneTick) {
    practice().metronome = true;
    doc.settings.speed = 2; // 20 ms a step
    CSequencePlayer player(doc, state, out.midi, timers, shared, &host);
    player.play();
    ASSERT_TRUE(runUntil([&] { return !player.isPlaying() && player.steps().empty(); }));
    const std::vector<RecordedMidi> all = out.recorder->messages();
    std::vector<std::pair<std::string, std::chrono::steady_clock::time_point>> strums, clicks;
    for (const RecordedMidi &m : all) {
        const std::string what = practiceSpell(m);
        // rfind with position 0 tests for a prefix. "click 7" takes in the clicks 76 and 77 but
        // not "click off 76".
        if (what.rfind("on ", 0) == 0)
            strums.emplace_back(what, m.time);
        else if (what.rfind("click 7", 0) == 0)
            clicks.emplace_back(what, m.time);
    }
    // One click for each beat and one strum for each of the 16 steps. The counts are asserted
    // because the loop indexes strums 0 and 8.
    ASSERT_EQ(clicks.size(), 2u);
    ASSERT_EQ(strums.size(), 16u);
    for (int beat = 0; beat < 2; ++beat) {
        SCOPED_TRACE(beat);
        const auto apart = clicks[static_cast<std::size_t>(beat)].second - strums[static_cast<std::size_t>(beat * 8)].second;
        // Sent one after the other in one callback, a step (20 ms) from any other tick.
        EXPECT_GE(apart, 0ns);
        EXPECT_LT(apart, 2ms);
    }
    EXPECT_EQ(clicks[0].first, "click 76 100");
    EXPECT_EQ(clicks[1].first, "click 77 75");
}

TEST_F(LivePracticeTest, TheTrainersNewTempoTakesEffectOnTheTimerAndStopEndsItWhileItChanges) {
    practice().trainer = true;
    practice().trainerStartPercent = 50;
    // The second step would lead from 250 to 350, but the document's tempo of 300 is the ceiling.
    // That makes three loops of eight steps, the 24 strums counted below.
    practice().trainerStepTempo = 100;
    practice().trainerEveryLoops = 1;
    ASSERT_TRUE(doc.setTempo(300).isEmpty()); // 150 BPM (50 ms a step), then 250, then 300
    doc.loopFirst = doc.loopLast = 0;
    CSequencePlayer player(doc, state, out.midi, timers, shared, &host);
    player.play();
    ASSERT_TRUE(runUntil([&] { return !player.isPlaying() && player.steps().empty(); }));
    std::vector<std::chrono::steady_clock::time_point> strums;
    for (const RecordedMidi &m : out.recorder->messages())
        if (practiceSpell(m).rfind("on ", 0) == 0)
            strums.push_back(m.time);
    ASSERT_EQ(strums.size(), 24u);
    using Ms = std::chrono::duration<double, std::milli>;
    // Eight strums have seven gaps between them. At eight steps a beat, 150 BPM gives 60000 / 150
    // / 8 = 50 ms, and 300 BPM gives 25 ms.
    const double first = Ms(strums[7] - strums[0]).count() / 7;
    const double last = Ms(strums[23] - strums[16]).count() / 7;
    EXPECT_NEAR(first, 50, 3);
    EXPECT_NEAR(last, 25, 3);
    EXPECT_EQ(timers.activeCount(), 0u);

    // Stop at any moment, a tempo change included: nothing sounds after it.
    for (int run = 0; run < 20; ++run) {
        player.play();
        // Spreads the stops over 0 to 299 ms: run 1 waits 23 ms, run 13 waits 299, and run 14
        // wraps round to 22.
        std::this_thread::sleep_for(std::chrono::milliseconds(run * 23 % 300));
        player.stop();
        // Counted as soon as stop() returns, so a message sent by a late tick would show as growth
        // after the pause.
        const std::size_t after = out.recorder->size();
        std::this_thread::sleep_for(30ms);
        EXPECT_EQ(out.recorder->size(), after) << "run " << run;
        EXPECT_EQ(timers.activeCount(), 0u) << "run " << run;
    }
}

} // namespace
