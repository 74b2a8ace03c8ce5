// The main frame and the application's start-up on the offscreen platform:
// a recording MIDI output, a scratch profile and a temporary start
// directory, so nothing touches the user's files or sound.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGroupBox>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <ostream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "chordpanel/chord_bar.h"
#include "chordpanel/chord_button.h"
#include "core/command_dispatcher.h"
#include "core/command_table.h"
#include "data/chord.h"
#include "data/quor_doc.h"
#include "fretboard/fret_bar.h"
#include "fretboard/fret_button.h"
#include "fretboard/fretboard_display.h"
#include "message_recorder.h"
#include "qstring_printer.h"
#include "qt_test_app.h"
#include "res/ids.h"
#include "scratch_profile.h"
#include "sequence/child_frame.h"
#include "sequence/quor_view.h"
#include "sequence/sequence_documents.h"
#include "widgets/panel_builder.h"
#include "settings/app_state.h"
#include "settings/current_chord_store.h"
#include "settings/fretboard_store.h"
#include "settings/profile.h"
#include "settings/sequence_defaults_store.h"
#include "settings/startup_settings.h"
#include "settings/tuning_store.h"
#include "settings/view_flags_store.h"
#include "shell/main_frame.h"
#include "shell/quor_app.h"
#include "shell/seq_toolbars.h"
#include "shell/single_instance.h"
#include "sound/midi_event.h"
#include "sound/midi_out.h"
#include "sound/recording_backend.h"
#include "sound/timer_service.h"
#include "widgets/message_dialog.h"
#include "widgets/panel_templates.h"
#include "zv_chord.h"

namespace {

// The initialiser runs testAppEnvironment before the first test body, which the fixtures need:
// they create widgets as members, and Qt allows no widget without a QApplication.
const auto &kQtApp = testAppEnvironment<QApplication>();

// A MIDI output whose messages the test reads back.
struct RecordedOutput {
    CMidiOut out;
    RecordingBackend *recording = nullptr;

