// A sequence window joined to its player: the commands reach the player
// through the dispatcher, their rules hold, tracking reaches the view and closing
// the window stops the sequence.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <thread>

#include "message_recorder.h"
#include "player_fixtures.h"
#include "res/ids.h"
#include "sequence/child_frame.h"
#include "sequence/practice.h"
#include "sequence/sequence_editing.h"
#include "sequence/quor_view.h"
#include "sequence/sequence_player_commands.h"
#include "sequence/sequence_properties.h"
#include "sequence/test_melody.h"
#include "settings/sequence_defaults_store.h"
#include "settings/view_flags_store.h"

using namespace std::chrono_literals;

namespace {

// Sends sequence commands through a dispatcher to a player attached to a shown window, then checks
// the document, the status texts, the undo history, the recorded MIDI messages and the play-along
// view. The fixture fills a three-chord document, hands it to the frame, attaches the player and
// last registers the commands with a lambda that finds the player. Playback runs on a live timer
// service, so tests that wait for it pump the event loop until a condition holds. Whether the play
// commands are enabled depends on a flag in the shared state, which tests set by hand. The
// practice request test needs only a document.
class SequencePlayerCommandsTest : public ::testing::Test {
protected:
    SequencePlayerCommandsTest() {
        playerTestApp();
        auto doc = std::make_unique<CQuorDoc>(state.sequenceDefaults().values());
        doc->OnNewDocument();
        // Two steps per chord, with the fret on the high E string telling them apart in the MIDI
        // log: frets 0, 3 and 5 sound as notes 64, 67 and 69.
        for (int fret : {0, 3, 5})
            doc->chords.push_back(highEveryStep(2, {0, 2, 2, 1, 0, static_cast<std::uint8_t>(fret)}));
        doc->settings.speed = 2;
        doc->settings.repeat = 0;
        // The frame takes the document over here and the local pointer is left null. Whatever
        // needs it later goes through the doc() accessor.
        frame = new CChildFrame(std::move(doc), state);
        frame->resize(400, 300);
        frame->show();
        commands = attachSequencePlayer(*frame, services);
        // The lambda looks the member up when a command runs, so it must not outlive the fixture.
        registerSequencePlayerCommands(dispatcher, state, [this] { return commands; });
    }
    // The frame goes in the destructor body, while the timers, the output and the state that its
    // player refers to are still alive. Members are destroyed only after the body has run.
    ~SequencePlayerCommandsTest() override { delete frame; }

    CQuorDoc &doc() { return frame->document(); }

