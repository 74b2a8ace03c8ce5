// The sequence player. Most cases drive the ticks by hand on a player whose
// timer service has shut down (it then counts as playing with nothing to
// hear, and every tick is the test's); the rest run on the live timer.
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <algorithm>

#include <thread>

#include "player_fixtures.h"
#include "sequence/sequence_player.h"
#include "settings/sequence_defaults_store.h"

using namespace std::chrono_literals;

namespace {

// Checks what a sequence player sends as MIDI, what it writes to its document and what it asks of
// its host, which here only records the calls. play() turns the chords into a list of steps; each
// tick releases the step that lies the note decay behind, strikes the current one and moves on.
// Selection, panel and clean-up work is left to the user-interface thread, where
// processTickRequests() does it. The first fixture ticks by hand and calls that method itself,
// while the one derived from it uses a live timer and the event loop.
struct RecordingHost : SequencePlayerHost {
    std::vector<std::pair<int, int>> shown; // chord, previous
    std::vector<int> sent;
    std::vector<std::string> calls;
    std::vector<bool> playing;

    void prepareForPlayback() override { calls.push_back("prepare"); }
    void showPlayingChord(int chord, int previous) override { shown.emplace_back(chord, previous); }
    void sendChordToPanel(int chord) override { sent.push_back(chord); }
    void scrollToStart() override { calls.push_back("scroll to start"); }
    void scrollChordIntoView(int chord) override { calls.push_back("scroll to " + std::to_string(chord)); }
    void repaintAll() override { calls.push_back("repaint"); }
    void playingChanged(bool on) override { playing.push_back(on); }
};

class SequencePlayerTest : public ::testing::Test {
protected:
    SequencePlayerTest() {
        playerTestApp();
        stopped.shutdown();
        doc.OnNewDocument();
        // Three chords: two steps of 64, two of 67, two of 69 on the high E string.
        doc.chords.push_back(highEveryStep(2));
        doc.chords.push_back(highEveryStep(2, {0, 2, 2, 1, 0, 3}));
        doc.chords.push_back(highEveryStep(2, {0, 2, 2, 1, 0, 5}));
        doc.settings.repeat = 0;
        doc.settings.speed = 1;
    }

    // A player ticked by hand.
    std::unique_ptr<CSequencePlayer> manualPlayer() {
        return std::make_unique<CSequencePlayer>(doc, state, out.midi, stopped, shared, &host);
    }
    // The log runs from the start of the test and is not cleared between playbacks, so the
    // expected lists are cumulative.
    std::vector<std::string> heard() const { return spelt(out.recorder->messages()); }