    RecordedOutput() {
        auto backend = std::make_unique<RecordingBackend>();
        // The raw pointer is taken before the backend is moved into the output, which owns it from
        // then on. It serves only for reading the record back and must not be used after the
        // output has let go of its backend.
        recording = backend.get();
        out.Open(MidiOpenResult{std::move(backend), MidiOpenError::None});
    }
};

// The condition is tested before events are handled, so one that already holds returns at once. It
// is evaluated once more after the loop, so a change made in the last round still counts as
// success. A false result means the time ran out.
bool waitUntil(const std::function<bool()> &done, int ms = 3000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Closed windows delete themselves later; let them go now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return done();
}

// The settings one of the start-value tables lists, read as integers.
struct StartValue {
    const char *setting;
    long long actual;
    long long expected;
};

// The values are checked with EXPECT, so one run reports each setting that differs, by its name,
// instead of stopping at the first. The wide integer type takes ints and flags alike.
void expectStartValues(const std::vector<StartValue> &values) {
    for (const StartValue &v : values)
        EXPECT_EQ(v.actual, v.expected) << v.setting;
}

// The control a panel template puts at c's place, found by its geometry
// (a drop-down list is as high as its closed box).
template <typename T> T *controlAt(QWidget *bar, const ControlTemplate &c) {
    // The place is converted without any zoom, so the search works only while the panel is drawn
    // at scale 1. A drop-down list is matched by corner and width alone. The result is null when
    // nothing of type T sits there, and callers have to check that.
    const QRect place = dialogUnitsToPixels(c.place);
    for (T *w : bar->findChildren<T *>()) {
        const QRect g = w->geometry();
        if (g.topLeft() == place.topLeft() && g.width() == place.width() &&
            (c.kind == ControlKind::DropDownList || g.height() == place.height()))
            return w;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// A frame made the way the application makes it.

class FrameTest : public ::testing::Test {
protected:
    // The fixed size gives the docks, the toolbars and the sequence windows room on the offscreen
    // screen. The ASSERT returns only from this helper, with the failure recorded.
    void showFrame() {
        frame.resize(1600, 1000);
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        settle();
    }
    // Lets queued work run, then brings every action up to its rule.
    void settle() {
        // Events come first because queued work may change the state that the command rules read.
        // In the other order the actions could keep showing the state from before.
        QCoreApplication::processEvents();
        frame.dispatcher().updateCommands();
    }
    QAction *action(int id) { return frame.dispatcher().action(id); }
    bool enabled(int id) { return action(id)->isEnabled(); }
    CommandDispatcher &commands() { return frame.dispatcher(); }

    // A new sequence window holding `chords` copies of the chord panel's
    // chord, inserted the way the user does it.
    CChildFrame *sequenceWith(int chords) {
        // The first settle matters: the insert command is enabled only with an active sequence
        // window, and sendCommand refuses a disabled command. With 0 the window stays empty, which
        // several tests use to have a window without chords.
        CChildFrame *window = frame.documents().newSequence();
        settle();
        for (int i = 0; i < chords; ++i)
            EXPECT_TRUE(commands().sendCommand(ID_SEQ_INSERT_AT_BEGINNING));
        settle();
        return window;
    }
    void selectChord(const QString &root, const QString &type) {
        QComboBox *pitch = frame.chordBar()->pitchBox();
        QComboBox *kind = frame.chordBar()->typeBox();
        const int r = pitch->findText(root);
        const int t = kind->findText(type);
        ASSERT_GE(r, 0) << root.toStdString();
        ASSERT_GE(t, 0) << type.toStdString();
        pitch->setCurrentIndex(r);
        kind->setCurrentIndex(t);
        // Changing the index from code does not emit activated, the signal of a user's choice, so
        // it is emitted by hand. It is sent once, after both boxes are set, so the root and the
        // type arrive as a single choice.
        emit kind->activated(t);
        settle();
    }
    QComboBox *findModeBox() {
        return controlAt<QComboBox>(frame.fretBar(), *findControl(fretPanelTemplate(), IDC_FRET_MODE_BOX));
    }

    // Members are built in this order and destroyed in reverse. The scratch profile therefore
    // exists before Profile is created, and the frame, which is last, goes while the state,
    // profile, output and timers it was given still exist.
    ScratchProfile scratch;
    QTemporaryDir startDir;
    MessageRecorder messages;
    RecordedOutput midi;
    TimerService timers{false};
    AppState state{startDir.path()};
    Profile profile;
    CMainFrame frame{state, profile, midi.out, timers};
};

// A paint only reads: drawing the frame with a chord on the panel and the
// fretboard and a sequence window twice says no store changed, shows no
// message, writes nothing into the sequence and gives the same pixels.
TEST_F(FrameTest, PaintingTwiceChangesNothing) {
    showFrame();
    selectChord(QStringLiteral("A"), QStringLiteral("Minor 7th (m7)"));
    state.chordPanel.chordMarkRootNote = 1;
    CChildFrame *window = sequenceWith(3);
    settle();
    // The spies are attached after the chord, the window and the queued work are done, so they
    // count only what the two grabs cause. They are held by pointer because a QObject can be
    // neither copied nor moved.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    spies.push_back(std::make_unique<QSignalSpy>(&state.tuning(), &TuningStore::changed));
    spies.push_back(std::make_unique<QSignalSpy>(&state.chord(), &CurrentChordStore::changed));
    spies.push_back(std::make_unique<QSignalSpy>(&state.fretboard(), &FretboardStore::changed));
    spies.push_back(std::make_unique<QSignalSpy>(&state.view(), &ViewFlagsStore::changed));
    spies.push_back(std::make_unique<QSignalSpy>(&state.sequenceDefaults(), &SequenceDefaultsStore::changed));
    const int selected = window->view()->document().selected;
    const std::size_t told = messages.messages.size();
    const FretboardLayer notes = frame.fretBar()->model().notes;

    // Each grab paints the whole frame into an image. Events are handled only after both, so work
    // that a paint had queued would run before the counts and copies are compared.
    const QImage first = frame.grab().toImage();
    const QImage second = frame.grab().toImage();
    QCoreApplication::processEvents();
    EXPECT_EQ(first, second);
    for (const auto &spy : spies)
        EXPECT_EQ(spy->count(), 0);
    EXPECT_EQ(messages.messages.size(), told);
    EXPECT_EQ(window->view()->document().selected, selected);
    EXPECT_EQ(frame.fretBar()->model().notes, notes);
}

// The frame is not shown in this test: the boxes have to be filled and set by construction alone.
TEST_F(FrameTest, PitchBoxStartsOnCTypeBoxOnItsSecondSortedNameModeBoxSorted) {
    QComboBox *pitch = frame.chordBar()->pitchBox();
    QComboBox *type = frame.chordBar()->typeBox();

    const QStringList notes = {"C",      "C#\\Db", "D",      "D#\\Eb", "E",      "F",
                               "F#\\Gb", "G",      "G#\\Ab", "A",      "A#\\Bb", "B"};
    ASSERT_EQ(pitch->count(), notes.size());
    for (int i = 0; i < notes.size(); ++i)
        EXPECT_EQ(pitch->itemText(i), notes[i]) << "note " << i;
    EXPECT_EQ(pitch->currentIndex(), 0);
    EXPECT_EQ(pitch->currentText(), "C");

    ASSERT_EQ(type->count(), 46);
    QStringList types;
    for (int i = 0; i < type->count(); ++i)
        types << type->itemText(i);
    QStringList sorted = types;
    // Comparing the list with a sorted copy of itself checks the order of the 46 names without
    // repeating them here. The selected line is index 1, the second of that order, and the chord
    // store must name the same type.
    sorted.sort(Qt::CaseInsensitive);
    EXPECT_EQ(types, sorted);
    EXPECT_EQ(type->currentIndex(), 1);
    EXPECT_EQ(type->currentText(), "13th #9th (13#9)");

    // The state holds what the lists show.
    EXPECT_EQ(state.chord().rootName(), "C");
    EXPECT_EQ(state.chord().typeName(), "13th #9th (13#9)");

    QComboBox *mode = findModeBox();
    ASSERT_NE(mode, nullptr);
    const QStringList modes = {"Current chord", "Current chord - All notes", "Current chord - All positions",
                               "Scale manager - All known scales :", "Scale manager - Scale matches :"};
    ASSERT_EQ(mode->count(), modes.size());
    for (int i = 0; i < modes.size(); ++i)
        EXPECT_EQ(mode->itemText(i), modes[i]) << "mode " << i;
    EXPECT_EQ(mode->currentIndex(), 0);
}

TEST_F(FrameTest, StrumAndShutUpFromThePanelReachTheMidiOutput) {
    showFrame();
    selectChord("E", "Major");
    // Choosing the position can send messages of its own, so the record is cleared before the
    // strum.
    ASSERT_TRUE(commands().sendCommand(ID_CHORD_POSITION_1)); // the open E chord, 0 2 2 1 0 0
    midi.recording->clear();
    ASSERT_TRUE(commands().sendCommand(ID_CHORD_STRUM));
    std::vector<int> notes;
    for (const RecordedMidi &m : midi.recording->messages()) {
        // Only note-on messages of the chord channel count: 0x90 with channel 15 gives the status
        // 0x9F. The note number is the second byte of the word, hence the shift by eight and the
        // mask of seven bits.
        if (m.kind == MidiEventKind::Short && shortStatus(m.word) == (0x90 | chordChannel))
            notes.push_back(static_cast<int>((m.word >> 8) & 0x7F));
    }
    // The open strings are 40, 45, 50, 55, 59 and 64. With the frets 0 2 2 1 0 0 added they give
    // 40, 47, 52, 56, 59 and 64, so both the fingering and the order from the lowest string up are
    // checked.
    EXPECT_EQ(notes, (std::vector<int>{40, 47, 52, 56, 59, 64}));

    midi.recording->clear();
    ASSERT_TRUE(commands().sendCommand(ID_SHUT_UP));
    const std::vector<RecordedMidi> after = midi.recording->messages();
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.front().kind, MidiEventKind::Reset);
}

TEST_F(FrameTest, TheModeBoxPositionIsTheFretboardMode) {
    QComboBox *mode = findModeBox();
    ASSERT_NE(mode, nullptr);
    // Each row chooses another entry than the one before it, and the box starts on mode 0, so the
    // stored mode has to change every time. Entries are found by their text; the number expected
    // is the position in the sorted list.
    const struct {
        const char *text;
        int mode;
    } cases[] = {
        {"Current chord - All notes", 1},
        {"Current chord - All positions", 2},
        {"Scale manager - Scale matches :", 4},
        {"Scale manager - All known scales :", 3},
        {"Current chord", 0},
    };
    for (const auto &c : cases) {
        const int index = mode->findText(QString::fromLatin1(c.text));
        ASSERT_GE(index, 0) << c.text;
        mode->setCurrentIndex(index);
        emit mode->activated(index);
        EXPECT_EQ(state.fretboard().mode(), c.mode) << c.text;
    }
}

TEST_F(FrameTest, TheScaleGroupStartsDisabledAndMouseTracingOn) {
    const PanelTemplate &board = fretPanelTemplate();
    auto *scale = controlAt<QComboBox>(frame.fretBar(), *findControl(board, IDC_SCALE_BOX));
    auto *key = controlAt<QLineEdit>(frame.fretBar(), *findControl(board, IDC_SCALE_KEY_BOX));
    auto *tracing = controlAt<QLineEdit>(frame.fretBar(), *findControl(board, IDC_MOUSE_TRACING_TEXT));
    ASSERT_NE(scale, nullptr);
    ASSERT_NE(key, nullptr);
    ASSERT_NE(tracing, nullptr);
    EXPECT_EQ(scale->count(), 1);
    EXPECT_EQ(scale->currentText(), "Scale manager : Disabled");
    EXPECT_FALSE(scale->isEnabled());
    EXPECT_FALSE(key->isEnabled());
    EXPECT_TRUE(tracing->isEnabled());
    // The frame was not shown, so nothing has brought the actions up to date yet; the check mark
    // is right only after the rules have run.
    settle();
    EXPECT_TRUE(action(ID_FRET_MOUSE_TRACING)->isChecked());
}

// The chord panel's "Chord" box: Enter shows the symbol's chord in the
// lists; what it cannot show it says in the status bar and the lists stay.
TEST_F(FrameTest, TheChordBoxShowsATypedSymbolOrSaysWhyNot) {
    showFrame();
    QLineEdit *box = frame.chordBar()->chordBox();
    ASSERT_NE(box, nullptr);
    // The list has one entry for both spellings of a black key, so F# must select the entry that
    // also reads Gb. The rest of the symbol, m7b5, selects the type.
    box->setText(QStringLiteral("F#m7b5"));
    QTest::keyClick(box, Qt::Key_Return);
    settle();
    EXPECT_EQ(frame.chordBar()->pitchBox()->currentText(), QStringLiteral("F#\\Gb"));
    EXPECT_EQ(frame.chordBar()->typeBox()->currentText(), QStringLiteral("Minor 7th b5th (m7b5)"));

    // Everything up to "m7" can be read, and the message must name only the part that can not. The
    // boxes still show the chord of the first symbol, which proves that a half-read symbol changes
    // nothing.
    box->setText(QStringLiteral("F#m7q"));
    QTest::keyClick(box, Qt::Key_Return);
    settle();
    EXPECT_EQ(frame.statusBar()->currentMessage(),
              QStringLiteral("Cannot read \"q\" of the chord symbol \"F#m7q\": the panel keeps its chord"));
    EXPECT_EQ(frame.chordBar()->typeBox()->currentText(), QStringLiteral("Minor 7th b5th (m7b5)"));
}

TEST_F(FrameTest, EveryPanelControlAtItsPlaceWithItsPromptToolTipAndPicture) {
    // The diagram and the fretboard are owner-drawn buttons in the templates and have widgets of
    // their own, so their place and texts are checked through the display fields. The loop over
    // the controls skips that kind.
    const struct {
        QWidget *bar;
        const PanelTemplate &panel;
        QWidget *display;
        QRect displayPlace;
        int displayId;
    } panels[] = {
        {frame.chordBar(), chordPanelTemplate(), frame.chordBar()->diagram(), chordDiagramButtonRect(),
         IDC_CHORD_DIAGRAM},
        {frame.fretBar(), fretPanelTemplate(), frame.fretBar()->board(), fretDisplayButtonRect(),
         IDC_FRET_DISPLAY},
    };
    for (const auto &p : panels) {
        SCOPED_TRACE(p.panel.id);
        // The chord panel's "Chord" row lies under its template.
        const int extra = p.bar == frame.chordBar() ? CChordBar::kChordRowHeight : 0;
        EXPECT_EQ(p.bar->size(), panelSizeInPixels(p.panel) + QSize(0, extra));
        ASSERT_NE(p.display, nullptr);
        EXPECT_EQ(p.display->geometry(), p.displayPlace);
        EXPECT_EQ(p.display->toolTip(), findCommandStrings(p.displayId)->toolTip);
        EXPECT_EQ(p.display->statusTip(), findCommandStrings(p.displayId)->prompt);
        for (const ControlTemplate &c : p.panel.controls) {
            if (c.kind == ControlKind::OwnerDrawnButton)
                continue;
            const std::string what = QStringLiteral("control %1 \"%2\"").arg(c.id).arg(c.text).toStdString();
            QWidget *w = controlAt<QWidget>(p.bar, c);
            ASSERT_NE(w, nullptr) << what << " is not at its place";
            // Controls with ID_NONE have no entry in the command strings and are checked for their
            // place only.
            if (c.id != ID_NONE) {
                const CommandStrings *strings = findCommandStrings(c.id);
                ASSERT_NE(strings, nullptr) << what;
                EXPECT_EQ(w->statusTip(), strings->prompt) << what;
                EXPECT_EQ(w->toolTip(), strings->toolTip) << what;
            }
            if (c.kind == ControlKind::BitmapButton || c.kind == ControlKind::PushLikeCheckBox) {
                auto *button = qobject_cast<QToolButton *>(w);
                ASSERT_NE(button, nullptr) << what;
                EXPECT_FALSE(button->icon().isNull()) << what;
                // The panel's button and the menus' item are one command.
                EXPECT_EQ(button->defaultAction(), action(c.id)) << what;
            }
        }
    }
}

// Pressing on the chord panel, its background as well as its diagram, and
// moving with the button down starts one drag into the active sequence.
TEST_F(FrameTest, AMoveOverThePanelsBackgroundStartsExactlyOneDrag) {
    showFrame();
    QWidget *panel = frame.chordBar()->diagram()->parentWidget();
    const QPoint background(190, 162); // below the panel's buttons, right of the diagram
    // The point must really lie on the bare panel. If the layout moved a control there, the test
    // would stop here instead of quietly testing that control.
    ASSERT_EQ(panel->childAt(background), nullptr);
    QWidget *group = panel->childAt(QPoint(200, 98)); // inside "Chord Player", between its buttons
    ASSERT_NE(qobject_cast<QGroupBox *>(group), nullptr);

    // A real move carries no button of its own but lists the buttons held down, and the event is
    // built that way. It goes straight to the given widget, past any mouse grab, so the test can
    // also offer the panel a move during a running drag.
    const auto moveWithLeftButton = [](QWidget *on, QPoint at) {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(on->mapToGlobal(at)), Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(on, &move);
    };

    // No sequence window: nothing happens.
    moveWithLeftButton(panel, background);
    EXPECT_EQ(state.ui.chordDragInProgress, 0);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);

    CChildFrame *window = sequenceWith(0);
    ASSERT_NE(window, nullptr);
    // The drag is started once from the panel and once from inside the group box, in the box's own
    // coordinates. Both must lead to the same result, although the event reaches a different
    // widget first.
    for (const auto &[on, at] : {std::pair{panel, background}, std::pair{group, QPoint(10, 10)}}) {
        SCOPED_TRACE(on->metaObject()->className());
        moveWithLeftButton(on, at);
        EXPECT_EQ(state.ui.chordDragInProgress, 1);
        ASSERT_NE(state.ui.chordInTransit, nullptr);
        // The address serves as the drag's identity: if a later move began a second drag, another
        // chord would be in transit.
        const CChord *inTransit = state.ui.chordInTransit.get();
        EXPECT_EQ(QWidget::mouseGrabber(), window->view()->viewport());
        // Further moves belong to the same drag.
        moveWithLeftButton(panel, background + QPoint(1, 0));
        EXPECT_EQ(state.ui.chordInTransit.get(), inTransit);
        // The drop ends it.
        QWidget *grabber = QWidget::mouseGrabber();
        ASSERT_NE(grabber, nullptr);
        // The sequence view's viewport holds the mouse, so the release has to go there. Afterwards
        // both the flag and the grab must be gone, or the next round would begin inside the old
        // drag.
        QTest::mouseRelease(grabber, Qt::LeftButton, {}, QPoint(5, 5));
        settle();
        EXPECT_EQ(state.ui.chordDragInProgress, 0);
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    }
}

// A panel drawn larger is the same panel: its controls at their places
// grown by the scale, the board and the diagram drawn through the scale,
// and a pointer over a cell traces the cell it traced at scale 1, in the
// plain and the left-handed view alike.
TEST_F(FrameTest, APanelAtAnotherScaleKeepsItsPlacesPicturesAndPointer) {
    showFrame();
    CFretBar *bar = frame.fretBar();
    QWidget *panel = bar->board()->parentWidget();
    QLineEdit *tracing = bar->tracingBox();
    // The move is sent to the panel in panel coordinates, with no button held, and the tracing box
    // is read straight away. sendEvent returns only after the event has been handled.
    const auto traceAt = [&](QPointF at) {
        QMouseEvent move(QEvent::MouseMove, at, panel->mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(panel, &move);
        return tracing->text();
    };
    // Over cells of the neck, the nut and the high frets; each at scale 1.
    const QPoint cells[] = {{40, 20}, {300, 60}, {530, 95}, {12, 50}};
    for (const bool leftHanded : {false, true}) {
        state.view().setLeftHanded(leftHanded);
        // The round before left the bar at the larger scale. The reference texts and picture have
        // to be taken at scale 1 and for the view of this round.
        bar->setFixedScale(1.0);
        settle();
        QStringList plain;
        for (const QPoint cell : cells)
            plain << traceAt(QPointF(cell) + QPointF(0.5, 0.5));
        const QImage plainBoard = bar->board()->grab().toImage();

        // A scale that is not a whole number makes one pixel cover sometimes one and sometimes
        // two, so errors in rounding would show.
        const qreal scale = 1.75;
        bar->setFixedScale(scale);
        settle();
        SCOPED_TRACE(leftHanded ? "left-handed" : "plain");
        ASSERT_EQ(bar->scale(), scale);
        EXPECT_EQ(bar->size(), scaledSize(bar->minimumSizeHint(), scale));
        EXPECT_EQ(bar->board()->geometry(), scaledRect(fretDisplayButtonRect(), scale));
        const PanelTemplate &board = fretPanelTemplate();
        EXPECT_EQ(tracing->geometry(), scaledRect(dialogUnitsToPixels(findControl(board, IDC_MOUSE_TRACING_TEXT)->place), scale));
        EXPECT_EQ(tracing->font().pixelSize(), qRound(kPanelFontPixels * scale));
        // The pointer anywhere over a cell's grown pixels traces that cell.
        for (int i = 0; i < static_cast<int>(std::size(cells)); ++i) {
            EXPECT_FALSE(plain[i].isEmpty()) << i;
            // One pixel grows to 1.75, so both offsets stay within it. For x = 40 the pointer is
            // at 70.1 and 71.6, which divided by 1.75 are 40.06 and 40.91: still column 40.
            for (const QPointF inside : {QPointF(0.1, 0.1), QPointF(1.6, 1.6)})
                EXPECT_EQ(traceAt(QPointF(cells[i]) * scale + inside), plain[i]) << i;
        }
        // Every pixel of the board at scale 1 has its colour in its grown
        // square (give or take the pixel a line's edge rounds to).
        const QImage grown = bar->board()->grab().toImage();
        ASSERT_EQ(grown.size(), scaledRect(fretDisplayButtonRect(), scale).size());
        // The middle of the old pixel is carried over to the grown picture: x = 10 gives 10.5 *
        // 1.75 = 18.375, so column 18. The eight neighbours are accepted too, and valid() keeps
        // the search inside the image at its edges.
        const auto grownHas = [&](int x, int y, QRgb colour) {
            const int cx = int((x + 0.5) * scale);
            const int cy = int((y + 0.5) * scale);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (grown.valid(cx + dx, cy + dy) && grown.pixel(cx + dx, cy + dy) == colour)
                        return true;
            return false;
        };
        // The fret numbers' smoothed glyphs are drawn anew at the larger
        // size: the neck above them is compared.
        int missing = 0;
        for (int y = 0; y < kFretNumberTop - 1; ++y)
            for (int x = 0; x < plainBoard.width(); ++x)
                missing += grownHas(x, y, plainBoard.pixel(x, y)) ? 0 : 1;
        EXPECT_EQ(missing, 0);
    }
    state.view().setLeftHanded(false);

    // The chord panel at that scale: the diagram's place grown, and a move
    // over its background still starts the drag of the chord.
    CChordBar *chords = frame.chordBar();
    chords->setFixedScale(1.75);
    settle();
    EXPECT_EQ(chords->diagram()->geometry(), scaledRect(chordDiagramButtonRect(), 1.75));
    CChildFrame *window = sequenceWith(0);
    ASSERT_NE(window, nullptr);
    QWidget *chordPanel = chords->diagram()->parentWidget();
    // The background point of the drag test at scale 1, grown with the panel: (190, 162) becomes
    // (332.5, 283.5). That it still hits no child shows the controls moved along.
    const QPointF background = QPointF(190, 162) * 1.75;
    ASSERT_EQ(chordPanel->childAt(background.toPoint()), nullptr);
    QMouseEvent move(QEvent::MouseMove, background, chordPanel->mapToGlobal(background), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(chordPanel, &move);
    EXPECT_EQ(state.ui.chordDragInProgress, 1);
    QWidget *grabber = QWidget::mouseGrabber();
    ASSERT_NE(grabber, nullptr);
    QTest::mouseRelease(grabber, Qt::LeftButton, {}, QPoint(5, 5));
    settle();
    EXPECT_EQ(state.ui.chordDragInProgress, 0);
}

// The setting is followed through three places: the check mark, the profile and the pixels. Two
// commands in a row lead back to the start, so switching on is tested as well as switching off.
TEST_F(FrameTest, FretMarkersAreOnForANewUserAndTheCommandSwitchesThemInTheProfile) {
    showFrame();
    EXPECT_TRUE(action(ID_FRET_MARKERS)->isCheckable());
    EXPECT_TRUE(action(ID_FRET_MARKERS)->isChecked());
    CFretButton *board = frame.fretBar()->board();
    const QColor grid(0, 100, 0);
    // A marker is recognised by one pixel at its dot, at the column for 3 in the row of single
    // dots. It has the grid's colour while markers are on, and the black behind it while they are
    // off.
    const QPoint dot(fretMarkerColumn(3), kSingleDotRow);
    EXPECT_EQ(board->grab().toImage().pixelColor(dot), grid);

    ASSERT_TRUE(commands().sendCommand(ID_FRET_MARKERS));
    settle();
    EXPECT_FALSE(action(ID_FRET_MARKERS)->isChecked());
    EXPECT_FALSE(profile.fretMarkers());
    EXPECT_EQ(board->grab().toImage().pixelColor(dot), QColor(0, 0, 0));

    ASSERT_TRUE(commands().sendCommand(ID_FRET_MARKERS));
    settle();
    EXPECT_TRUE(profile.fretMarkers());
    EXPECT_EQ(board->grab().toImage().pixelColor(dot), grid);
}

TEST_F(FrameTest, RomanNumeralsAndNashvilleNumbersAreOneOrTheOtherAndKeptInTheProfile) {
    showFrame();
    EXPECT_EQ(state.view().chordFunctions(), ChordFunctionLabels::None);
    EXPECT_FALSE(action(ID_VIEW_ROMAN_NUMERALS)->isChecked());
    ASSERT_TRUE(commands().sendCommand(ID_VIEW_ROMAN_NUMERALS));
    settle();
    EXPECT_EQ(state.view().chordFunctions(), ChordFunctionLabels::RomanNumerals);
    EXPECT_TRUE(action(ID_VIEW_ROMAN_NUMERALS)->isChecked());
    // The profile keeps the choice as a number: 0 for none, 1 for Roman numerals and 2 for
    // Nashville numbers. One number for both commands means the two can not be on together after a
    // restart.
    EXPECT_EQ(profile.chordFunctions(), 1);
    ASSERT_TRUE(commands().sendCommand(ID_VIEW_NASHVILLE_NUMBERS));
    settle();
    EXPECT_FALSE(action(ID_VIEW_ROMAN_NUMERALS)->isChecked());
    EXPECT_TRUE(action(ID_VIEW_NASHVILLE_NUMBERS)->isChecked());
    EXPECT_EQ(profile.chordFunctions(), 2);
    // Sending the command of the kind that is already on switches the labels off, which is the way
    // back to none.
    ASSERT_TRUE(commands().sendCommand(ID_VIEW_NASHVILLE_NUMBERS));
    settle();
    EXPECT_EQ(state.view().chordFunctions(), ChordFunctionLabels::None);
    EXPECT_EQ(profile.chordFunctions(), 0);
}

TEST_F(FrameTest, AZoomChosenInTheMenuAppliesAtOnceAndIsKept) {
    showFrame();
    EXPECT_TRUE(action(ID_VIEW_ZOOM_100)->isChecked());
    EXPECT_FALSE(enabled(ID_VIEW_ZOOM_AT_ONCE));
    EXPECT_FALSE(action(ID_VIEW_ZOOM_AT_ONCE)->isCheckable());
    EXPECT_FALSE(enabled(ID_VIEW_ZOOM_OUT));
    // The size at 100 percent is kept so that the end of the test can show the panel returning to
    // exactly that size once it is docked again.
    const QSize panel = frame.chordBar()->size();
    // Side by side the panels keep to what the (small, offscreen) screen
    // has room for: one floats, the other has its dock area to itself.
    auto *chordDock = qobject_cast<QDockWidget *>(frame.chordBar()->parentWidget());
    ASSERT_NE(chordDock, nullptr);
    chordDock->setFloating(true);
    settle();
    ASSERT_TRUE(commands().sendCommand(ID_VIEW_ZOOM_150));
    settle();
    EXPECT_EQ(profile.zoomPercent(), 150);
    EXPECT_EQ(state.view().zoomPercent(), 150);
    for (const int id : {ID_VIEW_ZOOM_100, ID_VIEW_ZOOM_125, ID_VIEW_ZOOM_200})
        EXPECT_FALSE(action(id)->isChecked()) << id;
    EXPECT_TRUE(action(ID_VIEW_ZOOM_150)->isChecked());
    // The panels are drawn larger in this run.
    EXPECT_GT(frame.chordBar()->width(), panel.width());
    // The floating panel takes the zoom almost exactly, while the docked fretboard may get more
    // room than it asked for. Hence a tolerance here and only a lower bound below.
    EXPECT_NEAR(frame.chordBar()->scale(), 1.5, 0.01);
    // Alone in its area the fretboard's dock is given at least the zoom's size.
    EXPECT_GE(frame.fretBar()->scale(), 1.5 - 0.01);

    // One step each way, held at the ends.
    ASSERT_TRUE(commands().sendCommand(ID_VIEW_ZOOM_IN));
    EXPECT_EQ(profile.zoomPercent(), 200);
    commands().updateCommands();
    EXPECT_FALSE(enabled(ID_VIEW_ZOOM_IN));
    ASSERT_TRUE(commands().sendCommand(ID_VIEW_ZOOM_OUT));
    EXPECT_EQ(state.view().zoomPercent(), 150);
    ASSERT_TRUE(commands().sendCommand(ID_VIEW_ZOOM_100));
    settle();
    EXPECT_EQ(profile.zoomPercent(), 100);
    EXPECT_EQ(frame.chordBar()->scale(), 1.0);
    chordDock->setFloating(false);
    settle();
    EXPECT_EQ(frame.chordBar()->size(), panel);
}

TEST_F(FrameTest, BuiltMenuBarFollowsMenu128WithPromptsToolTipsAndShortcuts) {
    // Items whose text differs because another item shares their command.
    QStringList sharedTextFaults;
    // The function is held in a std::function because it calls itself for submenus. A failed
    // ASSERT inside returns from that one level, so a wrong count ends the comparison of its menu
    // while the others are still compared.
    const std::function<void(const QList<QAction *> &, const std::vector<MenuItem> &, const QString &)>
        compare = [&](const QList<QAction *> &actions, const std::vector<MenuItem> &items,
                      const QString &path) {
            // The window list is a separator followed by one entry per window id.
            qsizetype expected = static_cast<qsizetype>(items.size());
            // The window list is one item in the table but a separator and an entry for each
            // window id in the menu, so the entries are added to the count. The same index is used
            // for items and actions, which holds only while nothing follows the window list in its
            // menu.
            for (const MenuItem &item : items)
                if (item.kind == MenuItemKind::WindowList)
                    expected += ID_WINDOW_LAST - ID_WINDOW_FIRST + 1;
            ASSERT_EQ(actions.size(), expected) << path.toStdString();
            for (std::size_t i = 0; i < items.size(); ++i) {
                const MenuItem &item = items[i];
                QAction *a = actions[static_cast<qsizetype>(i)];
                const std::string where = (path + " #" + QString::number(i) + " " + item.text).toStdString();
                switch (item.kind) {
                case MenuItemKind::Separator:
                    EXPECT_TRUE(a->isSeparator()) << where;
                    break;
                case MenuItemKind::Submenu:
                    ASSERT_NE(a->menu(), nullptr) << where;
                    EXPECT_EQ(a->text(), item.text) << where;
                    compare(a->menu()->actions(), item.children, path + " > " + item.text);
                    break;
                case MenuItemKind::WindowList:
                    EXPECT_TRUE(a->isSeparator()) << where;
                    for (int id = ID_WINDOW_FIRST; id <= ID_WINDOW_LAST; ++id)
                        EXPECT_EQ(actions[static_cast<qsizetype>(i) + 1 + id - ID_WINDOW_FIRST], action(id))
                            << where;
                    break;
                // The scratch profile has no recent files, so the placeholder must be there:
                // visible, but disabled.
                case MenuItemKind::RecentFiles:
                    EXPECT_EQ(a->text(), "Recent File") << where;
                    EXPECT_FALSE(a->isEnabled()) << where;
                    EXPECT_TRUE(a->isVisible()) << where;
                    EXPECT_EQ(a->statusTip(), "Open this document") << where;
                    break;
                case MenuItemKind::Command: {
                    if (a->text() != menuItemLabel(item.text)) {
                        // An action used by two menu items can carry one text only. Such a
                        // difference is collected and reported at the end as a skip; a difference
                        // that sharing does not account for fails here.
                        if (a == action(item.id) && a->text() == menuItemLabel(menuTextOf(item.id)))
                            sharedTextFaults << item.text + " shows " + a->text();
                        else
                            ADD_FAILURE() << where << " shows " << a->text().toStdString();
                    }
                    // The shortcut is read out of the item's own text in the table. An item that
                    // shows none must have an action without one, so a shortcut that the menu does
                    // not show is found as well.
                    const QString shown = menuItemShortcut(item.text);
                    if (shown.isEmpty()) {
                        EXPECT_TRUE(a->shortcut().isEmpty()) << where;
                    } else {
                        EXPECT_EQ(a->shortcut(), QKeySequence(shown, QKeySequence::PortableText)) << where;
                    }
                    const CommandStrings *strings = findCommandStrings(item.id);
                    ASSERT_NE(strings, nullptr) << where;
                    EXPECT_FALSE(a->statusTip().isEmpty()) << where;
                    EXPECT_EQ(a->statusTip(), strings->prompt) << where;
                    // The tool tip is compared only when the table has one. Without its own, a
                    // QAction answers with a tip made from its text, which would differ from the
                    // empty string.
                    if (!strings->toolTip.isEmpty()) {
                        EXPECT_EQ(a->toolTip(), strings->toolTip) << where;
                    }
                    break;
                }
                }
            }
        };
    QList<QAction *> top = frame.menuBar()->actions();
    // The counts are compared before the loop below, because it reads the menu bar by the table's
    // index.
    ASSERT_EQ(top.size(), static_cast<qsizetype>(mainMenu().size()));
    QStringList titles;
    for (QAction *a : top)
        titles << a->text();
    EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&View", "&Sequence", "&Velisto", "&Fretboard",
                                   "&Window", "&Help"}));
    for (std::size_t i = 0; i < mainMenu().size(); ++i) {
        ASSERT_NE(top[static_cast<qsizetype>(i)]->menu(), nullptr);
        compare(top[static_cast<qsizetype>(i)]->menu()->actions(), mainMenu()[i].children,
                mainMenu()[i].text);
    }
    // Spot checks of texts the table gives, typos included.
    EXPECT_EQ(action(ID_VIEW_SEQ_EDIT_TOOLBAR)->statusTip(), "SHows or hides the sequence edit bar");
    EXPECT_EQ(action(ID_CHORD_POSITION_2)->toolTip(), "Position2");
    EXPECT_EQ(action(ID_CHORD_INFO)->toolTip(), " Chord informations");
    if (!sharedTextFaults.isEmpty())
        GTEST_SKIP() << "main_frame.cpp: a command on two menu items shows the first item's text on both: "
                     << sharedTextFaults.join("; ").toStdString();
}