    // Polls done() while handling events, because the player leaves part of its work to the
    // user-interface thread. It gives up after 3000 ms and returns a last evaluation of done(), so
    // a condition met in the final round still counts and a time-out gives false.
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
    // Built from the members above it, so it must stay declared after them.
    SequencePlayerServices services{state, out.midi, timers, shared, melody};
    CChildFrame *frame = nullptr;
    SequencePlayerCommands *commands = nullptr;
    CommandDispatcher dispatcher;
};

TEST_F(SequencePlayerCommandsTest, ThePlayerCommandsNeedChordsInTheActiveSequenceAndPropertiesNothing) {
    // The rule reads this flag and not the document: the document has three chords here, yet the
    // four commands are disabled.
    state.ui.activeSequenceHasChords = 0;
    for (int id : {ID_SEQ_PLAY, ID_SEQ_STOP, ID_SEQ_GO_TO_START, ID_SEQ_GO_TO_END})
        EXPECT_FALSE(dispatcher.stateOf(id).enabled) << id;
    EXPECT_TRUE(dispatcher.stateOf(ID_SEQ_PROPERTIES).enabled);
    dispatcher.sendCommand(ID_SEQ_PLAY);
    EXPECT_FALSE(commands->player().isPlaying()) << "a disabled command is not carried out";

    state.ui.activeSequenceHasChords = 1;
    dispatcher.sendCommand(ID_SEQ_PLAY);
    EXPECT_TRUE(commands->player().isPlaying());
    // Moves the selection to the last of three chords, index 2, while playback goes on.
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
    // Empty texts are kept too, so a cleared status bar shows up as an empty last entry.
    void showStatus(const QString &text) override { shown << text; }
    QStringList shown;
};

TEST_F(SequencePlayerCommandsTest, TheStatusBarSaysWhatPlaysAndWhenNothingWould) {
    StatusHost host;
    frame->view()->setHost(&host);
    state.ui.activeSequenceHasChords = 1;
    // Playback starts at the second chord, so the wait below for chord 1 of 3 can only succeed
    // once playback has wrapped round from the third.
    doc().settings.repeat = 1;
    doc().selected = 1;
    dispatcher.sendCommand(ID_SEQ_PLAY);
    ASSERT_TRUE(commands->player().isPlaying());
    ASSERT_FALSE(host.shown.isEmpty());
    // The text counts chords from 1, the selection from 0: selected 1 reads as chord 2.
    EXPECT_EQ(host.shown.front(), "Playing " + doc().documentTitle() + ": chord 2 of 3");
    // Tracking is off: the status bar follows the playback by itself.
    ASSERT_TRUE(
        runUntil([&] { return host.shown.contains("Playing " + doc().documentTitle() + ": chord 1 of 3"); }));
    dispatcher.sendCommand(ID_SEQ_STOP);
    EXPECT_EQ(host.shown.back(), QString());

    // Patterns with no cell on: nothing starts, and the bar says why.
    for (auto &chord : doc().chords)
        chord->pattern = {};
    // Drops the texts of the first playback, so the comparison below sees just what the refused
    // one says.
    host.shown.clear();
    dispatcher.sendCommand(ID_SEQ_PLAY);
    EXPECT_FALSE(commands->player().isPlaying());
    EXPECT_EQ(host.shown,
              QStringList({"The sequence has no notes to play: draw a strum pattern for its chords."}));
    // The host is a local of this test, while the view lives on until the fixture is destroyed.
    // Without this the view would keep a dangling pointer.
    frame->view()->setHost(nullptr);
}

TEST_F(SequencePlayerCommandsTest, TrackingTheCurrentChordMovesTheViewsSelection) {
    doc().selected = 0;
    doc().settings.trackCurrentChord = 1;
    state.ui.activeSequenceHasChords = 1;
    dispatcher.sendCommand(ID_SEQ_PLAY);
    // Waiting for isPlaying() alone is not enough: the timer ends playback first, and the steps
    // are freed later on the user-interface thread. Empty steps show that this thread has caught
    // up, so the selection is final.
    ASSERT_TRUE(
        runUntil([&] { return !commands->player().isPlaying() && commands->player().steps().empty(); }));
    EXPECT_EQ(doc().selected, 2);
}

TEST_F(SequencePlayerCommandsTest, ClosingAPlayingSequenceStopsIt) {
    doc().settings.repeat = 1;
    state.ui.activeSequenceHasChords = 1;
    dispatcher.sendCommand(ID_SEQ_PLAY);
    // Four messages show that playback is under way: the program change, the release and strike of
    // the first step, and the release of the second.
    ASSERT_TRUE(out.recorder->waitFor(4, 2s));
    // Answers a message box raised while closing with Discard, so that close() does not wait for a
    // user.
    MessageRecorder boxes(MessageAnswer::Discard);
    // Closing must not delete the frame, since the fixture's destructor does that.
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(timers.activeCount(), 0u);
    EXPECT_EQ(spelt(out.recorder->messages()).back(), "reset");
}

TEST_F(SequencePlayerCommandsTest, PropertiesRunsTheSheetAndTheDocumentFollowsItsOk) {
    QSignalSpy changed(frame->view(), &CQuorView::documentChanged);
    // Queued before the command is sent, because the command does not return until the sheet is
    // closed. The sheet's own event loop runs the lambda, which finds the sheet as the active
    // modal widget and accepts it.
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
    // The whole OK counts as a single change, however many settings the sheet holds.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(state.sequenceDefaults().values().backgroundColour, 6) << "the next new sequence takes it";
}

TEST_F(SequencePlayerCommandsTest, APracticeToggleIsOneStepOfTheHistoryAndShowsItsCheck) {
    // The check is an optional, so this also tells a command that is off from one that has no
    // check at all.
    EXPECT_EQ(dispatcher.stateOf(ID_SEQ_METRONOME).checked, std::optional<bool>(false));
    dispatcher.sendCommand(ID_SEQ_METRONOME);
    EXPECT_TRUE(doc().practice().metronome);
    EXPECT_EQ(dispatcher.stateOf(ID_SEQ_METRONOME).checked, std::optional<bool>(true));
    EXPECT_TRUE(doc().isModified());
    // Each count-in command adds a bar, 0 to 1 to 2, and each is its own step in the history. With
    // the metronome that makes three steps to undo below.
    dispatcher.sendCommand(ID_SEQ_COUNT_IN);
    dispatcher.sendCommand(ID_SEQ_COUNT_IN);
    EXPECT_EQ(doc().practice().countInBars, 2);
    frame->view()->undo().undo();
    frame->view()->undo().undo();
    frame->view()->undo().undo();
    // Undo has to bring back the absent optional, not practice settings that merely hold default
    // values.
    EXPECT_FALSE(doc().extension.practice) << "all undone: nothing to store";
    EXPECT_FALSE(doc().isModified());
}

TEST_F(SequencePlayerCommandsTest, ALoopOfNoSelectionIsRefusedWithAMessageAndChangesNothing) {
    MessageRecorder messages;
    doc().selected = -1;
    // With nothing selected there is no range to loop, so the command must leave the loop bounds
    // at -1 and add no undo step.
    dispatcher.sendCommand(ID_SEQ_LOOP_SELECTION);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, QString::fromLatin1(kEmptyLoopMessage));
    EXPECT_FALSE(doc().extension.practice);
    EXPECT_EQ(doc().loopFirst, -1);
    EXPECT_FALSE(doc().isModified());
    EXPECT_FALSE(frame->view()->undo().canUndo());