    AppState state;
    CQuorDoc doc{state.sequenceDefaults().values()};
    RecordedOutput out;
    TimerService stopped{false};
    SequencePlayerShared shared;
    RecordingHost host;
};

TEST_F(SequencePlayerTest, PlayStartsAtTheSelectedChordAndWithoutRepeatEndsAfterTheLastStep) {
    doc.selected = 1;
    doc.settings.instrument = 26;
    auto player = manualPlayer();
    player->play();
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(doc.playing, 1);
    EXPECT_EQ(player->playStepCount(), 6);
    // Chord 1 begins after the two steps of chord 0, at step 2 of 6.
    EXPECT_EQ(player->playStep(), 2);
    EXPECT_EQ(host.calls, std::vector<std::string>{"prepare"});
    EXPECT_EQ(host.playing, std::vector<bool>{true});

    // Plays steps 2 to 5. Each releases the step before it, so the first tick sends off 64 for
    // step 1, which was never struck in this playback.
    for (int k = 0; k < 4; ++k)
        player->tick(0);
    EXPECT_EQ(player->playStep(), -1);
    EXPECT_TRUE(player->isPlaying()) << "the tick after the last step ends playback";
    player->tick(0);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(heard(), (std::vector<std::string>{"pc 26", "off 64", "on 67", "off 67", "on 67", "off 67",
                                                 "on 69", "off 69", "on 69", "reset"}));

    // The steps are freed on the user-interface thread.
    EXPECT_FALSE(player->steps().empty());
    player->processTickRequests();
    EXPECT_TRUE(player->steps().empty());
    // The host hears of the end when the requests are processed, not from the tick that ended
    // playback.
    EXPECT_EQ(host.playing, (std::vector<bool>{true, false}));
    EXPECT_EQ(doc.selected, 1) << "without tracking the selection stays";
}

TEST_F(SequencePlayerTest, WithRepeatPlaybackGoesOnFromTheFirstChord) {
    doc.selected = 2;
    doc.settings.repeat = 1;
    auto player = manualPlayer();
    player->play();
    // Starts at step 4 and plays 4, 5, 0, 1 and 2. At step 0 the release wraps round to step 5,
    // hence off 69 before on 64.
    for (int k = 0; k < 5; ++k)
        player->tick(0);
    EXPECT_EQ(heard(), (std::vector<std::string>{"pc 4", "off 67", "on 69", "off 69", "on 69", "off 69",
                                                 "on 64", "off 64", "on 64", "off 64", "on 67"}));
    EXPECT_TRUE(player->isPlaying());
    player->stop();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(heard().back(), "reset");
    // stop() frees the steps at once, whereas playback that ends in a tick keeps them until the
    // requests are processed.
    EXPECT_TRUE(player->steps().empty());
}

TEST_F(SequencePlayerTest, AutorewindStartsAtTheFirstChordWhateverIsSelected) {
    doc.selected = 2;
    doc.settings.autorewind = 1;
    auto player = manualPlayer();
    player->play();
    EXPECT_EQ(player->playStep(), 0);
    player->tick(0);
    // Step 0 with a decay of 1 releases step (0 - 1) mod 6 = 5, the last of the sequence, which is
    // a 69.
    EXPECT_EQ(heard(), (std::vector<std::string>{"pc 4", "off 69", "on 64"}));
}

TEST_F(SequencePlayerTest, NoteDecayAndRepeatAreReadAtEveryTick) {
    doc.selected = 0;
    auto player = manualPlayer();
    player->play();
    player->tick(0); // decay 1: releases step 5
    doc.settings.noteDecay = 4;
    player->tick(0); // (1 - 4) mod 6 = 3
    // Index 0 is the program change, followed by a release and a strike for each tick. Index 3 is
    // therefore the second tick's release: step 3 belongs to chord 1, a 67.
    const auto messages = heard();
    EXPECT_EQ(messages[1], "off 69");
    EXPECT_EQ(messages[3], "off 67");

    // Plays steps 2 to 4 and leaves the last one, step 5, for the tick below. With repeat still
    // off that tick would set the position to -1 instead of 0.
    for (int k = 0; k < 3; ++k)
        player->tick(0);
    doc.settings.repeat = 1; // switched on before the last step
    player->tick(0);
    EXPECT_EQ(player->playStep(), 0);
}

TEST_F(SequencePlayerTest, PlayWhilePlayingAndStopWhileIdleDoNothing) {
    auto player = manualPlayer();
    player->stop();
    // Stopping an idle player does not even send a reset.
    EXPECT_TRUE(heard().empty());
    player->play();
    player->tick(0);
    player->play();
    EXPECT_EQ(heard(), (std::vector<std::string>{"pc 4", "off 69", "on 64"}));
    EXPECT_EQ(player->playStep(), 1);

    CQuorDoc empty(state.sequenceDefaults().values());
    empty.OnNewDocument();
    CSequencePlayer idle(empty, state, out.midi, stopped, shared, &host);
    idle.play();
    EXPECT_FALSE(idle.isPlaying());
    // The count is still that of the first player: with no chords, play() returns without sending
    // a program change.
    EXPECT_EQ(heard().size(), 3u);
}

TEST_F(SequencePlayerTest, PlaySetsTheProgramWideTrackOnTheFretboardFromTheSequence) {
    doc.settings.trackFretboard = 1;
    // Set to the opposite first, so the 1 found below can only come from play().
    state.sequenceDefaults().setTrackFretboard(false);
    auto player = manualPlayer();
    player->play();
    EXPECT_EQ(state.sequenceDefaults().values().trackFretboard, 1);
}

TEST_F(SequencePlayerTest, TrackingTheCurrentChordSelectsItOnTheUserInterfaceThread) {
    doc.selected = 0;
    doc.settings.trackCurrentChord = 1;
    auto player = manualPlayer();
    player->play();
    player->tick(0);
    player->processTickRequests();
    EXPECT_TRUE(host.shown.empty()) << "chord 0 is already selected";
    // The second of these ticks plays step 2, the first of chord 1, which makes chord 1 the one to
    // select.
    player->tick(0);
    player->tick(0);
    EXPECT_EQ(doc.selected, 0) << "the tick itself does not touch the selection";
    player->processTickRequests();
    EXPECT_EQ(doc.selected, 1);
    player->tick(0);
    player->tick(0);
    player->processTickRequests();
    // Each pair holds the new chord and the one selected before it. Chord 0 is missing because it
    // needed no change.
    EXPECT_EQ(host.shown, (std::vector<std::pair<int, int>>{{1, 0}, {2, 1}}));
    EXPECT_EQ(doc.selected, 2);
    EXPECT_TRUE(host.sent.empty());
}

TEST_F(SequencePlayerTest, TrackingSkipsChordsThatAreGoneFromTheList) {
    doc.selected = 0;
    doc.settings.trackCurrentChord = 1;
    doc.settings.trackChordPanel = 1;
    auto player = manualPlayer();
    player->play();
    for (int k = 0; k < 5; ++k)
        player->tick(0);   // now at chord 2
    doc.chords.pop_back(); // cut during playback
    // The pending request names chord 2, but only chords 0 and 1 are left. The index has to be
    // checked against the list as it is now, not as it was when playback began.
    player->processTickRequests();
    EXPECT_TRUE(host.shown.empty());
    EXPECT_TRUE(host.sent.empty());
    // Step 5 still sounds the removed chord, because the steps do not depend on the chord list
    // once they are built.
    player->tick(0);
    EXPECT_EQ(heard().back(), "on 69") << "the steps play on as built";
}

TEST_F(SequencePlayerTest, TrackingInThePanelSendsAOneChordSequenceOnlyOnce) {
    doc.chords.resize(1);
    doc.settings.trackChordPanel = 1;
    // Each run has a new player, so the memory of the last chord sent has to sit in the shared
    // object. The second run finds chord 0 there and sends nothing.
    for (int run = 0; run < 2; ++run) {
        auto player = manualPlayer();
        player->play();
        // Two ticks for the steps of the single chord and a third that ends playback.
        for (int k = 0; k < 3; ++k)
            player->tick(0);
        player->processTickRequests();
        EXPECT_FALSE(player->isPlaying());
    }
    EXPECT_EQ(host.sent, std::vector<int>{0});
    EXPECT_EQ(shared.lastChordSent, 0);
}

TEST_F(SequencePlayerTest, GoToStartAndGoToEndMoveTheSelectionNotThePlayback) {
    auto player = manualPlayer();
    player->play();
    player->tick(0);
    player->goToEnd();
    EXPECT_EQ(doc.selected, 2);
    player->goToStart();
    EXPECT_EQ(doc.selected, 0);
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"prepare", "scroll to 2", "repaint", "scroll to start", "repaint"}));
    // One tick has moved playback from step 0 to step 1, and neither jump of the selection changes
    // that.
    EXPECT_EQ(player->playStep(), 1);
}