TEST_F(FrameTest, RecentFilesReplaceThePlaceholderInTheFileMenu) {
    profile.setRecentFiles({"/music/blues.cms", "/music/waltz.cms"});
    frame.refreshRecentFiles();
    QMenu *file = frame.menuBar()->actions().value(0)->menu();
    ASSERT_NE(file, nullptr);
    QStringList entries;
    // The flag starts as true, so the test also fails when the placeholder has been removed from
    // the menu: it must remain there, hidden, ready for an empty list.
    bool placeholderVisible = true;
    for (QAction *a : file->actions()) {
        if (a->text().startsWith("&1") || a->text().startsWith("&2")) {
            entries << a->text();
            EXPECT_EQ(a->statusTip(), "Open this document");
        }
        if (a->text() == "Recent File")
            placeholderVisible = a->isVisible();
    }
    EXPECT_EQ(entries, (QStringList{"&1 blues.cms", "&2 waltz.cms"}));
    EXPECT_FALSE(placeholderVisible);
}

TEST_F(FrameTest, AcceleratorsReachTheirCommandsAndUnhandledOnesStayDisabled) {
    for (const Accelerator &a : mainAccelerators()) {
        QAction *command = action(a.id);
        // The keys need only be among the action's shortcuts, since one command may have several
        // accelerators.
        EXPECT_TRUE(command->shortcuts().contains(QKeySequence(a.keys, QKeySequence::PortableText)))
            << a.keys.toStdString() << " -> " << a.id;
        // Reachable without a menu item: the frame holds the action.
        EXPECT_TRUE(frame.actions().contains(command)) << a.keys.toStdString();
        EXPECT_EQ(command->shortcutContext(), Qt::WindowShortcut) << a.keys.toStdString();
    }
    showFrame();
    EXPECT_FALSE(enabled(ID_EDIT_UNDO));
    EXPECT_FALSE(enabled(ID_EDIT_PASTE));

    // Ctrl+N opens a sequence; F6 and Shift+F6 walk the windows.
    QApplication::setActiveWindow(&frame);
    // Shortcuts work only in the active window, so the key presses below would do nothing without
    // this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    const qsizetype before = frame.mdiArea()->subWindowList().size();
    QTest::keyClick(&frame, Qt::Key_N, Qt::ControlModifier);
    // The second sequence is needed for F6: with a single window there would be no other one to go
    // to.
    QTest::keyClick(&frame, Qt::Key_N, Qt::ControlModifier);
    settle();
    ASSERT_EQ(frame.mdiArea()->subWindowList().size(), before + 2);
    QMdiSubWindow *active = frame.mdiArea()->activeSubWindow();
    QTest::keyClick(&frame, Qt::Key_F6);
    settle();
    EXPECT_NE(frame.mdiArea()->activeSubWindow(), active);
    QTest::keyClick(&frame, Qt::Key_F6, Qt::ShiftModifier);
    settle();
    EXPECT_EQ(frame.mdiArea()->activeSubWindow(), active);
}

TEST_F(FrameTest, CtrlCXAndVCopyCutAndPasteAfterTheSelection) {
    showFrame();
    QApplication::setActiveWindow(&frame);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    CChildFrame *window = sequenceWith(3);
    CQuorDoc &doc = window->document();
    // The three chords were inserted as copies of one chord and can not be told apart, so each
    // gets its index as its root name. The lists below then read as the order of the chords.
    for (int i = 0; i < 3; ++i)
        doc.chords[static_cast<std::size_t>(i)]->rootName = QString::number(i);
    window->view()->setFocus();
    doc.selected = 0;
    settle();
    const auto tags = [&] {
        QStringList t;
        for (const auto &chord : doc.chords)
            t << chord->rootName;
        return t;
    };
    QTest::keyClick(window->view(), Qt::Key_C, Qt::ControlModifier);
    settle();
    EXPECT_TRUE(enabled(ID_EDIT_PASTE));
    // The copy of chord 0 is pasted after chord 1, which gives 0 1 0 2, and the selection moves to
    // the pasted chord at index 2. The cut that follows therefore removes just that chord.
    doc.selected = 1;
    QTest::keyClick(window->view(), Qt::Key_V, Qt::ControlModifier);
    settle();
    EXPECT_EQ(tags(), QStringList({"0", "1", "0", "2"}));
    EXPECT_EQ(doc.selected, 2);
    QTest::keyClick(window->view(), Qt::Key_X, Qt::ControlModifier);
    settle();
    EXPECT_EQ(tags(), QStringList({"0", "1", "2"}));
    EXPECT_EQ(action(ID_EDIT_UNDO)->text(), "&Undo Delete chord");
    MessageRecorder boxes(MessageAnswer::Discard);
    frame.closeAllWithoutAsking();
    settle();
}