    // Chords 2 and 3: the loop plays them from the second.
    doc().selected = 1;
    extendSelection(doc(), 2);
    dispatcher.sendCommand(ID_SEQ_LOOP_SELECTION);
    EXPECT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(doc().loopFirst, 1);
    EXPECT_EQ(doc().loopLast, 2);
    EXPECT_EQ(dispatcher.stateOf(ID_SEQ_LOOP).checked, std::optional<bool>(true));
    state.ui.activeSequenceHasChords = 1;
    dispatcher.sendCommand(ID_SEQ_PLAY);
    // Steps are numbered from the first chord even in a loop. With two steps per chord, chord 1
    // starts at step 1 * 2 = 2.
    EXPECT_EQ(commands->player().playStep(), 2);
    dispatcher.sendCommand(ID_SEQ_STOP);
    // Loop (the whole sequence) off again.
    dispatcher.sendCommand(ID_SEQ_LOOP);
    // Switching the loop off also forgets its range, so both bounds must be cleared with the flag.
    EXPECT_FALSE(doc().practice().loop);
    EXPECT_EQ(doc().loopFirst, -1);
}

TEST(PracticeRequest, ABadTempoOrMetreIsRefusedWithItsMessageAndChangesNothing) {
    SequenceSettings defaults;
    CQuorDoc doc(defaults);
    doc.OnNewDocument();
    PracticeRequest request = practiceRequestOf(doc);
    EXPECT_EQ(request.tempo, 75);
    EXPECT_EQ(request.timeSignature, "4/4");
    // Each refused request below also carries this valid change. The extension must still stay
    // empty, which shows that a request is applied whole or not at all.
    request.practice.metronome = true;
    struct Case {
        int tempo;
        const char *signature;
        const char *says;
    };
    // 401 and 19 lie just outside the allowed range at either end. 5/4 is well formed but not
    // supported, while the last signature cannot be read as a metre.
    for (const Case &c : {Case{401, "3/4", "The tempo must be between 20 and 400 BPM."},
                          Case{19, "3/4", "The tempo must be between 20 and 400 BPM."},
                          Case{120, "5/4", "The time signature '5/4' is not one Quor plays"},
                          Case{120, "three", "The time signature 'three'"}}) {
        SCOPED_TRACE(c.signature);
        PracticeRequest bad = request;
        bad.tempo = c.tempo;
        bad.timeSignature = QString::fromLatin1(c.signature);
        // An empty result means success, so a request accepted by mistake fails here too. Only the
        // beginning of the message is fixed.
        EXPECT_TRUE(applyPracticeRequest(doc, bad).startsWith(QString::fromLatin1(c.says)));
        EXPECT_EQ(doc.extension, SequenceExtension{});
        EXPECT_EQ(doc.settings.speed.load(), 10);
    }
    // The same values again store nothing: a sequence never practised is
    // written as before.
    EXPECT_TRUE(applyPracticeRequest(doc, practiceRequestOf(doc)).isEmpty());
    EXPECT_TRUE(doc.extension.empty());
    request.tempo = 96;
    request.timeSignature = QStringLiteral("12/8");
    EXPECT_TRUE(applyPracticeRequest(doc, request).isEmpty());
    EXPECT_EQ(doc.tempo(), 96);
    EXPECT_EQ(doc.timeSignature(), (TimeSignature{12, 8}));
    EXPECT_TRUE(doc.practice().metronome);
}