// The live timer from here on.

class LivePlayerTest : public SequencePlayerTest {
protected:
    // Runs the event loop (or only waits) until done() or time is up.
    template <typename Done>
    static bool runUntil(Done done, std::chrono::milliseconds timeout = 3s, bool events = true) {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > timeout.count())
                return false;
            // With events off the requests stay queued, which lets a test look at the time between
            // the end of playback and its clean-up.
            if (events)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    // Players in the tests below are locals, so they are gone before this service is destroyed.
    TimerService timers;
};

TEST_F(LivePlayerTest, ThePlayerTicksOnTheTimerAndTracksThroughTheEventLoop) {
    doc.selected = 0;
    doc.settings.speed = 3;
    doc.settings.trackCurrentChord = 1;
    doc.settings.trackChordPanel = 1;
    CSequencePlayer player(doc, state, out.midi, timers, shared, &host);
    player.play();
    EXPECT_NE(player.timerId(), 0u);
    EXPECT_EQ(doc.timerId, player.timerId());
    // The empty step list is the sign that the queued requests have been handled, so the host's
    // records are complete from here on.
    ASSERT_TRUE(runUntil([&] { return !player.isPlaying() && player.steps().empty(); }));
    EXPECT_EQ(timers.activeCount(), 0u);
    // A user-interface thread that falls behind sees only the latest chord.
    ASSERT_FALSE(host.shown.empty());
    EXPECT_EQ(host.shown.back().first, 2);
    EXPECT_EQ(doc.selected, 2);
    ASSERT_FALSE(host.sent.empty());
    EXPECT_EQ(host.sent.back(), 2);
    // Chords may be skipped when events are handled late, but with repeat off they must not go
    // backwards.
    EXPECT_TRUE(std::is_sorted(host.sent.begin(), host.sent.end()));
    EXPECT_EQ(host.playing, (std::vector<bool>{true, false}));
    // One program change, a release and a strike for each of six steps, and the final reset: 1 +
    // 12 + 1 = 14.
    EXPECT_EQ(heard().size(), 14u);
}