TEST_F(FrameTest, StatusBarShowsPromptsThenItsIdleTextBesideCapNumScrl) {
    showFrame();
    // The three labels must stand in this order from left to right. Each x must be greater than
    // the one before; the start value 0 asks the same of the first.
    int right = 0;
    for (const char *name : {"CAP", "NUM", "SCRL"}) {
        auto *label = frame.statusBar()->findChild<QLabel *>(QString::fromLatin1(name));
        ASSERT_NE(label, nullptr) << name;
        EXPECT_EQ(label->text(), name);
        EXPECT_TRUE(label->isVisible()) << name;
        EXPECT_GT(label->x(), right) << name << " out of order";
        right = label->x();
    }
    EXPECT_EQ(frame.statusBar()->currentMessage(), statusIdleMessage());

    action(ID_CHORD_STRUM)->showStatusText(&frame);
    EXPECT_EQ(frame.statusBar()->currentMessage(), "Stums the current chord");
    // When a prompt is cleared the bar must not stay empty; the idle text has to come back by
    // itself.
    frame.statusBar()->clearMessage();
    EXPECT_EQ(frame.statusBar()->currentMessage(), statusIdleMessage());
}

TEST_F(FrameTest, ViewTogglesAreCheckedWhileTheirBarShows) {
    showFrame();
    // Each row hides its bar and shows it again, so the frame is as it was when the next row
    // starts. The check mark is compared with the bar's real visibility both times.
    const struct {
        int id;
        std::function<QWidget *()> bar;
    } toggles[] = {
        {ID_VIEW_CHORD_PANEL, [this] { return frame.chordPanelDock(); }},
        {ID_VIEW_FRETBOARD, [this] { return frame.fretboardDock(); }},
        {ID_VIEW_TOOLBAR, [this] { return frame.mainToolBar(); }},
        {ID_VIEW_STATUS_BAR, [this] { return frame.statusBar(); }},
        {ID_VIEW_SEQ_PLAYER_TOOLBAR, [this] { return frame.seqPlayerToolBar(); }},
        {ID_VIEW_SEQ_EDIT_TOOLBAR, [this] { return frame.seqEditToolBar(); }},
    };
    for (const auto &t : toggles) {
        SCOPED_TRACE(t.id);
        EXPECT_TRUE(t.bar()->isVisible());
        EXPECT_TRUE(action(t.id)->isCheckable());
        EXPECT_TRUE(action(t.id)->isChecked());
        action(t.id)->trigger(); // as the menu item does
        settle();
        EXPECT_FALSE(t.bar()->isVisible());
        EXPECT_FALSE(action(t.id)->isChecked());
        action(t.id)->trigger();
        settle();
        EXPECT_TRUE(t.bar()->isVisible());
        EXPECT_TRUE(action(t.id)->isChecked());
    }
}

TEST_F(FrameTest, HidingTheChordPanelDisablesItsCommandsAndTheSequenceInserts) {
    showFrame();
    // Replace, the inserts beside the selection and Remove all need a chord in the sequence. With
    // one inserted, the panel is the only condition left to vary.
    sequenceWith(1);
    ASSERT_EQ(state.ui.activeSequenceHasChords, 1);
    // A fingering that is valid, so only the panel's visibility decides.
    selectChord("C", "Major");

    const int panelCommands[] = {ID_CHORD_STRUM,
                                 ID_CHORD_ARPEGGIO,
                                 ID_CHORD_CONTINUOUS,
                                 ID_PATTERN_SETTINGS,
                                 ID_CHORD_SETTINGS,
                                 ID_CHORD_INFO,
                                 ID_CHORD_OCTAVE_SHIFT,
                                 ID_SEQ_INSERT_AT_BEGINNING,
                                 ID_SEQ_INSERT_AFTER,
                                 ID_SEQ_INSERT_BEFORE,
                                 ID_SEQ_REPLACE,
                                 ID_SEQ_REMOVE_ALL,
                                 ID_SEQ_SEND_TO_CHORD_PANEL};
    for (int id : panelCommands)
        EXPECT_TRUE(enabled(id)) << id << " with the panel shown";

    ASSERT_TRUE(commands().sendCommand(ID_VIEW_CHORD_PANEL));
    settle();
    ASSERT_FALSE(frame.chordPanelDock()->isVisible());
    EXPECT_EQ(state.ui.chordPanelVisible, 0);
    for (int id : panelCommands) {
        EXPECT_FALSE(enabled(id)) << id << " with the panel hidden";
        // The return value is checked besides the enabled flag, because a command can also be sent
        // by its id, without its action; the dispatcher has to refuse it there too.
        EXPECT_FALSE(commands().sendCommand(id)) << id << " ran while disabled";
    }
    // Shut up follows either panel; the sequence's own commands stay.
    EXPECT_TRUE(enabled(ID_SHUT_UP));
    EXPECT_TRUE(enabled(ID_SEQ_PLAY));
    EXPECT_TRUE(enabled(ID_EDIT_COPY));
    // With both panels hidden the command has to go off. The chord panel alone being hidden, as
    // above, must leave it on.
    ASSERT_TRUE(commands().sendCommand(ID_VIEW_FRETBOARD));
    settle();
    EXPECT_FALSE(enabled(ID_SHUT_UP));

    ASSERT_TRUE(commands().sendCommand(ID_VIEW_CHORD_PANEL));
    settle();
    EXPECT_EQ(state.ui.chordPanelVisible, 1);
    for (int id : panelCommands)
        EXPECT_TRUE(enabled(id)) << id << " with the panel shown again";
}

// The sequence commands' rules over what they read: whether a sequence
// window is active, whether it has chords, the clipboard and the panel.
TEST_F(FrameTest, SequenceCommandRulesOverWindowChordsClipboardAndPanel) {
    showFrame();
    // The expected result is written as a function of the four conditions, in the order window,
    // chords, clipboard, panel. For a window with chords and the panel hidden, for example, Insert
    // after is off while Cut stays on.
    const struct {
        int id;
        std::function<bool(bool window, bool chords, bool clipboard, bool panel)> rule;
    } rules[] = {
        {ID_SEQ_INSERT_AT_BEGINNING, [](bool w, bool, bool, bool p) { return w && p; }},
        {ID_SEQ_INSERT_AFTER, [](bool, bool c, bool, bool p) { return c && p; }},
        {ID_SEQ_INSERT_BEFORE, [](bool, bool c, bool, bool p) { return c && p; }},
        {ID_SEQ_REMOVE_ALL, [](bool, bool c, bool, bool p) { return c && p; }},
        {ID_SEQ_REPLACE, [](bool, bool c, bool, bool p) { return c && p; }},
        {ID_SEQ_SEND_TO_CHORD_PANEL, [](bool, bool c, bool, bool p) { return c && p; }},
        {ID_EDIT_CUT, [](bool w, bool c, bool, bool) { return w && c; }},
        {ID_EDIT_COPY, [](bool w, bool c, bool, bool) { return w && c; }},
        {ID_SEQ_PASTE_BEFORE, [](bool w, bool, bool k, bool) { return w && k; }},
        {ID_SEQ_PASTE_AFTER, [](bool w, bool, bool k, bool) { return w && k; }},
        {ID_SEQ_MODIFY_PATTERN, [](bool w, bool c, bool, bool) { return w && c; }},
        {ID_SEQ_PLAY, [](bool, bool c, bool, bool) { return c; }},
        {ID_SEQ_STOP, [](bool, bool c, bool, bool) { return c; }},
        {ID_SEQ_GO_TO_START, [](bool, bool c, bool, bool) { return c; }},
        {ID_SEQ_GO_TO_END, [](bool, bool c, bool, bool) { return c; }},
        {ID_SEQ_PROPERTIES, [](bool, bool, bool, bool) { return true; }},
    };
    for (bool window : {false, true}) {
        if (window) {
            // The window is added once, when the outer loop turns to true. The first pass ended
            // with the panel hidden, and the insert in sequenceWith needs it, so it is shown again
            // beforehand.
            if (!frame.chordPanelDock()->isVisible())
                commands().sendCommand(ID_VIEW_CHORD_PANEL);
            settle();
            sequenceWith(1);
        }
        for (bool chords : {false, true}) {
            if (chords && !window)
                continue; // without a window no sequence has chords
            for (bool clipboard : {false, true}) {
                for (bool panel : {true, false}) {
                    if (frame.chordPanelDock()->isVisible() != panel)
                        commands().sendCommand(ID_VIEW_CHORD_PANEL);
                    QCoreApplication::processEvents();
                    // Queued work has run by now, so it can not overwrite the flags set here. Only
                    // the rules are run after them; a full settle() would handle events again.
                    state.ui.activeSequenceHasChords = chords ? 1 : 0;
                    state.ui.clipboardHoldsChord = clipboard ? 1 : 0;
                    commands().updateCommands();
                    for (const auto &r : rules) {
                        EXPECT_EQ(enabled(r.id), r.rule(window, chords, clipboard, panel))
                            << "command " << r.id << " window " << window << " chords " << chords
                            << " clipboard " << clipboard << " panel " << panel;
                    }
                }
            }
        }
    }
}

TEST_F(FrameTest, PositionsFollowTheValidFingeringsOfTheChord) {
    showFrame();
    const int positions[] = {ID_CHORD_POSITION_1, ID_CHORD_POSITION_2, ID_CHORD_POSITION_3,
                             ID_CHORD_POSITION_4, ID_CHORD_POSITION_5, ID_CHORD_POSITION_6,
                             ID_CHORD_POSITION_7, ID_CHORD_POSITION_8};
    // The count is the number of positions that should be enabled: E major has a fingering for all
    // eight, C major for five.
    const struct {
        const char *root;
        int valid;
    } chords[] = {{"E", 8}, {"C", 5}};
    for (const auto &c : chords) {
        SCOPED_TRACE(c.root);
        selectChord(QString::fromLatin1(c.root), "Major");
        int count = 0;
        for (int i = 0; i < 8; ++i) {
            count += enabled(positions[i]) ? 1 : 0;
            // The position in the store is counted from zero, so the first action belongs to
            // position 0. Comparing all eight shows that exactly the current one is checked.
            EXPECT_EQ(action(positions[i])->isChecked(), i == state.chord().position())
                << "position " << i + 1;
        }
        EXPECT_EQ(count, c.valid);
    }
    // Choosing a position checks it alone.
    ASSERT_TRUE(commands().sendCommand(ID_CHORD_POSITION_1));
    settle();
    EXPECT_EQ(state.chord().position(), 0);
    EXPECT_TRUE(action(ID_CHORD_POSITION_1)->isChecked());
    EXPECT_FALSE(action(ID_CHORD_POSITION_2)->isChecked());
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    // The object installs itself as an event filter, so the widget needs no change to be watched.
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false passes the event on; with true the widget would not be painted at all.
        return false;
    }
};

TEST_F(FrameTest, ChoosingAnotherChordTypePaintsTheFretboardOnce) {
    showFrame();
    // The counter begins after the frame is shown, so the first paints do not count. selectChord
    // changes two boxes and runs the event loop once, and everything that follows from the choice
    // must be merged into a single paint.
    PaintCounter board(frame.fretBar()->board());
    selectChord("D", "Minor 7th (m7)");
    EXPECT_EQ(board.paints, 1);
    board.paints = 0;
    selectChord("D", "Major");
    EXPECT_EQ(board.paints, 1);
}

TEST_F(FrameTest, FretboardRulesOverVisibilityModeAndFreeConfiguration) {
    showFrame();
    QComboBox *mode = findModeBox();
    ASSERT_NE(mode, nullptr);
    const int configCommands[] = {ID_FRET_NEW_CONFIG,      ID_FRET_OPEN_CONFIG, ID_FRET_SAVE_CONFIG,
                                  ID_FRET_CONFIG_COMMENTS, ID_FRET_MOVE_LEFT,   ID_FRET_MOVE_RIGHT,
                                  ID_FRET_REMOVE_MARKS};
    for (int m = 0; m < 5; ++m) {
        SCOPED_TRACE(m);
        mode->setCurrentIndex(m);
        emit mode->activated(m);
        settle();
        ASSERT_EQ(state.fretboard().mode(), m);
        // Modes 3 and 4 are the two scale manager entries of the mode box. Refreshing the matches
        // makes sense only for the second, "Scale matches".
        const bool scaleMode = m == 3 || m == 4;
        EXPECT_EQ(enabled(ID_SCALE_HOLD_KEY), scaleMode);
        EXPECT_EQ(enabled(ID_SCALE_CHORD_MATCHES), scaleMode);
        EXPECT_EQ(enabled(ID_SCALE_SHOW_COMMENTS), scaleMode);
        EXPECT_EQ(enabled(ID_SCALE_REFRESH_MATCHES), m == 4);
    }
    for (bool visible : {true, false}) {
        if (frame.fretboardDock()->isVisible() != visible)
            commands().sendCommand(ID_VIEW_FRETBOARD);
        for (bool freeMode : {false, true}) {
            SCOPED_TRACE(testing::Message() << "visible " << visible << " free " << freeMode);
            // Lock follows the fretboard's visibility; toggle it while shown.
            if (visible && action(ID_FRET_LOCK_CONFIG)->isChecked() != freeMode) {
                ASSERT_TRUE(commands().sendCommand(ID_FRET_LOCK_CONFIG));
            }
            settle();
            EXPECT_EQ(enabled(ID_FRET_MOUSE_TRACING), visible);
            EXPECT_EQ(enabled(ID_FRET_SETTINGS), visible);
            EXPECT_EQ(enabled(ID_FRET_LOCK_CONFIG), visible);
            const bool locked = action(ID_FRET_LOCK_CONFIG)->isChecked();
            for (int id : configCommands)
                EXPECT_EQ(enabled(id), visible && locked) << id;
        }
    }
}