TEST_F(SequencePlayerCommandsTest, ThePlayAlongWindowFollowsThePlayerTheHandAndGoesFullScreen) {
    // Eight steps per chord instead of two keep each chord on show long enough for the polling
    // below to catch it.
    doc().chords[0]->patternLength = 8;
    doc().chords[1]->patternLength = 8;
    doc().chords[2]->patternLength = 8;
    PracticeSettings practice;
    practice.countInBars = 1;
    doc().extension.practice = practice;
    doc().extension.timeSignature = TimeSignature{3, 4};
    dispatcher.sendCommand(ID_SEQ_PLAY_ALONG);
    PlayAlongView *view = commands->playAlongView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->shown().beats, 3);
    EXPECT_EQ(view->shown().beat, 0) << "idle";

    state.ui.activeSequenceHasChords = 1;
    doc().settings.speed = 3; // a beat of 240 ms
    dispatcher.sendCommand(ID_SEQ_PLAY);
    // The count-in names no chord yet and the first one as the next.
    ASSERT_TRUE(runUntil([&] { return view->shown().bar <= 0 && view->shown().beat >= 2; }));
    EXPECT_EQ(view->shown().chord, -1);
    EXPECT_EQ(view->shown().next, 0);
    EXPECT_LE(view->shown().bar, 0);
    ASSERT_TRUE(runUntil([&] { return view->shown().chord == 1; }));
    EXPECT_EQ(view->shown().next, 2);
    // The count-in is not numbered with the music, whose first bar is 1. The eight steps of chord
    // 0 take less than three beats, so chord 1 starts within that bar.
    EXPECT_EQ(view->shown().bar, 1);
    // The images below can only be compared once playback no longer changes the view.
    ASSERT_TRUE(runUntil([&] { return !commands->player().isPlaying(); }));

    // It paints what it shows and nothing changes by painting; the hand follows the store.
    const QImage right = view->grab().toImage();
    EXPECT_EQ(view->grab().toImage(), right);
    state.view().setLeftHanded(true);
    QCoreApplication::processEvents();
    EXPECT_NE(view->grab().toImage(), right);

    QTest::keyClick(view, Qt::Key_F11);
    EXPECT_TRUE(view->windowState() & Qt::WindowFullScreen);
    QTest::keyClick(view, Qt::Key_F11);
    EXPECT_FALSE(view->windowState() & Qt::WindowFullScreen);
}

} // namespace