TEST_F(LivePlayerTest, SeveralSequencesPlayAtOnceEachOnItsOwnTimer) {
    CQuorDoc second(state.sequenceDefaults().values());
    second.OnNewDocument();
    // Fret 7 sounds as 71, a note the first sequence does not have, so the shared log shows which
    // player sent it.
    second.chords.push_back(highEveryStep(3, {0, 2, 2, 1, 0, 7}));
    second.settings.repeat = 1;
    second.settings.speed = 1;
    second.settings.instrument = 40;
    // No host is passed here: the player works without one.
    CSequencePlayer first(doc, state, out.midi, timers, shared);
    CSequencePlayer other(second, state, out.midi, timers, shared);
    first.play();
    other.play();
    EXPECT_NE(first.timerId(), other.timerId());
    EXPECT_EQ(timers.activeCount(), 2u);
    ASSERT_TRUE(runUntil([&] { return !first.isPlaying(); }));
    // The first sequence ended; the second repeats on.
    EXPECT_TRUE(other.isPlaying());
    const auto messages = heard();
    // The log is searched and not compared as a whole, because the order in which two timers
    // interleave is not fixed.
    EXPECT_NE(std::find(messages.begin(), messages.end(), "on 69"), messages.end());
    EXPECT_NE(std::find(messages.begin(), messages.end(), "on 71"), messages.end());
    EXPECT_NE(std::find(messages.begin(), messages.end(), "pc 40"), messages.end());
}

TEST_F(LivePlayerTest, ClosingAPlayingSequenceStopsItsTimerAndSilencesIt) {
    doc.settings.repeat = 1;
    auto player = std::make_unique<CSequencePlayer>(doc, state, out.midi, timers, shared);
    player->play();
    ASSERT_TRUE(out.recorder->waitFor(6, 2s));
    // The destructor has to stop the timer before it returns, as the document and the output live
    // on. The count is taken after it, so the wait below would expose a late tick.
    player.reset();
    EXPECT_EQ(doc.playing, 0);
    EXPECT_EQ(timers.activeCount(), 0u);
    const std::size_t count = out.recorder->size();
    EXPECT_EQ(heard().back(), "reset");
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(out.recorder->size(), count) << "nothing plays after closing";
}

TEST_F(LivePlayerTest, PlayAgainRightAfterTheEndStartsANewPlayback) {
    doc.chords.resize(1);
    CSequencePlayer player(doc, state, out.midi, timers, shared, &host);
    player.play();
    // Without the event loop the end does not reach the user-interface thread.
    ASSERT_TRUE(runUntil([&] { return !player.isPlaying(); }, 3s, false));
    // The timer has ended playback, but the steps are still there because their release waits in
    // the event queue.
    EXPECT_FALSE(player.steps().empty());
    player.play();
    EXPECT_TRUE(player.isPlaying());
    // The new playback replaces the leftover list instead of adding to it: one chord gives 2
    // steps, not 4.
    EXPECT_EQ(player.playStepCount(), 2);
    // The end of the first playback must not end the second.
    QCoreApplication::processEvents();
    ASSERT_TRUE(runUntil([&] { return !player.isPlaying() && player.steps().empty(); }));
    // The first end is not reported, since its request was out of date by the time events were
    // handled. The one false belongs to the second playback.
    EXPECT_EQ(host.playing, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(heard(), (std::vector<std::string>{"pc 4", "off 64", "on 64", "off 64", "on 64", "reset",
                                                 "pc 4", "off 64", "on 64", "off 64", "on 64", "reset"}));
}

} // namespace