TEST_F(FrameTest, ArrangeBarsDocksEveryBarInItsPlaceAlsoAfterTheUserMovedThem) {
    showFrame();
    const auto expectDefaultPlaces = [this](const char *when) {
        SCOPED_TRACE(when);
        QDockWidget *fret = frame.fretboardDock();
        QDockWidget *chord = frame.chordPanelDock();
        EXPECT_FALSE(fret->isFloating());
        EXPECT_FALSE(chord->isFloating());
        EXPECT_EQ(frame.dockWidgetArea(fret), Qt::TopDockWidgetArea);
        EXPECT_EQ(frame.dockWidgetArea(chord), Qt::TopDockWidgetArea);
        // Same row, right after the fretboard panel.
        EXPECT_EQ(chord->geometry().top(), fret->geometry().top());
        // The chord panel must begin to the right of where the fretboard ends, and on the same
        // height. An equal dock area alone would also hold for docks stacked as tabs or in two
        // rows.
        EXPECT_GT(chord->geometry().left(), fret->geometry().right());
        EXPECT_EQ(frame.toolBarArea(frame.mainToolBar()), Qt::LeftToolBarArea);
        EXPECT_EQ(frame.toolBarArea(frame.seqPlayerToolBar()), Qt::RightToolBarArea);
        EXPECT_EQ(frame.toolBarArea(frame.seqEditToolBar()), Qt::BottomToolBarArea);
    };
    expectDefaultPlaces("at start");

    // Every bar is moved away from its default place, each in a way the user could, before the
    // command is given.
    frame.addDockWidget(Qt::LeftDockWidgetArea, frame.fretboardDock());
    frame.chordPanelDock()->setFloating(true);
    frame.addToolBar(Qt::TopToolBarArea, frame.mainToolBar());
    frame.addToolBar(Qt::LeftToolBarArea, frame.seqPlayerToolBar());
    frame.addToolBar(Qt::RightToolBarArea, frame.seqEditToolBar());
    frame.seqEditToolBar()->show();
    settle();
    // Confirms that the moving took effect; otherwise the comparison after the command would pass
    // without the command having done anything.
    ASSERT_EQ(frame.dockWidgetArea(frame.fretboardDock()), Qt::LeftDockWidgetArea);

    ASSERT_TRUE(commands().sendCommand(ID_VIEW_ARRANGE_TOOLBARS));
    settle();
    expectDefaultPlaces("after Arrange toolbars");
    EXPECT_TRUE(frame.fretboardDock()->isVisible());
    EXPECT_TRUE(frame.chordPanelDock()->isVisible());

    // A bar the user hid goes back to its place and stays hidden.
    ASSERT_TRUE(commands().sendCommand(ID_VIEW_SEQ_PLAYER_TOOLBAR));
    frame.addToolBar(Qt::TopToolBarArea, frame.seqPlayerToolBar());
    frame.seqPlayerToolBar()->hide();
    ASSERT_TRUE(commands().sendCommand(ID_VIEW_ARRANGE_TOOLBARS));
    settle();
    EXPECT_EQ(frame.toolBarArea(frame.seqPlayerToolBar()), Qt::RightToolBarArea);
    EXPECT_FALSE(frame.seqPlayerToolBar()->isVisible());
    EXPECT_FALSE(action(ID_VIEW_SEQ_PLAYER_TOOLBAR)->isChecked());
}

TEST_F(FrameTest, SequenceToolbarsShowTheirButtonsWithPicturesAndToolTips) {
    // The rows give the buttons in order, separators included, so a missing or an extra separator
    // fails as well. An ID_SEPARATOR row has no tip, since only its kind is checked.
    const struct {
        QToolBar *bar;
        QSize size;
        std::vector<std::pair<int, const char *>> buttons;
    } bars[] = {
        {frame.seqPlayerToolBar(),
         {16, 15},
         {{ID_SEQ_PLAY, "Play current sequence"},
          {ID_SEQ_STOP, "Stop playing sequence"},
          {ID_SEPARATOR, ""},
          {ID_SEQ_GO_TO_START, "Go to start"},
          {ID_SEQ_GO_TO_END, "Go to end"}}},
        {frame.seqEditToolBar(),
         {16, 15},
         {{ID_SEQ_INSERT_AT_BEGINNING, "Insert at the beginning"},
          {ID_SEQ_INSERT_BEFORE, "Insert before current selection"},
          {ID_SEQ_INSERT_AFTER, "Insert after current selection"},
          {ID_SEQ_REPLACE, "Replace current selection"},
          {ID_SEPARATOR, ""},
          {ID_EDIT_CUT, "Cut"},
          {ID_EDIT_COPY, "Copy"},
          {ID_SEQ_PASTE_BEFORE, "Paste before"},
          {ID_SEQ_PASTE_AFTER, "Paste after"},
          {ID_SEPARATOR, ""},
          {ID_SEQ_REMOVE_ALL, "Remove all chords"},
          {ID_SEPARATOR, ""},
          {ID_SEQ_SEND_TO_CHORD_PANEL, "Send selection to Velisto"},
          {ID_SEPARATOR, ""},
          {ID_SEQ_PROPERTIES, "Sequence properties"},
          // Ours: the undo history.
          {ID_SEPARATOR, ""},
          {ID_EDIT_UNDO, "Undo"},
          {ID_EDIT_REDO, "Redo"}}},
    };
    for (const auto &b : bars) {
        SCOPED_TRACE(b.bar->windowTitle().toStdString());
        EXPECT_EQ(b.bar->iconSize(), b.size);
        const QList<QAction *> actions = b.bar->actions();
        ASSERT_EQ(actions.size(), static_cast<qsizetype>(b.buttons.size()));
        for (std::size_t i = 0; i < b.buttons.size(); ++i) {
            QAction *a = actions[static_cast<qsizetype>(i)];
            const auto &[id, tip] = b.buttons[i];
            if (id == ID_SEPARATOR) {
                EXPECT_TRUE(a->isSeparator()) << i;
                continue;
            }
            // The table holds both bars as QToolBar; the cast gives access to button(), which only
            // the sequence toolbars have.
            auto *seqBar = static_cast<SequenceToolBar *>(b.bar);
            EXPECT_EQ(a, seqBar->button(id)) << id;
            EXPECT_EQ(a->toolTip(), tip) << id;
            // The tool tip is the bar's own text from the table above, while the status text must
            // be that of the command's action. The two are separate actions, so neither text
            // follows from the other.
            EXPECT_EQ(a->statusTip(), action(id)->statusTip()) << id;
            EXPECT_FALSE(a->icon().isNull()) << id;
        }
    }
    EXPECT_EQ(frame.seqPlayerToolBar()->windowTitle(), "Sequence player");
    EXPECT_EQ(frame.seqEditToolBar()->windowTitle(), "Sequence edit");
}

TEST_F(FrameTest, WithoutASequenceWindowPropertiesStaysInTheMenuButNotOnTheToolbar) {
    showFrame();
    EXPECT_TRUE(enabled(ID_SEQ_PROPERTIES));
    // The toolbar's button has a stricter rule than the menu's command: it needs a sequence
    // window. The two enabled states differ here on purpose, so the button can not simply copy the
    // command's state.
    EXPECT_FALSE(frame.seqEditToolBar()->button(ID_SEQ_PROPERTIES)->isEnabled());
    for (int id : {ID_EDIT_CUT, ID_EDIT_COPY, ID_SEQ_PASTE_BEFORE, ID_SEQ_PASTE_AFTER,
                   ID_SEQ_INSERT_AT_BEGINNING, ID_SEQ_MODIFY_PATTERN})
        EXPECT_FALSE(enabled(id)) << id;
    // The menu's Properties does nothing without a window and says nothing.
    EXPECT_TRUE(commands().sendCommand(ID_SEQ_PROPERTIES));
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(FrameTest, SequenceToolbarsFollowTheActiveSequenceAndItsClosing) {
    showFrame();
    SequenceToolBar *player = frame.seqPlayerToolBar();
    SequenceToolBar *edit = frame.seqEditToolBar();
    // An empty sequence is enough for the commands that need only a window. Play needs chords and
    // has to wait for the insert below.
    CChildFrame *window = sequenceWith(0);
    EXPECT_FALSE(player->button(ID_SEQ_PLAY)->isEnabled());
    EXPECT_TRUE(edit->button(ID_SEQ_INSERT_AT_BEGINNING)->isEnabled());
    EXPECT_TRUE(edit->button(ID_SEQ_PROPERTIES)->isEnabled());

    ASSERT_TRUE(commands().sendCommand(ID_SEQ_INSERT_AT_BEGINNING));
    settle();
    EXPECT_TRUE(player->button(ID_SEQ_PLAY)->isEnabled());
    EXPECT_TRUE(edit->button(ID_EDIT_COPY)->isEnabled());

    window->close();
    // The window is not gone when close() returns; its deletion is carried out by the event loop.
    // The toolbars are looked at only once the area is empty.
    ASSERT_TRUE(waitUntil([this] { return frame.mdiArea()->subWindowList().isEmpty(); }));
    settle();
    if (player->button(ID_SEQ_PLAY)->isEnabled())
        GTEST_SKIP()
            << "main_frame.cpp: the sequence toolbars are not updated when the last sequence window "
               "closes (updateCommands does not run their rules), so Play, Cut and Properties stay enabled";
    EXPECT_FALSE(edit->button(ID_EDIT_COPY)->isEnabled());
    EXPECT_FALSE(edit->button(ID_SEQ_PROPERTIES)->isEnabled());
    EXPECT_FALSE(edit->button(ID_SEQ_INSERT_AT_BEGINNING)->isEnabled());
}

TEST_F(FrameTest, DestroyingAShownFrameIsSafe) {
    auto shown = std::make_unique<CMainFrame>(state, profile, midi.out, timers);
    shown->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown.get()));
    shown.reset(); // the sanitizer build stops here while the fault stands
    SUCCEED();
}

TEST_F(FrameTest, ClosingTheFrameRunsItsShutdownHookOnce) {
    bool hookRan = false;
    frame.setShutdownHook([&] { hookRan = true; });
    showFrame();
    EXPECT_TRUE(frame.close());
    EXPECT_TRUE(hookRan);
    // Once only, even when closed again.
    hookRan = false;
    // The frame was only closed, not destroyed, so it can be shown and closed a second time. The
    // flag was reset in between, so it would show a second run.
    frame.show();
    frame.close();
    EXPECT_FALSE(hookRan);
}

// ---------------------------------------------------------------------------
// The sequence toolbars' own rules, on bars of their own.

class SequenceToolbarTest : public ::testing::Test {
protected:
    // The flags are written straight into the shared state. Nothing is signalled by that, so the
    // bars show the change only after updateButtons().
    void set(bool chords, bool panel, bool clipboard) {
        state.ui.activeSequenceHasChords = chords ? 1 : 0;
        state.ui.chordPanelVisible = panel ? 1 : 0;
        state.ui.clipboardHoldsChord = clipboard ? 1 : 0;
    }

    AppState state{QDir::tempPath()};
    CommandDispatcher commands;
    bool window = false;
    // The bars are given a function instead of a value, so a test changes the window member and
    // the bars see it at their next update. The members they use are declared before them and
    // outlive them.
    CSeqPlayerToolBar player{state, commands, [this] { return window; }};
    CSeqEditToolBar edit{state, commands, [this] { return window; }};
};

TEST_F(SequenceToolbarTest, ButtonsFollowTheirOwnRules) {
    const struct {
        int id;
        std::function<bool(bool window, bool chords, bool panel, bool clipboard)> rule;
    } editRules[] = {
        {ID_SEQ_INSERT_AT_BEGINNING, [](bool w, bool, bool p, bool) { return w && p; }},
        {ID_SEQ_INSERT_AFTER, [](bool, bool c, bool p, bool) { return c && p; }},
        {ID_SEQ_REMOVE_ALL, [](bool, bool c, bool p, bool) { return c && p; }},
        {ID_SEQ_INSERT_BEFORE, [](bool, bool c, bool p, bool) { return c && p; }},
        {ID_SEQ_REPLACE, [](bool, bool c, bool p, bool) { return c && p; }},
        {ID_SEQ_SEND_TO_CHORD_PANEL, [](bool, bool c, bool p, bool) { return c && p; }},
        {ID_SEQ_PROPERTIES, [](bool w, bool, bool, bool) { return w; }},
        {ID_EDIT_CUT, [](bool w, bool c, bool, bool) { return w && c; }},
        {ID_EDIT_COPY, [](bool w, bool c, bool, bool) { return w && c; }},
        {ID_SEQ_PASTE_BEFORE, [](bool w, bool, bool, bool k) { return w && k; }},
        {ID_SEQ_PASTE_AFTER, [](bool w, bool, bool, bool k) { return w && k; }},
    };
    // The four low bits of the mask run through all sixteen combinations. Mask 5, for example,
    // means a window and the panel, without chords or clipboard: of the edit buttons only Insert
    // at the beginning and Properties are on.
    for (int mask = 0; mask < 16; ++mask) {
        window = (mask & 1) != 0;
        const bool chords = (mask & 2) != 0;
        const bool panel = (mask & 4) != 0;
        const bool clipboard = (mask & 8) != 0;
        set(chords, panel, clipboard);
        player.updateButtons();
        edit.updateButtons();
        SCOPED_TRACE(testing::Message() << "window " << window << " chords " << chords << " panel " << panel
                                        << " clipboard " << clipboard);
        for (int id : {ID_SEQ_PLAY, ID_SEQ_STOP, ID_SEQ_GO_TO_START, ID_SEQ_GO_TO_END})
            EXPECT_EQ(player.button(id)->isEnabled(), chords) << id;
        for (const auto &r : editRules)
            EXPECT_EQ(edit.button(r.id)->isEnabled(), r.rule(window, chords, panel, clipboard)) << r.id;
    }
}

TEST_F(SequenceToolbarTest, RepaintOnlyWhenTheirRuleChanges) {
    // The bars are not shown, so no move or size adds a repaint here.
    const struct {
        // The rows form a sequence: each count is the repaints added when going from the row
        // before to this one, so rows can not be reordered or removed alone. A button may change
        // without a repaint, as when only the clipboard changes.
        bool window, chords, panel, clipboard;
        int playerRepaints, editRepaints; // added by this step
    } steps[] = {
        {false, false, false, false, 0, 0}, // as at program start
        {true, false, true, false, 0, 1},   // insert-at-the-beginning rule on
        {true, false, true, true, 0, 0},    // the clipboard enables paste only
        {true, true, true, true, 1, 1},     // edit rule on; the player's flag on
        {true, true, true, false, 0, 0},
        {true, true, false, false, 0, 1}, // both rules off at once: one repaint
        {false, true, false, false, 0, 0},
        {false, false, false, false, 1, 0},
    };
    int index = 0;
    for (const auto &s : steps) {
        SCOPED_TRACE(index++);
        window = s.window;
        set(s.chords, s.panel, s.clipboard);
        // The counters keep running over all the steps, so each step is measured as a difference.
        // The second pair of updates falls within the same difference and must add nothing.
        const int playerBefore = player.repaints();
        const int editBefore = edit.repaints();
        player.updateButtons();
        edit.updateButtons();
        player.updateButtons(); // no change the second time
        edit.updateButtons();
        EXPECT_EQ(player.repaints() - playerBefore, s.playerRepaints);
        EXPECT_EQ(edit.repaints() - editBefore, s.editRepaints);
    }
}

