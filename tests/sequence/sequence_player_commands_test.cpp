// A sequence window joined to its player: the commands reach the player
// through the dispatcher, their rules hold, tracking reaches the view and closing
// the window stops the sequence.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>

#include <thread>

#include "message_recorder.h"
#include "player_fixtures.h"
#include "res/ids.h"
#include "sequence/child_frame.h"
#include "sequence/quor_view.h"
#include "sequence/sequence_player_commands.h"
#include "sequence/sequence_properties.h"
#include "sequence/test_melody.h"
#include "settings/sequence_defaults_store.h"

using namespace std::chrono_literals;

namespace {

class SequencePlayerCommandsTest : public ::testing::Test {
protected:
    SequencePlayerCommandsTest() {
        playerTestApp();
        auto doc = std::make_unique<CQuorDoc>(state.sequenceDefaults().values());
        doc->OnNewDocument();
        for (int fret : {0, 3, 5})
            doc->chords.push_back(highEveryStep(2, {0, 2, 2, 1, 0, static_cast<std::uint8_t>(fret)}));
        doc->settings.speed = 2;
        doc->settings.repeat = 0;
        frame = new CChildFrame(std::move(doc), state);
        frame->resize(400, 300);
        frame->show();
        commands = attachSequencePlayer(*frame, services);
        registerSequencePlayerCommands(dispatcher, state, [this] { return commands; });
    }
    ~SequencePlayerCommandsTest() override { delete frame; }

    CQuorDoc &doc() { return frame->document(); }

    template <typename Done> static bool runUntil(Done done) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 3000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            std::this_thread::sleep_for(1ms);
        }
        return done();
    }

    AppState state;
    RecordedOutput out;
    TimerService timers;
    SequencePlayerShared shared;
    SequenceTestMelody melody{out.midi, timers};
    SequencePlayerServices services{state, out.midi, timers, shared, melody};
    CChildFrame *frame = nullptr;
    SequencePlayerCommands *commands = nullptr;
    CommandDispatcher dispatcher;
};

TEST_F(SequencePlayerCommandsTest, ThePlayerCommandsNeedChordsInTheActiveSequenceAndPropertiesNothing) {
    state.ui.activeSequenceHasChords = 0;
    for (int id : {ID_SEQ_PLAY, ID_SEQ_STOP, ID_SEQ_GO_TO_START, ID_SEQ_GO_TO_END})
        EXPECT_FALSE(dispatcher.stateOf(id).enabled) << id;
    EXPECT_TRUE(dispatcher.stateOf(ID_SEQ_PROPERTIES).enabled);
    dispatcher.sendCommand(ID_SEQ_PLAY);
    EXPECT_FALSE(commands->player().isPlaying()) << "a disabled command is not carried out";

    state.ui.activeSequenceHasChords = 1;
    dispatcher.sendCommand(ID_SEQ_PLAY);
    EXPECT_TRUE(commands->player().isPlaying());
    dispatcher.sendCommand(ID_SEQ_GO_TO_END);
    EXPECT_EQ(doc().selected, 2);
    dispatcher.sendCommand(ID_SEQ_GO_TO_START);
    EXPECT_EQ(doc().selected, 0);
    dispatcher.sendCommand(ID_SEQ_STOP);
    EXPECT_FALSE(commands->player().isPlaying());
    EXPECT_EQ(spelt(out.recorder->messages()).back(), "reset");
}

// Keeps what the view asks the status bar to say.
class StatusHost : public SequenceViewHost {
public:
    void showStatus(const QString &text) override { shown << text; }
    QStringList shown;
};

TEST_F(SequencePlayerCommandsTest, TheStatusBarSaysWhatPlaysAndWhenNothingWould) {
    StatusHost host;
    frame->view()->setHost(&host);
    state.ui.activeSequenceHasChords = 1;
    doc().settings.repeat = 1;
    doc().selected = 1;
    dispatcher.sendCommand(ID_SEQ_PLAY);
    ASSERT_TRUE(commands->player().isPlaying());
    ASSERT_FALSE(host.shown.isEmpty());
    EXPECT_EQ(host.shown.front(), "Playing " + doc().documentTitle() + ": chord 2 of 3");
    // Tracking is off: the status bar follows the playback by itself.
    ASSERT_TRUE(
        runUntil([&] { return host.shown.contains("Playing " + doc().documentTitle() + ": chord 1 of 3"); }));
    dispatcher.sendCommand(ID_SEQ_STOP);
    EXPECT_EQ(host.shown.back(), QString());

    // Patterns with no cell on: nothing starts, and the bar says why.
    for (auto &chord : doc().chords)
        chord->pattern = {};
    host.shown.clear();
    dispatcher.sendCommand(ID_SEQ_PLAY);
    EXPECT_FALSE(commands->player().isPlaying());
    EXPECT_EQ(host.shown,
              QStringList({"The sequence has no notes to play: draw a strum pattern for its chords."}));
    frame->view()->setHost(nullptr);
}

TEST_F(SequencePlayerCommandsTest, TrackingTheCurrentChordMovesTheViewsSelection) {
    doc().selected = 0;
    doc().settings.trackCurrentChord = 1;
    state.ui.activeSequenceHasChords = 1;
    dispatcher.sendCommand(ID_SEQ_PLAY);
    ASSERT_TRUE(
        runUntil([&] { return !commands->player().isPlaying() && commands->player().steps().empty(); }));
    EXPECT_EQ(doc().selected, 2);
}

TEST_F(SequencePlayerCommandsTest, ClosingAPlayingSequenceStopsIt) {
    doc().settings.repeat = 1;
    state.ui.activeSequenceHasChords = 1;
    dispatcher.sendCommand(ID_SEQ_PLAY);
    ASSERT_TRUE(out.recorder->waitFor(4, 2s));
    MessageRecorder boxes(MessageAnswer::Discard);
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(timers.activeCount(), 0u);
    EXPECT_EQ(spelt(out.recorder->messages()).back(), "reset");
}

TEST_F(SequencePlayerCommandsTest, PropertiesRunsTheSheetAndTheDocumentFollowsItsOk) {
    QSignalSpy changed(frame->view(), &CQuorView::documentChanged);
    QTimer::singleShot(0, [] {
        auto *sheet = qobject_cast<CSequenceSheet *>(QApplication::activeModalWidget());
        ASSERT_NE(sheet, nullptr);
        sheet->setCurrentPage(CSequenceSheet::ColoursPage);
        sheet->coloursPage()->list(IDC_SEQCOLOR_BACKGROUND)->setCurrentIndex(6);
        sheet->accept();
    });
    dispatcher.sendCommand(ID_SEQ_PROPERTIES);
    EXPECT_EQ(doc().settings.backgroundColour, 6);
    EXPECT_TRUE(doc().isModified());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(state.sequenceDefaults().values().backgroundColour, 6) << "the next new sequence takes it";
}

} // namespace