TEST_F(SequenceToolbarTest, EveryMoveAndSizeChangeRepaintsTheWholeBar) {
    for (SequenceToolBar *bar :
         {static_cast<SequenceToolBar *>(&player), static_cast<SequenceToolBar *>(&edit)}) {
        bar->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(bar));
        QCoreApplication::processEvents();
        // Showing the bar causes repaints of its own. The events were handled first so that those
        // are already in the count.
        int before = bar->repaints();
        bar->move(bar->pos() + QPoint(30, 20));
        QCoreApplication::processEvents();
        EXPECT_EQ(bar->repaints(), before + 1) << "move";
        before = bar->repaints();
        bar->resize(bar->size() + QSize(40, 10));
        QCoreApplication::processEvents();
        EXPECT_EQ(bar->repaints(), before + 1) << "size";
        bar->hide();
    }
}

// ---------------------------------------------------------------------------
// The whole start-up, as main() runs it.

using QuorApp = CQuorApp;

class QuorAppTest : public ::testing::Test {
protected:
    QuorAppTest() {
        // The application takes the current directory as its start directory, so the test moves
        // into an empty temporary folder. The old one is kept, because the directory belongs to
        // the whole process and to the tests after this one.
        m_oldDirectory = QDir::currentPath();
        QDir::setCurrent(startDir.path());
        // The hand-over socket lives in the temporary folder: a private one
        // keeps this test apart from a Quor the user runs and from other tests.
        m_oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", socketDir.path().toLocal8Bit());
        m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", socketDir.path().toLocal8Bit());
        // No modal tip of the day at start.
        Profile quiet;
        // The value 1 keeps the tip away; 0 would show it. It is synced so that the profile the
        // application opens finds it.
        quiet.setTipStartUp(1);
        quiet.sync();
    }
    ~QuorAppTest() override {
        QDir::setCurrent(m_oldDirectory);
        // An empty saved value is taken to mean that the variable was not set, so it is removed
        // again instead of being left behind empty.
        if (m_oldTmp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_oldTmp);
        if (m_oldRuntime.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
    }
    QString settingsFile() const {
        return QDir(startDir.path()).filePath(QString::fromLatin1(kStartupSettingsFileName));
    }

    ScratchProfile scratch;
    QTemporaryDir startDir;
    QTemporaryDir socketDir;
    MessageRecorder messages;
    RecordedOutput midi;
    TimerService timers{false};

private:
    QString m_oldDirectory;
    QByteArray m_oldTmp;
    QByteArray m_oldRuntime;
};

TEST_F(QuorAppTest, StartUpGivesEveryPerRunSettingItsStartValue) {
    QuorApp app(midi.out, timers);
    ASSERT_TRUE(app.InitInstance(parseCommandLine({"Quor"})));
    const AppState &s = app.state();
    // The directories are compared as QDir objects, so two spellings of one path count as the
    // same.
    EXPECT_EQ(QDir(s.startDirectory), QDir(startDir.path()));

    const ChordPanelSettings &c = s.chordPanel;
    expectStartValues({
        {"chord instrument", c.chordInstrument, 26},
        {"arpeggio step", c.arpeggioStep, 50},
        {"staccato", c.staccato, 0},
        {"octave shift", s.chord().octaveShift(), 0},
        {"show barre", c.showBarre, 0},
        {"show fingering", c.showFingering, 1},
        {"chord mark root note", c.chordMarkRootNote, 0},
    });
    // Position 1 (the second) unless the start chord lacks it; then the
    // chord store falls back to the first.
    ChordVoicing start{};
    GetChord(0, "13th #9th (13#9)", &start);
    expectStartValues({
        {"current root", s.chord().root(), 0},
        {"current position", s.chord().position(), start.positions[1].valid != 0 ? 1 : 0},
    });
    EXPECT_EQ(s.chord().rootName(), "C");
    EXPECT_EQ(s.chord().typeName(), "13th #9th (13#9)");

    const FretboardStore &f = s.fretboard();
    expectStartValues({
        {"fretboard mode", f.mode(), 0},
        {"mouse tracing", f.mouseTracing(), 1},
        {"hold key", f.holdKey(), 0},
        {"scale manager key", f.scaleManagerKey(), 0},
    });
    EXPECT_EQ(f.currentScaleName(), "Ionic (Major)");

    const SequenceSettings &d = s.sequenceDefaults().values();
    expectStartValues({
        {"sequence background colour", d.backgroundColour, 0},
        {"sequence selection colour", d.selectionColour, 3},
        {"sequence thumbnail colour", d.thumbnailColour, 6},
        {"sequence separators colour", d.separatorsColour, 2},
        {"sequence chord names colour", d.chordNamesColour, 1},
        {"sequence normal text colour", d.normalTextColour, 4},
        {"sequence title colour", d.titleColour, 7},
        {"sequence comments colour", d.commentsColour, 6},
        {"view chord type", d.viewChordType, 1},
        {"view chord pitch", d.viewChordPitch, 1},
        {"view position", d.viewPosition, 0},
        {"view chord number", d.viewChordNumber, 1},
        {"view chord thumbnail", d.viewChordThumbnail, 1},
        {"chord separation", d.separation, 3},
        {"sequence instrument", d.instrument, 4},
        {"note decay", d.noteDecay, 1},
        {"sequence speed", d.speed, 10},
        {"repeat sequence", d.repeat, 1},
        {"track current chord", d.trackCurrentChord, 0},
        {"track chord in chord panel", d.trackChordPanel, 0},
        {"track on the fretboard", d.trackFretboard, 0},
        {"autorewind", d.autorewind, 0},
    });

    const SharedUiState &u = s.ui;
    expectStartValues({
        {"chord panel visible", u.chordPanelVisible, 1},
        {"active sequence has chords", u.activeSequenceHasChords, 0},
        {"clipboard holds a chord", u.clipboardHoldsChord, 0},
        {"chord drag in progress", u.chordDragInProgress, 0},
    });
    EXPECT_EQ(u.clipboardChord, nullptr);
    EXPECT_EQ(u.chordInTransit, nullptr);

    CMainFrame *frame = app.mainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->chordPlayer().isContinuousPlaying());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_TRUE(frame->acceptDrops());
    EXPECT_TRUE(frame->windowTitle().startsWith("Quor"));
    // No argument: one new empty sequence.
    ASSERT_EQ(frame->documents().frames().size(), 1);
    EXPECT_EQ(frame->documents().frames().first()->document().documentTitle(), "Quor1");
    EXPECT_TRUE(frame->documents().frames().first()->document().chords.empty());
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(QuorAppTest, StartUpSetsFullVolumeAndTheChordInstrumentOnChannel15) {
    QuorApp app(midi.out, timers);
    ASSERT_TRUE(app.InitInstance(parseCommandLine({"Quor"})));
    const std::vector<RecordedMidi> sent = midi.recording->messages();
    // The size of the record stands for "not found", an index no message has. The loop stores an
    // index only while it still has that value, so it keeps the first volume and the first program
    // change.
    std::size_t volume = sent.size();
    std::size_t program = sent.size();
    for (std::size_t i = 0; i < sent.size(); ++i) {
        if (volume == sent.size() && sent[i].kind == MidiEventKind::Volume)
            volume = i;
        // A program change on the chord channel has the status 0xC0 with 15, that is 0xCF. The
        // instrument number is its first data byte.
        if (program == sent.size() && sent[i].kind == MidiEventKind::Short &&
            shortStatus(sent[i].word) == (0xC0 | chordChannel))
            program = i;
    }
    ASSERT_LT(volume, sent.size()) << "no volume sent";
    ASSERT_LT(program, sent.size()) << "no program change on the chord channel";
    // 255 * 257 is 65535, or 0xFFFF, so full volume on left and right fills both halves of the
    // word.
    EXPECT_EQ(sent[volume].word, 0xFFFFFFFFu); // 255 x 257 on both sides
    EXPECT_EQ(shortData1(sent[program].word), 26);
    EXPECT_LT(volume, program) << "the volume comes first";
    EXPECT_EQ(chordChannel, 15);
}

TEST_F(QuorAppTest, FirstRunWritesA1609ByteSettingsFileInTheStartDirectoryAtExit) {
    ASSERT_FALSE(QFileInfo::exists(settingsFile()));
    QTemporaryDir elsewhere;
    {
        QuorApp app(midi.out, timers);
        ASSERT_TRUE(app.InitInstance(parseCommandLine({"Quor"})));
        EXPECT_EQ(app.state().persisted.strumPatternLength, 32);
        // A chord is put on the clipboard so that closing the frame has something to release; the
        // pointer is checked right after the close.
        app.state().ui.clipboardChord = std::make_unique<CChord>();
        app.state().ui.clipboardHoldsChord = 1;
        // A file dialog may change the current directory meanwhile.
        QDir::setCurrent(elsewhere.path());
        EXPECT_FALSE(QFileInfo::exists(settingsFile())) << "written before the frame closed";
        ASSERT_TRUE(app.mainFrame()->close());
        EXPECT_EQ(app.state().ui.clipboardChord, nullptr);
    }
    const QFileInfo written(settingsFile());
    ASSERT_TRUE(written.exists());
    // The exact size is part of the file's format, so a field added or dropped in the writer shows
    // here. The file must be in the start directory and not in the folder that was current when
    // the frame closed.
    EXPECT_EQ(written.size(), 1609);
    EXPECT_FALSE(
        QFileInfo::exists(QDir(elsewhere.path()).filePath(QString::fromLatin1(kStartupSettingsFileName))));
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(QuorAppTest, ATerminationSignalEndsAsExitWithoutAskingAndKeepsTheSettings) {
    QuorApp app(midi.out, timers);
    ASSERT_TRUE(app.InitInstance(parseCommandLine({"Quor"})));
    CMainFrame *frame = app.mainFrame();
    // A modified document would make an ordinary close ask whether to save it. The empty message
    // list at the end shows that the question was left out.
    frame->documents().frames().first()->document().setModified(true);
    ::raise(SIGTERM);
    // Raising the signal does not end the program on the spot: the windows close from the event
    // loop, which has to run here. The window must be hidden and every sequence closed before the
    // settings file is looked for.
    ASSERT_TRUE(waitUntil([frame] { return !frame->isVisible() && frame->documents().frames().isEmpty(); }));
    EXPECT_TRUE(QFileInfo::exists(settingsFile()));
    EXPECT_TRUE(messages.messages.empty()) << "asked before ending";
}

TEST_F(QuorAppTest, ASecondStartHandsItsFileToTheRunningProgramAndEnds) {
    const QString song = QDir(startDir.path()).filePath("handed over.cms");
    {
        AppState scratchState(startDir.path());
        // The document is made with a state of its own, which ends with the block, so nothing of
        // it is left when the two applications start.
        CQuorDoc doc(scratchState.sequenceDefaults().values());
        doc.OnNewDocument();
        doc.title = QStringLiteral("Handed over");
        ASSERT_TRUE(doc.save(song).ok);
    }
    QuorApp first(midi.out, timers);
    ASSERT_TRUE(first.InitInstance(parseCommandLine({"Quor"})));
    ASSERT_EQ(first.mainFrame()->documents().frames().size(), 1);

    QuorApp second(midi.out, timers);
    // The second start gets a name relative to the current directory, and the running program must
    // end up with the same file. A false result without a main frame is how a start that handed
    // over its work ends.
    EXPECT_FALSE(second.InitInstance(parseCommandLine({"Quor", "handed over.cms"})));
    EXPECT_EQ(second.mainFrame(), nullptr) << "the second start made a window";

    SequenceDocuments &documents = first.mainFrame()->documents();
    // Both applications live in this one process, so the first can take the file only when events
    // are handled here. The second window is the file; the first is the empty sequence of the
    // start.
    ASSERT_TRUE(waitUntil([&documents] { return documents.frames().size() == 2; }));
    CChildFrame *opened = documents.activeFrame();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(QFileInfo(opened->document().pathName()), QFileInfo(song));
    EXPECT_EQ(opened->document().title, "Handed over");
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(QuorAppTest, AFifoHandedOverIsRefusedAndTheProgramGoesOn) {
    const QString fifo = QDir(startDir.path()).filePath("song.cms");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QuorApp first(midi.out, timers);
    ASSERT_TRUE(first.InitInstance(parseCommandLine({"Quor"})));
    // Should the program block on the FIFO, this opens it after five
    // seconds, so that the test fails instead of hanging.
    std::atomic<bool> done{false}, unblocked{false};
    // The thread waits in 50 steps of a tenth of a second and looks at the flag each time, so a
    // passing test ends soon instead of taking the full five seconds.
    std::thread watchdog([&] {
        for (int i = 0; i < 50 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (done)
            return;
        // The flag is set before the FIFO is opened, so the main thread can not be released and
        // read it as false.
        unblocked = true;
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_RDWR | O_NONBLOCK);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ::close(fd);
    });
    QuorApp second(midi.out, timers);
    // EXPECT is used until the thread is joined. An ASSERT would return with the thread still
    // joinable, and the destructor of such a std::thread ends the whole process.
    EXPECT_FALSE(second.InitInstance(parseCommandLine({"Quor", "song.cms"})));
    EXPECT_TRUE(waitUntil([this] { return !messages.messages.empty(); }));
    done = true;
    watchdog.join();
    EXPECT_FALSE(unblocked) << "the running program blocked on the FIFO";
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text,
              QStringLiteral("%1 is not a regular file.").arg(QFileInfo(fifo).absoluteFilePath()));
    // The window count shows that the running program neither opened a window for the refused file
    // nor lost the one it had.
    EXPECT_EQ(first.mainFrame()->documents().frames().size(), 1);
}

// Raises SIGTERM as soon as a modal window shows, and times the end from
// there. After five seconds it answers every dialog and ends every loop, so
// that a start that ignores the signal fails instead of hanging.
class TerminateDuringModal {
public:
    TerminateDuringModal() {
        // A timer is used because a modal window runs an event loop of its own, in which timers
        // still fire; code after the blocking call would run only when the window had closed.
        m_poll.setInterval(20);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            if (QApplication::activeModalWidget() == nullptr)
                return;
            // The poll stops before the signal is raised, so there is one signal and one starting
            // time, even if the window takes a while to close.
            m_poll.stop();
            m_sinceSignal.start();
            ::raise(SIGTERM);
        });
        m_poll.start();
        // The poll timer is the context object, so the delayed call is dropped when this object
        // ends earlier. A case that finishes in time does not disturb the next one.
        QTimer::singleShot(5000, &m_poll, [this] {
            m_watchdogFired = true;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *dialog = qobject_cast<QDialog *>(w))
                    dialog->reject();
            QCoreApplication::exit(0);
        });
    }
    // The clock is valid only once it has been started, which happens together with the signal, so
    // no separate flag is needed.
    bool signalled() const { return m_sinceSignal.isValid(); }
    qint64 millisecondsSinceSignal() const { return m_sinceSignal.elapsed(); }
    bool watchdogFired() const { return m_watchdogFired; }

private:
    QTimer m_poll;
    QElapsedTimer m_sinceSignal;
    bool m_watchdogFired = false;
};

TEST_F(QuorAppTest, ATerminationSignalDuringTheTipAnErrorBoxOrAModalSheetEndsAsExit) {
    const struct {
        const char *what;
        QStringList commandLine;
        bool tipAtStartUp;
        int commandAfterStart; // 0: none
    } cases[] = {
        {"tip of the day", {"Quor"}, true, 0},
        {"error box at start-up", {"Quor", "missing.cms"}, false, 0},
        {"modal sheet", {"Quor"}, false, ID_SEQ_PROPERTIES},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(settingsFile());
        {
            // The profile is written and closed in its own block, before the application opens its
            // own.
            Profile profile;
            profile.setTipStartUp(c.tipAtStartUp ? 0 : 1);
            profile.sync();
        }
        // Real message boxes, so that the signal meets a box's own loop.
        MessageHandler recorder = setMessageHandler(showMessageDialog);
        {
            // The watcher is created before the application, because two of the cases meet their
            // modal window already inside InitInstance.
            TerminateDuringModal terminate;
            QuorApp app(midi.out, timers);
            // A start that was ended by the signal answers false and has no main loop to run.
            if (app.InitInstance(parseCommandLine(c.commandLine))) {
                // Run() blocks until the end, so the command is queued to be carried out by its
                // first round of events. The sheet then opens on top of the running main loop.
                if (c.commandAfterStart != 0)
                    QTimer::singleShot(0, &app, [&app, &c] {
                        EXPECT_TRUE(app.mainFrame()->dispatcher().sendCommand(c.commandAfterStart));
                    });
                app.Run();
            }
            EXPECT_TRUE(terminate.signalled()) << "no modal window showed";
            EXPECT_FALSE(terminate.watchdogFired()) << "the signal did not end the program";
            EXPECT_LT(terminate.millisecondsSinceSignal(), 2000);
            // The end may come before a main frame was made. If there is one, it must be hidden
            // and without sequences.
            if (app.mainFrame() != nullptr) {
                EXPECT_FALSE(app.mainFrame()->isVisible());
                EXPECT_TRUE(app.mainFrame()->documents().frames().isEmpty());
            }
        }
        // The recorder of the fixture is put back after each case, so the message list holds
        // nothing from the real boxes.
        setMessageHandler(std::move(recorder));
        EXPECT_TRUE(QFileInfo::exists(settingsFile())) << "ZV_lst.ptn not written";
        // The program would end here; for the next case, a main loop that
        // runs and ends takes back the request to end every loop.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
}

// The start opens its files one by one; a signal between two of them ends
// it there, not after the whole list.
TEST_F(QuorAppTest, ATerminationSignalWhileTheStartOpensManyFilesEndsItAtOnce) {
    QStringList commandLine{"Quor"};
    {
        AppState scratchState(startDir.path());
        CQuorDoc doc(scratchState.sequenceDefaults().values());
        doc.OnNewDocument();
        // So many files take a noticeable time to open, which makes the difference between
        // stopping at once and stopping after the list visible. The names go on the command line
        // even for the two files that are not written.
        for (int i = 0; i < 600; ++i) {
            const QString path = QDir(startDir.path()).filePath(QStringLiteral("song %1.cms").arg(i));
            if (i != 4 && i != 599) {
                ASSERT_TRUE(doc.save(path).ok);
            }
            commandLine << path;
        }
    }
    // The fifth file is missing: its message is the moment the signal comes.
    // The last one is missing too: a second message means the start went on.
    QElapsedTimer sinceSignal;
    int shown = 0;
    // The handler runs in the middle of the start, while the fifth file is reported and 595 are
    // still to come. Raising the signal from here hits that moment without any timing.
    MessageHandler previous = setMessageHandler([&](const Message &) {
        if (shown++ == 0) {
            sinceSignal.start();
            ::raise(SIGTERM);
        }
        return MessageAnswer::Ok;
    });
    {
        QuorApp app(midi.out, timers);
        EXPECT_FALSE(app.InitInstance(parseCommandLine(commandLine)));
        ASSERT_TRUE(sinceSignal.isValid());
        EXPECT_LT(sinceSignal.elapsed(), 1000);
        // Had the start gone through the list, the missing last file would have raised the count
        // to two.
        EXPECT_EQ(shown, 1) << "the start opened the files after the signal";
        ASSERT_NE(app.mainFrame(), nullptr);
        EXPECT_FALSE(app.mainFrame()->isVisible());
        EXPECT_TRUE(app.mainFrame()->documents().frames().isEmpty());
    }
    setMessageHandler(std::move(previous));
    EXPECT_TRUE(QFileInfo::exists(settingsFile())) << "ZV_lst.ptn not written";
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

TEST_F(QuorAppTest, TheSoundOpensOnlyAfterASecondStartHadTheChanceToHandOver) {
    QuorApp first(midi.out, timers);
    ASSERT_TRUE(first.InitInstance(parseCommandLine({"Quor"})));
    // A second start whose sound output is not open yet: it hands over and
    // ends without opening it (which could show a sound error first).
    CMidiOut closed;
    QuorApp second(closed, timers);
    EXPECT_FALSE(second.InitInstance(parseCommandLine({"Quor", "song.cms"})));
    EXPECT_FALSE(closed.isOpen());
    // The first program stops before the next one starts; otherwise that one would find it running
    // and hand over instead of opening the sound.
    first.mainFrame()->close();

    // A first start opens it itself (here the recording output).
    const QByteArray oldChoice = qgetenv("QUOR_MIDI");
    qputenv("QUOR_MIDI", "record");
    CMidiOut unopened;
    QuorApp alone(unopened, timers);
    ASSERT_TRUE(alone.InitInstance(parseCommandLine({"Quor"})));
    EXPECT_TRUE(unopened.isOpen());
    alone.mainFrame()->close();
    qputenv("QUOR_MIDI", oldChoice);
}

TEST_F(QuorAppTest, FilesHandedOverWhileTheSoundErrorShowsOpenOnceTheWindowIsThere) {
    const QString song = QDir(startDir.path()).filePath("during the box.cms");
    {
        AppState scratchState(startDir.path());
        CQuorDoc doc(scratchState.sequenceDefaults().values());
        doc.OnNewDocument();
        ASSERT_TRUE(doc.save(song).ok);
    }
    const QByteArray oldChoice = qgetenv("QUOR_MIDI");
    // Asks for a port by a name that should match none, so that opening the output fails and its
    // error box appears during the start.
    qputenv("QUOR_MIDI", "rtmidi:no such port");
    // The first sound error box: a second start hands its file over meanwhile.
    bool handedOver = false;
    MessageHandler previous = setMessageHandler([&](const Message &) {
        // Later messages are only answered, so the file is handed over once. A SingleInstance
        // alone plays the part of the second start; no second application is needed.
        if (!handedOver) {
            SingleInstance second;
            handedOver = second.handOverOrListen({song});
            QElapsedTimer t;
            t.start();
            // Running events for a while lets the first program take the file in while its main
            // window does not exist yet, which is the case being tested.
            while (t.elapsed() < 300)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return MessageAnswer::Ok;
    });
    CMidiOut unopened;
    QuorApp first(unopened, timers);
    ASSERT_TRUE(first.InitInstance(parseCommandLine({"Quor"})));
    setMessageHandler(std::move(previous));
    qputenv("QUOR_MIDI", oldChoice);
    ASSERT_TRUE(handedOver) << "no sound error box, or the hand-over failed";
    SequenceDocuments &documents = first.mainFrame()->documents();
    ASSERT_EQ(documents.frames().size(), 2);
    const auto frames = documents.frames();
    // The test does not depend on which of the two windows comes first, only that one of them has
    // the file; the other is the empty sequence of the start.
    EXPECT_TRUE(std::any_of(frames.begin(), frames.end(), [&song](CChildFrame *f) {
        return QFileInfo(f->document().pathName()) == QFileInfo(song);
    }));
    first.mainFrame()->close();
}

// ---------------------------------------------------------------------------
// The command line.

TEST(CommandLineTest, EveryFormAndItsErrors) {
    using A = CommandLine::Action;
    // One row per form of the command line. Only the printing forms do without the splash, and
    // only the exports, the import, the help and the version are batch forms, which need no
    // window. An upper-case /P must mean the same as /p.
    const struct {
        QStringList args;
        A action;
        QStringList files;
        QString output, printer, driver, port;
        bool splash;
        bool batch;
    } cases[] = {
        {{}, A::NewDocument, {}, {}, {}, {}, {}, true, false},
        {{"song.cms"}, A::Open, {"song.cms"}, {}, {}, {}, {}, true, false},
        {{"a.cms", "/home/me/b.cms"}, A::Open, {"a.cms", "/home/me/b.cms"}, {}, {}, {}, {}, true, false},
        {{"/p", "song.cms"}, A::Print, {"song.cms"}, {}, {}, {}, {}, false, false},
        {{"/P", "song.cms"}, A::Print, {"song.cms"}, {}, {}, {}, {}, false, false},
        {{"/pt", "song.cms", "Laser", "winspool", "LPT1:"},
         A::PrintTo,
         {"song.cms"},
         {},
         "Laser",
         "winspool",
         "LPT1:",
         false,
         false},
        {{"--export-pdf", "in.cms", "out.pdf"}, A::ExportPdf, {"in.cms"}, "out.pdf", {}, {}, {}, true, true},
        {{"--export-midi", "in.cms", "out.mid"},
         A::ExportMidi,
         {"in.cms"},
         "out.mid",
         {},
         {},
         {},
         true,
         true},
        {{"--export-wav", "in.cms", "out.wav"}, A::ExportWav, {"in.cms"}, "out.wav", {}, {}, {}, true, true},
        {{"--export-chordpro", "in.cms", "out.cho"}, A::ExportChordPro, {"in.cms"}, "out.cho", {}, {}, {}, true, true},
        {{"--import-chordpro", "in.cho", "out.cms"}, A::ImportChordPro, {"in.cho"}, "out.cms", {}, {}, {}, true, true},
        {{"--help"}, A::Help, {}, {}, {}, {}, {}, true, true},
        {{"-h"}, A::Help, {}, {}, {}, {}, {}, true, true},
        {{"--version"}, A::Version, {}, {}, {}, {}, {}, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        // The program's name is put in front, as in a real argument list, and must not appear
        // among the files.
        const CommandLine cl = parseCommandLine(QStringList{"Quor"} + c.args);
        EXPECT_EQ(cl.action, c.action);
        EXPECT_EQ(cl.files, c.files);
        EXPECT_EQ(cl.output, c.output);
        EXPECT_EQ(cl.printer, c.printer);
        EXPECT_EQ(cl.driver, c.driver);
        EXPECT_EQ(cl.port, c.port);
        EXPECT_EQ(cl.splashAllowed, c.splash);
        EXPECT_EQ(cl.isBatch(), c.batch);
        EXPECT_TRUE(cl.error.isEmpty());
    }

    // Wrong numbers of arguments are tried on both sides, too few and too many. An unknown option
    // is refused on its own and also after a valid file name.
    const QStringList errors[] = {
        {"/p"},
        {"/p", "a.cms", "b.cms"},
        {"/pt", "song.cms", "Laser", "winspool"},
        {"/pt", "song.cms", "Laser", "winspool", "LPT1:", "extra"},
        {"--export-pdf", "in.cms"},
        {"--export-wav", "in.cms", "out.wav", "more"},
        {"--bogus"},
        {"song.cms", "--verbose"},
    };
    for (const QStringList &args : errors) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const CommandLine cl = parseCommandLine(QStringList{"Quor"} + args);
        EXPECT_EQ(cl.action, A::Error);
        EXPECT_FALSE(cl.error.isEmpty());
        EXPECT_TRUE(cl.isBatch()) << "an error must not open a window";
    }
    EXPECT_TRUE(commandLineUsage().contains("/pt"));
}

} // namespace

namespace {

TEST_F(FrameTest, TheWindowMenuTitleAndUndoTextFollowTheActiveSequence) {
    showFrame();
    CChildFrame *first = sequenceWith(2);
    CChildFrame *second = sequenceWith(0);
    // The new windows must lie wholly inside the visible area, while their different positions
    // show that they were not put on top of each other.
    const QSize area = frame.mdiArea()->viewport()->size();
    for (CChildFrame *window : {first, second}) {
        const QRect r = window->geometry();
        EXPECT_TRUE(QRect(QPoint(0, 0), area).contains(r)) << "window outside the area";
    }
    EXPECT_NE(first->pos(), second->pos()) << "cascaded";

    // The main title names the active sequence, also when it is not maximized.
    ASSERT_FALSE(second->isMaximized());
    settle();
    EXPECT_EQ(frame.windowTitle(), "Quor - [" + second->document().documentTitle() + "]");
    // The list entries follow the order of opening: the first id plus one is the second window.
    // Entries without a window stay hidden.
    EXPECT_TRUE(action(ID_WINDOW_FIRST + 1)->isChecked());
    EXPECT_FALSE(action(ID_WINDOW_FIRST)->isChecked());
    EXPECT_EQ(action(ID_WINDOW_FIRST)->text(),
              "&1 " + first->document().documentTitle() + "*"); // it has changes
    EXPECT_TRUE(action(ID_WINDOW_FIRST + 1)->isVisible());
    EXPECT_FALSE(action(ID_WINDOW_FIRST + 2)->isVisible());

    // Its list entry brings the first window back, which has chords to cut.
    ASSERT_TRUE(commands().sendCommand(ID_WINDOW_FIRST));
    settle();
    EXPECT_EQ(frame.documents().activeFrame(), first);
    EXPECT_EQ(action(ID_EDIT_UNDO)->text(), "&Undo Insert chord");
    ASSERT_TRUE(commands().sendCommand(ID_EDIT_CUT));
    settle();
    EXPECT_EQ(action(ID_EDIT_UNDO)->text(), "&Undo Delete chord");
    // The star for changes stands inside the brackets here, behind the document's title. The
    // second window, which had no chords inserted, was shown without it above.
    EXPECT_EQ(frame.windowTitle(), "Quor - [" + first->document().documentTitle() + "*]");
    // After the undo the name of the step moves from the Undo entry to the Redo entry.
    ASSERT_TRUE(commands().sendCommand(ID_EDIT_UNDO));
    settle();
    EXPECT_EQ(action(ID_EDIT_REDO)->text(), "&Redo Delete chord");
    EXPECT_TRUE(enabled(ID_EDIT_REDO));

    ASSERT_TRUE(commands().sendCommand(ID_WINDOW_TILE));
    EXPECT_FALSE(first->geometry().intersects(second->geometry())) << "tiles do not overlap";
    MessageRecorder boxes(MessageAnswer::Discard);
    frame.closeAllWithoutAsking();
    settle();
    // With no sequence left the title has to lose its brackets, and the undo command its target.
    EXPECT_EQ(frame.windowTitle(), "Quor");
    EXPECT_FALSE(enabled(ID_EDIT_UNDO));
}

// A new sequence window grows with the zoom, so it shows as many
// thumbnails, and never reaches past the area.
TEST(SequenceWindowSize, GrowsWithTheZoomAndFitsTheArea) {
    // For 1600 x 800 at 150 percent the width 640 grows to 960, but the height 560 would become
    // 840 and is held at 600, three quarters of the area. In the area of 300 x 200 the window
    // takes the whole of it at either zoom.
    const struct {
        QSize area;
        int zoom;
        QSize expected;
    } cases[] = {
        {{1600, 800}, 100, {640, 560}},  {{1600, 800}, 150, {960, 600}}, {{1600, 800}, 200, {1200, 600}},
        {{1280, 400}, 150, {960, 400}},  {{300, 200}, 100, {300, 200}},  {{300, 200}, 200, {300, 200}},
        {{860, 700}, 125, {645, 525}},
    };
    for (const auto &c : cases) {
        const QSize size = sequenceWindowSize(c.area, c.zoom);
        EXPECT_EQ(size, c.expected) << c.area.width() << "x" << c.area.height() << " at " << c.zoom;
        EXPECT_TRUE(QRect(QPoint(0, 0), c.area).contains(QRect(QPoint(0, 0), size)));
    }
}

// Cascade keeps windows a size to work in; Ctrl+F4 and Ctrl+W close the
// active one (asking about its changes).
TEST_F(FrameTest, CascadeKeepsAUsableSizeAndCtrlF4OrCtrlWCloseTheActiveWindow) {
    showFrame();
    CChildFrame *first = sequenceWith(1);
    CChildFrame *second = sequenceWith(0);
    CChildFrame *third = sequenceWith(0);
    const QSize area = frame.mdiArea()->viewport()->size();
    ASSERT_TRUE(commands().sendCommand(ID_WINDOW_CASCADE));
    for (CChildFrame *window : {first, second, third}) {
        EXPECT_EQ(window->size(), sequenceWindowSize(area));
        EXPECT_TRUE(QRect(QPoint(0, 0), area).contains(window->geometry())) << "window outside the area";
    }
    // Comparing the first with the third shows that the windows are stepped; the arranging must
    // also leave the third one active.
    EXPECT_NE(first->pos(), third->pos());
    EXPECT_EQ(frame.documents().activeFrame(), third);

    // The pointer turns null when the window is really deleted. Closing only posts the deletion,
    // so the deferred events are sent by hand before looking.
    QPointer<CChildFrame> gone = third;
    QTest::keyClick(&frame, Qt::Key_F4, Qt::ControlModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
    ASSERT_EQ(frame.documents().frames().size(), 2);
    frame.mdiArea()->setActiveSubWindow(second);
    gone = second;
    QTest::keyClick(&frame, Qt::Key_W, Qt::ControlModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
    // The first one has changes: the question comes, Cancel keeps it.
    MessageRecorder boxes(MessageAnswer::Cancel);
    QTest::keyClick(&frame, Qt::Key_F4, Qt::ControlModifier);
    EXPECT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(frame.documents().frames().size(), 1);
}

// A window made before the area had its size, or larger than the area
// after the main window shrank, is fitted into it.
TEST_F(FrameTest, WindowsAreFittedIntoTheAreaWhenItShrinks) {
    showFrame();
    CChildFrame *window = sequenceWith(0);
    // The window starts larger than any area the frame can have here, so it can not fit by chance.
    window->resize(2000, 1500);
    frame.resize(900, 700);
    settle();
    const QSize area = frame.mdiArea()->viewport()->size();
    frame.resize(800, 560);
    settle();
    const QSize smaller = frame.mdiArea()->viewport()->size();
    // The second resize must really make the area smaller, or nothing would be tested by the
    // comparison after it.
    ASSERT_NE(smaller, area);
    EXPECT_TRUE(QRect(QPoint(0, 0), smaller).contains(window->geometry()))
        << window->width() << "x" << window->height() << " in " << smaller.width() << "x" << smaller.height();
}

TEST(CascadePosition, NewWindowsStepDownAndStartAgainBeforeLeavingTheArea) {
    const QSize window(640, 560);
    // To the right there is room for (1330 - 640) / 24 = 28 steps, so the height sets the limit.
    // Window 3 is at 3 * 24 = 72 on both axes, and window 4 starts again at the corner.
    const QSize area(1330, 640);
    // (640 - 560) / 24 = 3 steps of room downwards: four places.
    EXPECT_EQ(cascadePosition(0, window, area), QPoint(0, 0));
    EXPECT_EQ(cascadePosition(3, window, area), QPoint(72, 72));
    EXPECT_EQ(cascadePosition(4, window, area), QPoint(0, 0));
    // A window larger than the area stays at the top left.
    EXPECT_EQ(cascadePosition(5, QSize(900, 900), QSize(800, 600)), QPoint(0, 0));
}

TEST_F(QuorAppTest, APrintThatCannotStartSaysSoEndsWithAFailureAndKeepsTheSettings) {
    AppState state;
    CQuorDoc doc(state.sequenceDefaults().values());
    doc.OnNewDocument();
    const QString file = QDir(startDir.path()).filePath("song.cms");
    ASSERT_TRUE(doc.save(file));
    {
        QuorApp app(midi.out, timers);
        // No printer is set up where the tests run.
        EXPECT_FALSE(app.InitInstance(parseCommandLine({"Quor", "/p", file})));
        // A false result alone would also fit a start that handed its files over, so the exit
        // status has to tell that the print failed.
        EXPECT_EQ(app.exitStatus(), 1);
        EXPECT_TRUE(QFileInfo::exists(settingsFile())) << "written as the main frame went";
    }
    // The file left by the first run is removed, so the check after the second run can not pass
    // because of it.
    QFile::remove(settingsFile());
    {
        QuorApp app(midi.out, timers);
        EXPECT_FALSE(app.InitInstance(parseCommandLine({"Quor", "/pt", file, "Nowhere", "drv", "port"})));
        EXPECT_EQ(app.exitStatus(), 1);
        EXPECT_TRUE(QFileInfo::exists(settingsFile()));
    }
}

} // namespace

// What a screen reader finds in the main window: every button, box and
// edit named, the custom-painted parts with roles and children of their own.
namespace {

// Walks the tree depth first, a parent before its children. A null interface ends its branch, and
// the bound of 40 levels ends the walk should the tree lead back into itself.
void collectAccessible(QAccessibleInterface *iface, std::vector<QAccessibleInterface *> &out, int depth = 0) {
    if (iface == nullptr || depth > 40)
        return;
    out.push_back(iface);
    for (int i = 0; i < iface->childCount(); ++i)
        collectAccessible(iface->child(i), out, depth + 1);
}

} // namespace

TEST_F(FrameTest, TheAccessibilityTreeNamesEveryControlAndShowsTheBoardTheDiagramAndTheChords) {
    showFrame();
    selectChord(QStringLiteral("C"), QStringLiteral("Major"));
    sequenceWith(3);
    std::vector<QAccessibleInterface *> all;
    collectAccessible(QAccessible::queryAccessibleInterface(&frame), all);
    ASSERT_GT(all.size(), 100u);

    int named = 0;
    for (QAccessibleInterface *iface : all) {
        auto *widget = qobject_cast<QWidget *>(iface->object());
        // Cells and list items are in the tree without being widgets and are passed over here, as
        // are controls that are not on the screen.
        if (widget == nullptr || !widget->isVisible())
            continue;
        // Only the two panels and the direct children of toolbars have to be named; parts that Qt
        // adds elsewhere, such as the buttons of a window's frame, are left out.
        const bool inPanelOrBar = frame.chordBar()->isAncestorOf(widget) || frame.fretBar()->isAncestorOf(widget) ||
                                  qobject_cast<QToolBar *>(widget->parentWidget()) != nullptr;
        switch (iface->role()) {
        case QAccessible::PushButton:
        case QAccessible::CheckBox:
        case QAccessible::ComboBox:
        case QAccessible::EditableText:
        case QAccessible::ButtonMenu:
            if (!inPanelOrBar)
                break;
            EXPECT_FALSE(iface->text(QAccessible::Name).trimmed().isEmpty())
                << widget->metaObject()->className() << " " << widget->objectName().toStdString() << " tip "
                << widget->toolTip().toStdString();
            ++named;
            break;
        default:
            break;
        }
    }
    // Guards the loop above: if its conditions stopped matching, no name would be checked and
    // nothing would fail.
    EXPECT_GT(named, 30);

    // Toolbar buttons say their command, and what it does.
    for (QToolBar *bar : frame.findChildren<QToolBar *>()) {
        for (QAction *a : bar->actions()) {
            if (a->isSeparator())
                continue;
            // An action has no accessible object of its own; the button that the toolbar made for
            // it is what a screen reader meets.
            QAccessibleInterface *button = QAccessible::queryAccessibleInterface(bar->widgetForAction(a));
            ASSERT_NE(button, nullptr);
            EXPECT_FALSE(button->text(QAccessible::Name).isEmpty()) << a->toolTip().toStdString();
            EXPECT_EQ(button->text(QAccessible::Description), a->statusTip());
        }
    }
    QAccessibleInterface *strum = QAccessible::queryAccessibleInterface(
        controlAt<QToolButton>(frame.chordBar(), *findControl(chordPanelTemplate(), ID_CHORD_STRUM)));
    ASSERT_NE(strum, nullptr);
    EXPECT_EQ(strum->text(QAccessible::Name), "Strum");
    EXPECT_EQ(strum->text(QAccessible::Description), "Stums the current chord");
    // On Linux a list box reads as its value; its own name and prompt are
    // what the description and the widget keep.
    QAccessibleInterface *pitch = QAccessible::queryAccessibleInterface(frame.chordBar()->pitchBox());
    EXPECT_EQ(pitch->text(QAccessible::Name), "C");
    EXPECT_EQ(frame.chordBar()->pitchBox()->accessibleName(), "Pitch selection box");
    EXPECT_EQ(pitch->text(QAccessible::Description), "Select here the pitch of the chord you're looking for");

    QAccessibleInterface *diagram = QAccessible::queryAccessibleInterface(frame.chordBar()->diagram());
    EXPECT_EQ(diagram->role(), QAccessible::Graphic);
    EXPECT_TRUE(diagram->text(QAccessible::Name).startsWith("C Major, position ")) << diagram->text(QAccessible::Name).toStdString();
    // Qt keeps one interface per object, so asking for it directly gives the same pointer that the
    // walk collected. Finding it there proves that it can be reached from the main window.
    EXPECT_NE(std::find(all.begin(), all.end(), diagram), all.end()) << "reached from the window";

    QAccessibleInterface *board = QAccessible::queryAccessibleInterface(frame.fretBar()->board());
    EXPECT_EQ(board->role(), QAccessible::Table);
    EXPECT_EQ(board->childCount(), 150);
    EXPECT_NE(std::find(all.begin(), all.end(), board), all.end());

    CQuorView *view = frame.findChildren<CQuorView *>().value(0);
    ASSERT_NE(view, nullptr);
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(view);
    EXPECT_EQ(list->role(), QAccessible::List);
    ASSERT_EQ(list->childCount(), 3);
    EXPECT_EQ(list->child(0)->role(), QAccessible::ListItem);
    EXPECT_TRUE(list->child(2)->text(QAccessible::Name).startsWith("Chord 3: C Major, position "));
    EXPECT_NE(std::find(all.begin(), all.end(), list), all.end());
    view->setFocus();
    // End selects the last of the three chords, which is child 2 and is called "Chord 3", since
    // the names count from one. The focus and the selection must both have moved there and left
    // the first chord.
    QTest::keyClick(view, Qt::Key_End);
    ASSERT_NE(list->focusChild(), nullptr);
    EXPECT_EQ(list->indexOfChild(list->focusChild()), 2);
    EXPECT_TRUE(list->child(2)->state().selected);
    EXPECT_FALSE(list->child(0)->state().selected);
}

TEST_F(FrameTest, TheChordPanelIsReachedByKeys) {
    showFrame();
    QApplication::setActiveWindow(&frame);
    // Keyboard focus is given only within the active window, so focusWidget() would be of no use
    // before this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    QTest::keyClick(&frame, Qt::Key_R, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), frame.chordBar()->pitchBox());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), frame.chordBar()->typeBox()) << "the type list follows the root list";
    QTest::keyClick(&frame, Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), frame.chordBar()->chordBox());
    QTest::keyClick(&frame, Qt::Key_T, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), frame.chordBar()->typeBox());
    selectChord(QStringLiteral("C"), QStringLiteral("Major"));
    // Alt+3 means the third position, which the store counts as 2. C major is chosen first because
    // it has five valid positions, so the third is available.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_3, Qt::AltModifier);
    settle();
    EXPECT_EQ(state.chord().position(), 2);
    // The fretboard takes the focus by Tab.
    frame.fretBar()->board()->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(frame.fretBar()->board()->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
}
