// The view widget: clicks, drags inside the view and from the chord panel,
// auto-scroll, scrolling to the last row, the context menu and the
// commands' rules.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPrinter>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "chordpanel/chord_button.h"
#include "chordpanel/current_chord.h"
#include "message_recorder.h"
#include "res/ids.h"
#include "sequence/quor_view.h"
#include "sequence/sequence_commands.h"
#include "sequence/sequence_editing.h"
#include "sequence/transpose_dialog.h"
#include "settings/current_chord_store.h"
#include "settings/sequence_defaults_store.h"
#include "settings/view_flags_store.h"
#include "view_fixtures.h"

namespace {

// The view calls back into this host for commands, layout, the current chord, pattern editing and
// printing. It answers at once with fixed results and opens no dialog, so a test can tell from the
// tags or lengths which path a command took: a chord tagged N came from takeCurrentChord, a length
// of 12 from editPattern.
class TestHost : public SequenceViewHost {
public:
    CommandDispatcher *commands() override { return &dispatcher; }
    void RecalcLayout() override { ++layouts; }
    // Read anew at each query, so a test flips panelVisible and the next command state already
    // reflects it.
    std::optional<bool> chordPanelVisible() const override { return panelVisible; }
    // Each call makes a new chord and gives it to the caller, so several inserts never share one
    // object.
    std::unique_ptr<CChord> takeCurrentChord() override { return makeChord(QStringLiteral("N")); }
    void editPattern(StrumPattern &pattern, QWidget *) override { pattern.length = 12; }
    QPrinter *printer() override { return sharedPrinter; }
    // Not owned. A test that lends a printer of its own must set this back to null before that
    // printer goes out of scope, because the host and the view outlive the test body.
    QPrinter *sharedPrinter = nullptr;

    CommandDispatcher dispatcher;
    bool panelVisible = true;
    // Counts layout requests; tests compare it before and after an action rather than with a fixed
    // number.
    int layouts = 0;
};

// Records the regions the viewport paints.
class PaintSpy : public QObject {
public:
    // Copies the region while the event is being delivered, since the event is gone afterwards.
    // Returning false lets the viewport go on to paint as usual; true would swallow the paint.
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint)
            regions.push_back(static_cast<QPaintEvent *>(event)->region());
        return false;
    }
    std::vector<QRegion> regions;
};

// Fixture around one shown view, with its document, application state and host. The window is
// really shown, because the tests depend on paint events, the mouse grab and positions on the
// screen. At 560 pixels wide and without zoom, a row holds five chords, and many of the indices
// below count on that.
class ViewTest : public ::testing::Test {
protected:
    // The application comes before the view, since Qt needs it for any widget. The commands are
    // registered with a lambda that looks up the view at each call instead of keeping a pointer.
    // If the window is never exposed, the ASSERT ends SetUp and the test body does not run.
    void SetUp() override {
        viewTestApp();
        view = std::make_unique<CQuorView>(doc, state, &host);
        view->resize(560, 400);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        view->setActive(true);
        registerSequenceViewCommands(host.dispatcher, [this] { return view.get(); });
    }
    // The view goes first, while the document, state and host it was constructed with still exist.
    void TearDown() override { view.reset(); }

    // Starts a test, or one case of a table, from a known sequence. The undo stack is emptied
    // before the chords are replaced, so no step from an earlier case remains; later checks that
    // the stack holds one step count on this. The modified mark is cleared after filling, so that
    // a later mark can only come from the edit under test.
    void load(const QStringList &tags) {
        view->undo().stack().clear();
        fillDoc(doc, tags);
        doc.setModified(false);
        view->OnInitialUpdate();
        view->setActive(true);
    }

    // The centre of chord index's box, or a point in its left or right half.
    QPoint centreOf(int index) const {
        // The result takes the current scroll position into account, so it must be computed again
        // after scrolling. It is in layout coordinates, which equal viewport coordinates only
        // without zoom; zoomed tests pass it through toViewport first.
        const Bounds b = view->layout().chordRect(index, view->scrollPosition());
        return QPoint(b.left + 50, b.top + 35);
    }
    // Thirty pixels to either side of the centre, so 20 or 80 pixels from the box's left edge. The
    // half decides whether a dropped chord goes before or after the one under the pointer.
    QPoint leftHalfOf(int index) const { return centreOf(index) - QPoint(30, 0); }
    QPoint rightHalfOf(int index) const { return centreOf(index) + QPoint(30, 0); }

    // Takes a point in the view's viewport and delivers the event as a window system would: to the
    // widget that has grabbed the mouse, or else to the viewport. sendEvent does not apply the
    // grab itself, so the target is chosen here and the point is carried over through global
    // coordinates. The event is handled before the call returns.
    void mouse(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QWidget *target = QWidget::mouseGrabber() != nullptr ? QWidget::mouseGrabber() : view->viewport();
        const QPoint global = view->viewport()->mapToGlobal(p);
        QMouseEvent event(type, target->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
    void press(QPoint p) { mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton); }
    // Qt reports no button as the cause of a move; the held left button appears only in the button
    // state.
    void moveHeld(QPoint p) { mouse(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton); }
    // The button state is the one after the event, so the released button is named as the cause
    // but no longer held.
    void release(QPoint p) { mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton); }

    // The one-pixel move lifts the chord before the pointer travels. From then on the others have
    // closed up, so the target is to be read against the shorter sequence: dragging chord 1 of A B
    // C D to the right half of position 2 meets D in A C D and gives A C D B.
    void drag(int from, QPoint to) {
        press(centreOf(from));
        moveHeld(centreOf(from) + QPoint(1, 0));
        moveHeld(to);
        release(to);
    }

    AppState state;
    // Built from the defaults held in state, so state has to be declared above it.
    CQuorDoc doc{state.sequenceDefaults().values()};
    TestHost host;
    // Declared last because its constructor receives the document, the state and the host, and
    // members are destroyed in reverse order.
    std::unique_ptr<CQuorView> view;
};

// With five chords to a row, chord 0 lies in the first row and chord 6 in the second, so the old
// and the new selection are two separate boxes.
TEST_F(ViewTest, ClickSelectsRepaintingOnlyTheTwoThumbnails) {
    load({"A", "B", "C", "D", "E", "F", "G"});
    doc.selected = 0;
    PaintSpy spy;
    view->viewport()->installEventFilter(&spy);
    press(centreOf(6));
    release(centreOf(6));
    view->viewport()->removeEventFilter(&spy);
    EXPECT_EQ(doc.selected, 6);
    // No event loop runs between the press and this check, so the view must have repainted within
    // the click itself, and both boxes must have come in one paint event.
    ASSERT_EQ(spy.regions.size(), 1u);
    const QRegion &painted = spy.regions.front();
    const Bounds b0 = view->layout().chordRect(0, view->scrollPosition());
    const Bounds b6 = view->layout().chordRect(6, view->scrollPosition());
    EXPECT_TRUE(painted.contains(b0.toRect()));
    EXPECT_TRUE(painted.contains(b6.toRect()));
    EXPECT_FALSE(painted.contains(centreOf(3)));
    EXPECT_FALSE(painted.contains(QPoint(280, 30))); // the title
    EXPECT_FALSE(doc.isModified());

    // The gap between rows and the margin hit no chord.
    press(QPoint(60, 195));
    press(QPoint(10, 150));
    // A press that hits no chord leaves the selection where it was instead of clearing it.
    EXPECT_EQ(doc.selected, 6);
}

// Lifting C from A B C D E leaves A B D E, with D now in position 2. Dropping on the left half of
// position 2 puts C before D, back at index 2; the right half puts it after D, at index 3.
TEST_F(ViewTest, DragInsideTheView) {
    const struct {
        const char *name;
        bool rightHalf;
        QStringList after;
        int selected;
    } cases[] = {
        {"left half: back in place", false, {"A", "B", "C", "D", "E"}, 2},
        {"right half: one to the right", true, {"A", "B", "D", "C", "E"}, 3},
    };
    for (const auto &c : cases) {
        load({"A", "B", "C", "D", "E"});
        press(centreOf(2));
        // A single pixel of movement with the button held is enough to start the drag; the chord
        // leaves the document at once, not at the release.
        moveHeld(centreOf(2) + QPoint(1, 1));
        EXPECT_TRUE(view->dragInProgress()) << c.name;
        // The grab keeps moves and the release coming to the viewport even when the pointer leaves
        // the window, so it must be held for the whole drag and given up at its end.
        EXPECT_EQ(QWidget::mouseGrabber(), view->viewport()) << c.name;
        EXPECT_EQ(tagsOf(doc), QStringList({"A", "B", "D", "E"})) << c.name;
        const QPoint to = c.rightHalf ? rightHalfOf(2) : leftHalfOf(2);
        moveHeld(to);
        release(to);
        EXPECT_FALSE(view->dragInProgress()) << c.name;
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr) << c.name;
        EXPECT_EQ(tagsOf(doc), c.after) << c.name;
        EXPECT_EQ(doc.selected, c.selected) << c.name;
        EXPECT_EQ(doc.isModified(), c.rightHalf) << c.name; // put back: unchanged
    }
}

// Zoomed, the view lays its chords out in the width the zoom leaves, draws
// them larger, and the pointer finds the chord it is over.
TEST_F(ViewTest, AtAZoomTheLayoutThePaintAndThePointerAgree) {
    view->resize(560, 800);
    load({"A", "B", "C", "D", "E", "F", "G"});
    const int columns = view->layout().columns();
    const Bounds plainBox = view->layout().chordRect(1, view->scrollPosition());
    // Taken before the zoom changes, as the picture the zoomed one is compared with.
    const QImage plain = view->viewport()->grab().toImage();
    state.view().setZoomPercent(200);
    ASSERT_EQ(view->zoom(), 2.0);
    // At a factor of 2 only half the outer width is left for the layout: 560 pixels give it 280,
    // and the column count must be the one that width yields.
    EXPECT_EQ(view->layout().columns(), SequenceLayout::fromOuterWidth(view->width() / 2).columns());
    EXPECT_LT(view->layout().columns(), columns);
    // The scroll range stays in layout units. The viewport's height is converted before it is
    // subtracted, and the maximum is 0 when everything fits.
    EXPECT_EQ(view->verticalScrollBar()->maximum(),
              std::max(0, view->scrollHeight() - view->toLayout(view->viewport()->height())));

    // The second thumbnail's frame, drawn twice as large.
    const QImage zoomed = view->viewport()->grab().toImage();
    const Bounds box = view->layout().chordRect(1, view->scrollPosition());
    // A point on the box's left edge, 35 layout units down. toViewport finds it in the zoomed
    // picture, while the plain picture needs no conversion, and both pixels must have the frame's
    // colour.
    const QPoint frame(0, 35);
    EXPECT_EQ(zoomed.pixel(view->toViewport(QPoint(box.left, box.top) + frame)),
              plain.pixel(QPoint(plainBox.left, plainBox.top) + frame));

    // A click on the zoomed thumbnail selects it and repaints its grown box.
    doc.selected = 0;
    PaintSpy spy;
    view->viewport()->installEventFilter(&spy);
    // centreOf answers in layout coordinates and the mouse helper wants viewport ones, hence the
    // conversion for each pointer position under zoom.
    press(view->toViewport(centreOf(1)));
    release(view->toViewport(centreOf(1)));
    view->viewport()->removeEventFilter(&spy);
    EXPECT_EQ(doc.selected, 1);
    ASSERT_EQ(spy.regions.size(), 1u);
    EXPECT_TRUE(spy.regions.front().contains(view->toViewport(box.toRect())));

    // A drag to the right half of the next chord moves it there.
    const QPoint from = view->toViewport(centreOf(2));
    press(from);
    moveHeld(from + QPoint(1, 1));
    const QPoint to = view->toViewport(rightHalfOf(2));
    moveHeld(to);
    release(to);
    // C was lifted from position 2, D moved into it, and the right half of that position puts C
    // after D.
    EXPECT_EQ(tagsOf(doc), QStringList({"A", "B", "D", "C", "E", "F", "G"}));
    state.view().setZoomPercent(100);
}

// Lifting the only chord leaves the sequence empty during the drag. The release is inside the view
// but over no chord, and the chord must still come back, at index 0.
TEST_F(ViewTest, DraggingTheOnlyChordKeepsIt) {
    load({"A"});
    drag(0, QPoint(400, 300));
    EXPECT_EQ(tagsOf(doc), QStringList({"A"}));
    EXPECT_EQ(doc.selected, 0);
}

// The view is 560 wide, so x = 700 lies beyond its right edge. A release there deletes the carried
// chord, and nothing may be left in transit.
TEST_F(ViewTest, ReleasingOutsideTheViewRemovesTheChord) {
    load({"A", "B", "C"});
    drag(1, QPoint(700, 100));
    EXPECT_EQ(tagsOf(doc), QStringList({"A", "C"}));
    EXPECT_EQ(state.ui.chordInTransit, nullptr);
    EXPECT_TRUE(doc.isModified());
}

TEST_F(ViewTest, DragFromTheChordPanelIntoAnEmptySequence) {
    load({});
    // What the chord panel does when its drag starts.
    state.ui.chordDragInProgress = 1;
    state.ui.chordInTransit = makeChord(QStringLiteral("P"));
    // Gives the drop target the grab, so that the mouse helper sends it the following move and
    // release. The view takes part only through the shared state and the grab; no press comes
    // before.
    view->dropTarget()->grabMouse();
    moveHeld(QPoint(300, 250));
    release(QPoint(300, 250));
    EXPECT_EQ(tagsOf(doc), QStringList({"P"}));
    EXPECT_EQ(doc.selected, 0);
    // The view ends a drag it did not start: it clears the flag and lets go of the mouse, or the
    // next drag would begin with both still set.
    EXPECT_EQ(state.ui.chordDragInProgress, 0);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_TRUE(doc.isModified());
    EXPECT_EQ(state.ui.activeSequenceHasChords, 1);

    // Onto the right half of chord 0 of a sequence, with the mouse handed to
    // the view itself rather than its viewport.
    state.ui.chordDragInProgress = 1;
    state.ui.chordInTransit = makeChord(QStringLiteral("Q"));
    view->grabMouse();
    moveHeld(rightHalfOf(0));
    // Chord 0's right half means after it, so Q becomes chord 1 and is selected.
    release(rightHalfOf(0));
    EXPECT_EQ(tagsOf(doc), QStringList({"P", "Q"}));
    EXPECT_EQ(doc.selected, 1);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

// Here the real button starts the drag, rather than the test setting the shared state by hand.
// Dropping on the left half of chord 1 inserts before it, so the new chord takes index 1 and B
// moves to 2.
TEST_F(ViewTest, ChordPanelsDragHandsTheCurrentChordToTheView) {
    load({"A", "B"});
    CurrentChordModel model(state);
    CChordButton button(model);
    // The button asks for the target through a callback, so it needs no knowledge of the view.
    button.setDropTarget([this] { return view->dropTarget(); });
    ASSERT_TRUE(button.startDrag(true));
    EXPECT_EQ(QWidget::mouseGrabber(), view->viewport());
    moveHeld(leftHalfOf(1));
    release(leftHalfOf(1));
    ASSERT_EQ(doc.chords.size(), 3u);
    // The inserted chord comes from the application state, not from a tag, so its root and type
    // are compared with the state's current chord.
    EXPECT_EQ(doc.chords[1]->rootName, state.chord().rootName());
    EXPECT_EQ(doc.chords[1]->typeName, state.chord().typeName());
    EXPECT_EQ(doc.selected, 1);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(state.ui.chordDragInProgress, 0);
}

// dropChordAt takes ownership of the chord. With a negative x the point is outside the view, so
// the chord is dropped from existence and the sequence stays; on chord 0's left half it goes in
// front.
TEST_F(ViewTest, DropChordAtOutsideDiscardsIt) {
    load({"A"});
    view->dropChordAt(QPoint(-50, 10), makeChord(QStringLiteral("X")));
    EXPECT_EQ(tagsOf(doc), QStringList({"A"}));
    view->dropChordAt(leftHalfOf(0), makeChord(QStringLiteral("X")));
    EXPECT_EQ(tagsOf(doc), QStringList({"X", "A"}));
}

// 150 chords at five to a row make thirty rows, and chord 149 is the last one of the last row.
TEST_F(ViewTest, ThirtyRowsScrollToTheLastRow) {
    QStringList tags;
    for (int i = 0; i < 150; ++i)
        tags << QString::number(i);
    load(tags);
    QScrollBar *bar = view->verticalScrollBar();
    bar->setValue(bar->maximum());
    const Bounds last = view->layout().chordRect(149, view->scrollPosition());
    // At the scroll bar's maximum the whole last box must lie in the viewport, from its top to its
    // bottom edge.
    EXPECT_GE(last.top, 0);
    EXPECT_LE(last.bottom, view->viewport()->height());
    EXPECT_EQ(view->ThumbnailAt(centreOf(149)), 149);

    // Scrolling a chord into view from the top.
    bar->setValue(0);
    // Returns the chord's box as it lies after scrolling. Coming from above, the view scrolls just
    // far enough to leave the box's bottom edge 20 pixels above the bottom of the outer rectangle.
    const Bounds shown = view->ScrollChordIntoView(120);
    EXPECT_EQ(shown.bottom, view->outerRect().bottom - 20);
    // A point just inside the returned box must hit the same chord, which shows that the returned
    // box and the hit test use the same scroll position.
    EXPECT_EQ(view->ThumbnailAt(QPoint(shown.left + 5, shown.top + 5)), 120);
}

// Auto-scroll follows the real pointer, not mouse events, so this test moves the system cursor and
// cannot use the mouse helper.
TEST_F(ViewTest, AutoScrollWhileADragRestsOverTheScrollBar) {
    QStringList tags;
    for (int i = 0; i < 100; ++i)
        tags << QString::number(i);
    load(tags);
    view->verticalScrollBar()->setValue(300);
    const Bounds outer = view->outerRect();
    const int bar = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view.get());
    // Half a scroll bar's width in from the right edge and 5 pixels below the top: over the bar,
    // where a resting drag scrolls upwards.
    const QPoint topZone(outer.right - bar / 2, outer.top + 5);
    QCursor::setPos(view->viewport()->mapToGlobal(topZone));
    // Some platforms ignore a request to move the cursor. Without the pointer in the zone the
    // remaining checks would say nothing about the view, so the test is skipped.
    if (view->viewport()->mapFromGlobal(QCursor::pos()) != topZone)
        GTEST_SKIP() << "the platform does not move the pointer";

    // No step without a drag.
    view->autoScrollStep();
    EXPECT_EQ(view->scrollPosition().y(), 300);

    state.ui.chordDragInProgress = 1;
    view->autoScrollStep();
    // One step is 6 pixels: 300 becomes 294.
    EXPECT_EQ(view->scrollPosition().y(), 294);
    QTest::qWait(100); // the steps go on by themselves
    const int after = view->scrollPosition().y();
    EXPECT_LT(after, 294);
    // How many steps fit into the wait depends on the machine, so only their size is checked. The
    // distance scrolled must be a multiple of 6, which also holds if the view has reached the top,
    // since 300 is one.
    EXPECT_EQ((300 - after) % 6, 0);

    QCursor::setPos(view->viewport()->mapToGlobal(QPoint(200, 200)));
    // Leaves time for a step that was already due. After it the position must hold still, although
    // the drag flag is still set: the pointer's place alone stops the scrolling.
    QTest::qWait(40);
    const int stopped = view->scrollPosition().y();
    QTest::qWait(60);
    EXPECT_EQ(view->scrollPosition().y(), stopped);
    state.ui.chordDragInProgress = 0;
}

TEST_F(ViewTest, ShiftF10OpensTheContextMenuAtTheTopLeftCorner) {
    load({"A", "B"});
    QPoint shownAt(-1, -1);
    QStringList texts;
    // Queued before the key is sent, because the open menu holds up the key click until it closes.
    // The callback runs inside the menu's own event loop, notes position and texts, and closes it;
    // without the close the test would hang. If no menu opens, shownAt keeps -1, -1 and the check
    // below fails.
    QTimer::singleShot(0, [&] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            shownAt = menu->pos();
            for (QAction *a : menu->actions())
                texts << a->text();
            menu->close();
        }
    });
    QTest::keyClick(view.get(), Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(shownAt, view->viewport()->mapToGlobal(QPoint(5, 5)));
    EXPECT_TRUE(texts.contains(QStringLiteral("Cu&t (Remove this chord)")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Send this chord to Velisto")));
}

TEST_F(ViewTest, ContextMenuItemsFollowTheRules) {
    load({});
    // The caller owns the menu that buildContextMenu returns.
    std::unique_ptr<QMenu> menu(view->buildContextMenu());
    const auto enabled = [&](int id) {
        // Searches the menu and its submenus for a command id, which each item carries as its
        // data. It is a std::function so that it can call itself. The result has three outcomes:
        // enabled, disabled, or no value when the id is nowhere in the menu, so a missing item
        // does not pass for a disabled one.
        std::function<std::optional<bool>(QMenu *)> find = [&](QMenu *m) -> std::optional<bool> {
            for (QAction *a : m->actions()) {
                if (a->menu() != nullptr) {
                    if (auto found = find(a->menu()))
                        return found;
                } else if (a->data().toInt() == id) {
                    return a->isEnabled();
                }
            }
            return std::nullopt;
        };
        return find(menu.get());
    };
    // With no chords there is nothing to insert before, cut or remove, and only inserting at the
    // beginning makes sense.
    EXPECT_EQ(enabled(ID_SEQ_INSERT_AT_BEGINNING), std::optional<bool>(true));
    EXPECT_EQ(enabled(ID_SEQ_INSERT_BEFORE), std::optional<bool>(false));
    EXPECT_EQ(enabled(ID_EDIT_CUT), std::optional<bool>(false));
    EXPECT_EQ(enabled(ID_SEQ_PASTE_AFTER), std::optional<bool>(false));
    EXPECT_EQ(enabled(ID_SEQ_REMOVE_ALL), std::optional<bool>(false));
    // Only the item's presence matters here, not whether it is enabled.
    EXPECT_TRUE(enabled(ID_SEQ_PROPERTIES).has_value());

    // Carrying a command out from the menu goes through the dispatcher.
    for (QAction *a : menu->actions())
        if (a->menu() != nullptr)
            for (QAction *sub : a->menu()->actions())
                if (sub->data().toInt() == ID_SEQ_INSERT_AT_BEGINNING)
                    sub->trigger();
    // The N shows that the triggered item went through the dispatcher and took the host's current
    // chord.
    EXPECT_EQ(tagsOf(doc), QStringList({"N"}));
}

// Walks through the states that enable or disable commands: an empty sequence, one chord, a hidden
// chord panel, a filled clipboard, and the sequence emptied again. Each part starts from what the
// one before left behind.
TEST_F(ViewTest, CommandRules) {
    CommandDispatcher &c = host.dispatcher;
    load({});
    EXPECT_TRUE(c.stateOf(ID_SEQ_INSERT_AT_BEGINNING).enabled);
    for (int id : {ID_SEQ_INSERT_AFTER, ID_SEQ_INSERT_BEFORE, ID_SEQ_REMOVE_ALL, ID_SEQ_REPLACE,
                   ID_SEQ_SEND_TO_CHORD_PANEL, ID_EDIT_CUT, ID_EDIT_COPY, ID_SEQ_MODIFY_PATTERN,
                   ID_SEQ_PASTE_BEFORE, ID_SEQ_PASTE_AFTER})
        EXPECT_FALSE(c.stateOf(id).enabled) << id;
    // Invert stays enabled even without chords; it answers with a message instead, as
    // RemoveAllAndInvertThroughTheView shows.
    EXPECT_TRUE(c.stateOf(ID_SEQ_INVERT).enabled);

    // A disabled command is not carried out, however it arrives.
    EXPECT_FALSE(c.sendCommand(ID_SEQ_INSERT_AFTER));
    EXPECT_TRUE(doc.chords.empty());

    EXPECT_TRUE(c.sendCommand(ID_SEQ_INSERT_AT_BEGINNING));
    EXPECT_EQ(state.ui.activeSequenceHasChords, 1);
    for (int id : {ID_SEQ_INSERT_AFTER, ID_SEQ_REPLACE, ID_EDIT_CUT, ID_EDIT_COPY, ID_SEQ_MODIFY_PATTERN})
        EXPECT_TRUE(c.stateOf(id).enabled) << id;
    // A chord is there now, but nothing has been copied yet, and pasting needs both.
    EXPECT_FALSE(c.stateOf(ID_SEQ_PASTE_AFTER).enabled);

    // Hiding the chord panel disables the insert commands, not the clipboard.
    host.panelVisible = false;
    for (int id : {ID_SEQ_INSERT_AT_BEGINNING, ID_SEQ_INSERT_AFTER, ID_SEQ_INSERT_BEFORE, ID_SEQ_REPLACE,
                   ID_SEQ_REMOVE_ALL, ID_SEQ_SEND_TO_CHORD_PANEL})
        EXPECT_FALSE(c.stateOf(id).enabled) << id;
    // Asking for the command states also brings the shared flag up to date with the host's answer.
    EXPECT_EQ(state.ui.chordPanelVisible, 0);
    EXPECT_TRUE(c.stateOf(ID_EDIT_COPY).enabled);
    host.panelVisible = true;

    EXPECT_TRUE(c.sendCommand(ID_EDIT_COPY));
    EXPECT_TRUE(c.stateOf(ID_SEQ_PASTE_AFTER).enabled);
    EXPECT_TRUE(c.sendCommand(ID_SEQ_PASTE_AFTER));
    EXPECT_TRUE(c.sendCommand(ID_SEQ_INSERT_AFTER));
    // One N is there at first. The paste puts its copy at index 1 and selects it, the insert goes
    // after that at index 2, and so the last chord is the selected one.
    EXPECT_EQ(tagsOf(doc), QStringList({"N", "N", "N"}));
    EXPECT_EQ(doc.selected, 2);

    EXPECT_TRUE(c.sendCommand(ID_SEQ_MODIFY_PATTERN));
    EXPECT_EQ(doc.chords[2]->patternLength, 12);

    // Cutting every chord: the flag follows once the view repaints.
    doc.selected = 0;
    for (int i = 0; i < 3; ++i) {
        // Set before each cut, so that the loop does not depend on what the previous cut left
        // selected.
        doc.selected = 0;
        EXPECT_TRUE(c.sendCommand(ID_EDIT_CUT));
    }
    EXPECT_TRUE(doc.chords.empty());
    EXPECT_EQ(state.ui.activeSequenceHasChords, 0);
    EXPECT_FALSE(c.stateOf(ID_EDIT_CUT).enabled);
}

TEST_F(ViewTest, SendToTheChordPanelPostsTheRefresh) {
    load({"A", "B"});
    int refreshed = 0;
    // Counts the refreshes in place of a chord panel.
    host.dispatcher.setHandler(ID_REFRESH_CHORD_PANEL, [&] { ++refreshed; });
    // A value other than the name, to show that the chord's further settings go along with it.
    doc.chords[1]->octaveShift = 1;
    doc.selected = 1;
    EXPECT_TRUE(host.dispatcher.sendCommand(ID_SEQ_SEND_TO_CHORD_PANEL));
    EXPECT_EQ(state.chord().rootName(), QStringLiteral("B"));
    EXPECT_EQ(state.chord().octaveShift(), 1);
    EXPECT_EQ(refreshed, 0); // posted, not sent
    // The posted command waits in the event queue and arrives only when events are processed.
    QCoreApplication::processEvents();
    EXPECT_EQ(refreshed, 1);
}

TEST_F(ViewTest, RemoveAllAndInvertThroughTheView) {
    load({"A", "B", "C"});
    doc.selected = 0;
    {
        // Answers message boxes for as long as it lives, so none of them blocks the test. The
        // inner scope ends it before a recorder with another answer takes over.
        MessageRecorder recorder(MessageAnswer::Cancel);
        host.dispatcher.sendCommand(ID_SEQ_REMOVE_ALL);
        EXPECT_EQ(recorder.messages.size(), 1u);
        // Removing everything asks first, and Cancel leaves all three chords.
        EXPECT_EQ(doc.chords.size(), 3u);
    }
    host.dispatcher.sendCommand(ID_SEQ_INVERT);
    EXPECT_EQ(tagsOf(doc), QStringList({"C", "B", "A"}));
    EXPECT_EQ(doc.chords[0]->rootName, QStringLiteral("C"));
    {
        MessageRecorder recorder(MessageAnswer::Ok);
        host.dispatcher.sendCommand(ID_SEQ_REMOVE_ALL);
        EXPECT_TRUE(doc.chords.empty());
    }
    MessageRecorder recorder;
    host.dispatcher.sendCommand(ID_SEQ_INVERT);
    // The sequence is empty by now, so inverting changes nothing and tells the user why.
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, QStringLiteral("There is nothing to invert!"));
}

TEST_F(ViewTest, CutOfChordZeroSelectsItAgainAtTheNextPaint) {
    load({"A", "B", "C"});
    doc.selected = 0;
    host.dispatcher.sendCommand(ID_EDIT_CUT);
    // The cut repaints at once, and the paint selects the first chord.
    EXPECT_EQ(doc.selected, 0);
    EXPECT_EQ(tagsOf(doc), QStringList({"B", "C"}));
}

TEST_F(ViewTest, FocusFollowsTheSequencesChords) {
    load({"A"});
    view->setActive(false);
    // Set wrong on purpose, so that only the activation that follows can correct it.
    state.ui.activeSequenceHasChords = 0;
    const int before = host.layouts;
    view->setActive(true);
    EXPECT_EQ(state.ui.activeSequenceHasChords, 1);
    EXPECT_GT(host.layouts, before);

    CQuorDoc empty(state.sequenceDefaults().values());
    fillDoc(empty, 0);
    CQuorView other(empty, state, &host);
    other.setActive(true);
    // Activating a view of an empty sequence switches the shared flag off again: the flag
    // describes the active view, not the one that set it last.
    EXPECT_EQ(state.ui.activeSequenceHasChords, 0);
}

TEST_F(ViewTest, EveryEditUndoesAndRedoesWithItsName) {
    // Each edit from A B C D with B selected: its name in the menu, the
    // chords after it; undo gives back A B C D unmodified, redo the edit.
    const struct {
        const char *name;
        // Runs within the loop below, after the sequence has been loaded and chord 1 selected. It
        // may send several commands, but must leave exactly one undo step; copying adds none.
        std::function<void()> edit;
        QStringList after;
    } cases[] = {
        {"Insert chord",
         [this] { host.dispatcher.sendCommand(ID_SEQ_INSERT_AFTER); },
         {"A", "B", "N", "C", "D"}},
        {"Insert chord",
         [this] { host.dispatcher.sendCommand(ID_SEQ_INSERT_AT_BEGINNING); },
         {"N", "A", "B", "C", "D"}},
        {"Replace chord", [this] { host.dispatcher.sendCommand(ID_SEQ_REPLACE); }, {"A", "N", "C", "D"}},
        {"Delete chord", [this] { host.dispatcher.sendCommand(ID_EDIT_CUT); }, {"A", "C", "D"}},
        {"Paste chord",
         [this] {
             host.dispatcher.sendCommand(ID_EDIT_COPY);
             host.dispatcher.sendCommand(ID_SEQ_PASTE_BEFORE);
         },
         {"A", "B", "B", "C", "D"}},
        {"Invert sequence", [this] { host.dispatcher.sendCommand(ID_SEQ_INVERT); }, {"D", "C", "B", "A"}},
        {"Remove all chords",
         [this] {
             // Alive only while the command runs, to confirm the question that removing all chords
             // asks.
             MessageRecorder ok(MessageAnswer::Ok);
             host.dispatcher.sendCommand(ID_SEQ_REMOVE_ALL);
         },
         {}},
        {"Move chord", [this] { drag(1, rightHalfOf(2)); }, {"A", "C", "D", "B"}},
        {"Delete chord", [this] { drag(1, QPoint(700, 100)); }, {"A", "C", "D"}},
        {"Drop chord",
         [this] { view->dropChordAt(leftHalfOf(1), makeChord("P")); },
         {"A", "P", "B", "C", "D"}},
    };
    const QStringList start{"A", "B", "C", "D"};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        load(start);
        doc.selected = 1;
        c.edit();
        EXPECT_EQ(tagsOf(doc), c.after);
        EXPECT_TRUE(doc.isModified());
        // The step's name is what the user reads in the menu, so a changed text fails here.
        EXPECT_EQ(view->undo().stack().undoText(), QString::fromLatin1(c.name));
        ASSERT_TRUE(host.dispatcher.stateOf(ID_EDIT_UNDO).enabled);

        host.dispatcher.sendCommand(ID_EDIT_UNDO);
        EXPECT_EQ(tagsOf(doc), start);
        // Undo restores the selection as well as the chords, even where the edit had moved it.
        EXPECT_EQ(doc.selected, 1);
        EXPECT_FALSE(doc.isModified());
        // Nothing is left to undo, so the edit, including a whole drag, was a single step.
        EXPECT_FALSE(host.dispatcher.stateOf(ID_EDIT_UNDO).enabled);

        host.dispatcher.sendCommand(ID_EDIT_REDO);
        EXPECT_EQ(tagsOf(doc), c.after);
        EXPECT_TRUE(doc.isModified());
    }
}

TEST_F(ViewTest, ThePatternAndThePropertiesUndoToo) {
    load({"A", "B"});
    doc.selected = 0;
    // Keeps length and cells, since undo has to bring back both.
    const StrumPattern before{doc.chords[0]->patternLength, doc.chords[0]->pattern.cells()};
    host.dispatcher.sendCommand(ID_SEQ_MODIFY_PATTERN); // the host's editor sets length 12
    EXPECT_EQ(doc.chords[0]->patternLength, 12);
    // A copy of the properties before the change, to compare with after the undo.
    const SequenceProperties properties = propertiesOf(doc);
    SequenceProperties changed = properties;
    changed.title = QStringLiteral("Song");
    changed.settings.speed = 40;
    view->undo().setProperties(changed);

    // Undo goes backwards through the two steps, so the properties come back first and the pattern
    // second; the redos below run in the original order.
    host.dispatcher.sendCommand(ID_EDIT_UNDO);
    EXPECT_EQ(doc.title, properties.title);
    EXPECT_EQ(doc.settings.speed, properties.settings.speed);
    host.dispatcher.sendCommand(ID_EDIT_UNDO);
    EXPECT_EQ(doc.chords[0]->patternLength, before.length);
    EXPECT_EQ(doc.chords[0]->pattern, before.cells);
    // With both steps undone, the document is back where load marked it unmodified.
    EXPECT_FALSE(doc.isModified());
    host.dispatcher.sendCommand(ID_EDIT_REDO);
    host.dispatcher.sendCommand(ID_EDIT_REDO);
    EXPECT_EQ(doc.title, QStringLiteral("Song"));
    EXPECT_EQ(doc.chords[0]->patternLength, 12);
}

TEST_F(ViewTest, TransposeIsOneUndoStep) {
    load({"A", "B", "C"});
    doc.selected = 1;
    // The dialog's OK with its defaults: the whole sequence a whole tone up.
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<TransposeDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // The first value is the shift, the second restricts it to the selection. With false the
        // whole sequence moves, although only chord 1 is selected.
        dialog->setRequest({2, false});
        dialog->accept();
    });
    host.dispatcher.sendCommand(ID_SEQ_TRANSPOSE);
    ASSERT_EQ(tagsOf(doc).size(), 3);
    // The new names are not spelled out, only that they differ; the redo is then compared with the
    // list kept here.
    EXPECT_NE(tagsOf(doc), (QStringList{"A", "B", "C"}));
    const QStringList transposed = tagsOf(doc);
    EXPECT_TRUE(doc.isModified());
    EXPECT_EQ(view->undo().stack().undoText(), QStringLiteral("Transpose"));

    host.dispatcher.sendCommand(ID_EDIT_UNDO);
    EXPECT_EQ(tagsOf(doc), (QStringList{"A", "B", "C"}));
    EXPECT_FALSE(doc.isModified());
    host.dispatcher.sendCommand(ID_EDIT_REDO);
    EXPECT_EQ(tagsOf(doc), transposed);
}

// The mark depends on the distance from the saved step, not on whether anything was undone. Saved
// after the cut, the document is unmodified there only: the invert leaves that point, one undo
// returns to it, a second goes past it and marks the document again, and a redo comes back.
TEST_F(ViewTest, UndoingBackToTheSavedStateClearsTheModifiedMark) {
    load({"A", "B", "C"});
    doc.selected = 0;
    host.dispatcher.sendCommand(ID_EDIT_CUT);
    view->undo().markSaved(); // what a save does
    EXPECT_FALSE(doc.isModified());
    host.dispatcher.sendCommand(ID_SEQ_INVERT);
    EXPECT_TRUE(doc.isModified());
    host.dispatcher.sendCommand(ID_EDIT_UNDO);
    EXPECT_FALSE(doc.isModified());
    // Past the saved state the sequence differs from its file again.
    host.dispatcher.sendCommand(ID_EDIT_UNDO);
    EXPECT_TRUE(doc.isModified());
    EXPECT_EQ(tagsOf(doc), QStringList({"A", "B", "C"}));
    // A chord dragged back to its place changes nothing.
    host.dispatcher.sendCommand(ID_EDIT_REDO);
    EXPECT_FALSE(doc.isModified());
    // C takes position 0 once B is lifted, and its left half puts B in front again. The order is
    // unchanged, so no modified mark may appear.
    drag(0, leftHalfOf(0));
    EXPECT_EQ(tagsOf(doc), QStringList({"B", "C"}));
    EXPECT_FALSE(doc.isModified());
}

TEST_F(ViewTest, NoUndoWhileTheSequencePlays) {
    load({"A", "B"});
    host.dispatcher.sendCommand(ID_SEQ_INVERT);
    // Shows first that undo and redo work for this step, so that the refusal below can only come
    // from playing.
    host.dispatcher.sendCommand(ID_EDIT_UNDO);
    host.dispatcher.sendCommand(ID_EDIT_REDO);
    doc.playing = 1;
    EXPECT_FALSE(host.dispatcher.stateOf(ID_EDIT_UNDO).enabled);
    host.dispatcher.sendCommand(ID_EDIT_UNDO);
    // The command was sent all the same and had no effect, so the rule does not rest on a greyed
    // menu item alone.
    EXPECT_EQ(tagsOf(doc), QStringList({"B", "A"}));
    doc.playing = 0;
    EXPECT_TRUE(host.dispatcher.stateOf(ID_EDIT_UNDO).enabled);
}

TEST_F(ViewTest, KeysMoveTheSelectionDeleteAndPlay) {
    // Twelve chords in rows of five (the view is 560 wide).
    QStringList tags;
    for (int i = 0; i < 12; ++i)
        tags << QString::number(i);
    load(tags);
    // The table below holds only for rows of five: 0 to 4, 5 to 9, then 10 and 11. Down from 8
    // would reach 13 and ends at the last chord, 11, while Up from 2 has no row above and stays.
    ASSERT_EQ(view->layout().columns(), 5);
    const struct {
        int from;
        Qt::Key key;
        int to;
    } cases[] = {
        {3, Qt::Key_Right, 4},  {3, Qt::Key_Left, 2}, {0, Qt::Key_Left, 0}, {11, Qt::Key_Right, 11},
        {7, Qt::Key_Up, 2},     {2, Qt::Key_Up, 2},   {2, Qt::Key_Down, 7}, {8, Qt::Key_Down, 11},
        {11, Qt::Key_Down, 11}, {6, Qt::Key_Home, 0}, {6, Qt::Key_End, 11},
    };
    for (const auto &c : cases) {
        doc.selected = c.from;
        QTest::keyClick(view.get(), c.key);
        EXPECT_EQ(doc.selected, c.to) << c.from << " key " << c.key;
    }
    // Moving the selection is no edit.
    EXPECT_FALSE(doc.isModified());

    // End scrolls the last row into view.
    view->resize(560, 250);
    doc.selected = 0;
    view->scrollToStart();
    QTest::keyClick(view.get(), Qt::Key_End);
    const Bounds last = view->layout().chordRect(11, view->scrollPosition());
    EXPECT_GT(view->scrollPosition().y(), 0);
    EXPECT_LE(last.bottom, view->viewport()->height());

    // Delete is the menu's Cut; Space plays, or stops a playing sequence.
    doc.selected = 4;
    QTest::keyClick(view.get(), Qt::Key_Delete);
    EXPECT_EQ(doc.chords.size(), 11u);
    EXPECT_EQ(view->undo().stack().undoText(), QStringLiteral("Delete chord"));
    std::vector<int> sent;
    // The handlers only note which command arrived, so nothing really plays and the test sets the
    // playing flag itself.
    host.dispatcher.setHandler(ID_SEQ_PLAY, [&] { sent.push_back(ID_SEQ_PLAY); });
    host.dispatcher.setHandler(ID_SEQ_STOP, [&] { sent.push_back(ID_SEQ_STOP); });
    QTest::keyClick(view.get(), Qt::Key_Space);
    doc.playing = 1;
    QTest::keyClick(view.get(), Qt::Key_Space);
    doc.playing = 0;
    EXPECT_EQ(sent, (std::vector<int>{ID_SEQ_PLAY, ID_SEQ_STOP}));
}

TEST_F(ViewTest, ADropLandsInTheSequenceUnderThePointer) {
    load({"A", "B"});
    CQuorDoc otherDoc(state.sequenceDefaults().values());
    fillDoc(otherDoc, {"X"});
    CQuorView other(otherDoc, state, &host);
    other.resize(400, 300);
    // Beside the first window with a gap of 40 pixels, so that no point lies over both.
    other.move(view->geometry().right() + 40, view->geometry().top());
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    // Left inactive, so that the check after the drop shows that the drop activated it.
    other.setActive(false);

    // A chord from the chord panel, released over the other window.
    state.ui.chordDragInProgress = 1;
    state.ui.chordInTransit = makeChord(QStringLiteral("P"));
    view->dropTarget()->grabMouse();
    const Bounds x = other.layout().chordRect(0, other.scrollPosition());
    // The right half of the other window's chord 0, expressed in the first view's viewport. The
    // first view holds the grab and receives the release, so it has to find the other view from
    // the pointer's place on the screen.
    const QPoint overOther =
        view->viewport()->mapFromGlobal(other.viewport()->mapToGlobal(QPoint(x.left + 80, x.top + 35)));
    moveHeld(overOther);
    release(overOther);
    EXPECT_EQ(tagsOf(doc), QStringList({"A", "B"}));
    // The right half of X means after it. The step belongs to the sequence that received the
    // chord, so it lies on the other view's undo stack.
    EXPECT_EQ(tagsOf(otherDoc), QStringList({"X", "P"}));
    EXPECT_TRUE(other.isActive());
    EXPECT_EQ(other.undo().stack().undoText(), QStringLiteral("Drop chord"));

    // A chord of this sequence moves there: this one loses it, and each
    // sequence can take its part back.
    drag(0, overOther);
    EXPECT_EQ(tagsOf(doc), QStringList({"B"}));
    EXPECT_EQ(otherDoc.chords.size(), 3u);
    // Undone from the sequence the chord left, which gets A back at its old place.
    view->undo().undo();
    EXPECT_EQ(tagsOf(doc), QStringList({"A", "B"}));
}

// A move between two windows puts one step on each undo stack, and the two belong together. This
// test follows the pair through undo and redo from either side, a later step on one side, the
// closing of a window, and a redo half that is lost.
TEST_F(ViewTest, MovingAChordToAnotherSequenceIsOneStepThatUndoPutsBackWhole) {
    load({"A", "B"});
    CQuorDoc otherDoc(state.sequenceDefaults().values());
    fillDoc(otherDoc, {"X"});
    otherDoc.setModified(false);
    // Held by pointer so that the window can be closed in mid-test while its document lives on.
    auto other = std::make_unique<CQuorView>(otherDoc, state, &host);
    other->resize(400, 300);
    other->move(view->geometry().right() + 40, view->geometry().top());
    other->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(other.get()));
    const Bounds x = other->layout().chordRect(0, other->scrollPosition());
    const QPoint overOther =
        view->viewport()->mapFromGlobal(other->viewport()->mapToGlobal(QPoint(x.left + 80, x.top + 35)));

    drag(0, overOther);
    ASSERT_EQ(tagsOf(doc), QStringList({"B"}));
    ASSERT_EQ(tagsOf(otherDoc), QStringList({"X", "A"}));
    for (CQuorView *v : {view.get(), other.get()}) {
        EXPECT_EQ(v->undo().stack().count(), 1);
        EXPECT_EQ(v->undo().stack().undoText(), QStringLiteral("Move chord"));
    }
    // Undo in the sequence that took it: both windows are as before.
    ASSERT_TRUE(other->canUndo());
    // Undoing the half in the receiving sequence takes the other half back too, so neither the
    // chord is doubled nor lost.
    other->undo().undo();
    EXPECT_EQ(tagsOf(doc), QStringList({"A", "B"}));
    EXPECT_EQ(tagsOf(otherDoc), QStringList({"X"}));
    EXPECT_FALSE(doc.isModified());
    EXPECT_FALSE(otherDoc.isModified());
    // This view's half was undone along with the other, so it has nothing left to undo, only to
    // redo.
    EXPECT_FALSE(view->canUndo());
    // Redo from the sequence it came from moves it again, in both.
    ASSERT_TRUE(view->canRedo());
    view->undo().redo();
    EXPECT_EQ(tagsOf(doc), QStringList({"B"}));
    EXPECT_EQ(tagsOf(otherDoc), QStringList({"X", "A"}));

    // Once the other sequence has a later step, the move cannot be taken
    // back alone in this one; the later step goes first.
    other->undo().invert();
    EXPECT_FALSE(view->canUndo());
    other->undo().undo();
    EXPECT_TRUE(view->canUndo());

    // With the other window gone, each half stands for itself.
    other.reset();
    // The other view took its undo stack with it, so this undo only puts A back here; the other
    // document keeps its A as well.
    view->undo().undo();
    EXPECT_EQ(tagsOf(doc), QStringList({"A", "B"}));

    // Undone in both, then a new change over there drops its half: the move
    // is not redone here alone.
    other = std::make_unique<CQuorView>(otherDoc, state, &host);
    other->resize(400, 300);
    other->move(view->geometry().right() + 40, view->geometry().top());
    other->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(other.get()));
    drag(0, overOther);
    ASSERT_EQ(tagsOf(doc), QStringList({"B"}));
    other->undo().undo();
    ASSERT_EQ(tagsOf(doc), QStringList({"A", "B"}));
    // A new step discards whatever could be redone there, including that half of the move. Redoing
    // the other half alone would take A out of this sequence without it arriving anywhere, so redo
    // is refused here.
    other->undo().invert();
    EXPECT_FALSE(view->canRedo());
    EXPECT_EQ(tagsOf(doc), QStringList({"A", "B"}));
}

TEST_F(ViewTest, AFastDragMovesTheChordUnderThePress) {
    load({"A", "B", "C", "D", "E"});
    // The first move event already lies over the next chord.
    press(centreOf(1));
    // The chord to lift is the one under the press, B, not C, over which the first move lies. A
    // view that looked at the move's position would take the wrong one.
    moveHeld(centreOf(2));
    EXPECT_EQ(tagsOf(doc), QStringList({"A", "C", "D", "E"}));
    // Among A C D E, position 3 is E, and its right half puts B at the end.
    moveHeld(rightHalfOf(3));
    release(rightHalfOf(3));
    EXPECT_EQ(tagsOf(doc), QStringList({"A", "C", "D", "E", "B"}));

    // A press beside the chords drags nothing, wherever the pointer goes.
    load({"A", "B", "C"});
    press(QPoint(10, 150));
    moveHeld(centreOf(1));
    EXPECT_FALSE(view->dragInProgress());
    release(centreOf(1));
    EXPECT_EQ(tagsOf(doc), QStringList({"A", "B", "C"}));
}

TEST_F(ViewTest, ShiftSelectsARangeThatTheEditsTakeAsOne) {
    // The fixture's mouse helper sends no modifiers, so this one builds its own press and release
    // with them.
    const auto click = [this](int index, Qt::KeyboardModifiers modifiers) {
        const QPoint p = centreOf(index);
        const QPoint global = view->viewport()->mapToGlobal(p);
        QMouseEvent down(QEvent::MouseButtonPress, p, global, Qt::LeftButton, Qt::LeftButton, modifiers);
        QApplication::sendEvent(view->viewport(), &down);
        QMouseEvent up(QEvent::MouseButtonRelease, p, global, Qt::LeftButton, Qt::NoButton, modifiers);
        QApplication::sendEvent(view->viewport(), &up);
    };
    CommandDispatcher &c = host.dispatcher;
    const QStringList start{"A", "B", "C", "D", "E"};

    // Shift+click and Shift+arrows select from the selected chord on.
    load(start);
    click(1, Qt::NoModifier);
    click(3, Qt::ShiftModifier);
    // A range is given as its first chord and its count, so {1, 3} is chords 1 to 3. The first
    // click fixes one end; Shift moves the other. Left gives chords 1 and 2, and Home then crosses
    // the fixed end to chords 0 and 1, written {0, 2}.
    EXPECT_EQ(selectedRange(doc), (ChordRange{1, 3}));
    QTest::keyClick(view.get(), Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(selectedRange(doc), (ChordRange{1, 2}));
    QTest::keyClick(view.get(), Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(selectedRange(doc), (ChordRange{0, 2}));
    QTest::keyClick(view.get(), Qt::Key_Right);
    EXPECT_EQ(selectedRange(doc), (ChordRange{1, 1})) << "a plain key ends the range";

    const struct {
        const char *name;
        std::function<void()> edit;
        QStringList after;
    } cases[] = {
        {"Delete chord", [&] { c.sendCommand(ID_EDIT_CUT); }, {"A", "E"}},
        {"Delete chord", [&] { QTest::keyClick(view.get(), Qt::Key_Delete); }, {"A", "E"}},
        {"Paste chord",
         [&] {
             c.sendCommand(ID_EDIT_COPY);
             c.sendCommand(ID_EDIT_PASTE); // after the selection
         },
         {"A", "B", "C", "D", "B", "C", "D", "E"}},
        {"Paste chord",
         [&] {
             c.sendCommand(ID_EDIT_COPY);
             c.sendCommand(ID_SEQ_PASTE_BEFORE);
         },
         {"A", "B", "C", "D", "B", "C", "D", "E"}},
        {"Move chord", [&] { drag(2, rightHalfOf(1)); }, {"A", "E", "B", "C", "D"}},
        {"Delete chord", [&] { drag(2, QPoint(700, 100)); }, {"A", "E"}},
    };
    // Each edit acts on B C D as one block. For the move, pressing C inside the range lifts all
    // three and leaves A E; the right half of position 1 is E's, so the block lands after E.
    // Pasting before or after the block gives the same tags.
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        load(start);
        click(1, Qt::NoModifier);
        click(3, Qt::ShiftModifier);
        k.edit();
        EXPECT_EQ(tagsOf(doc), k.after);
        EXPECT_EQ(view->undo().stack().count(), 1) << "one step";
        EXPECT_EQ(view->undo().stack().undoText(), QString::fromLatin1(k.name));
        c.sendCommand(ID_EDIT_UNDO);
        EXPECT_EQ(tagsOf(doc), start);
        EXPECT_EQ(selectedRange(doc), (ChordRange{1, 3})) << "undo selects the range again";
        EXPECT_FALSE(doc.isModified());
    }

    // A cut range pastes whole into another place, and the clipboard stays
    // when the cut is undone.
    load(start);
    click(3, Qt::NoModifier);
    click(4, Qt::ShiftModifier);
    c.sendCommand(ID_EDIT_CUT);
    c.sendCommand(ID_EDIT_UNDO);
    // Moves the selection to A alone, so the paste goes after A and not after the range the undo
    // had selected again.
    doc.selected = 0;
    c.sendCommand(ID_EDIT_PASTE);
    EXPECT_EQ(tagsOf(doc), QStringList({"A", "D", "E", "B", "C", "D", "E"}));
    EXPECT_EQ(selectedRange(doc), (ChordRange{1, 2})) << "the pasted chords are selected";
}

TEST_F(ViewTest, TransposeTakesTheSelectedRange) {
    load({"A", "B", "C", "D"});
    doc.selected = 1;
    // Extends the selection from chord 1 to chord 2, so that B and C are selected and A and D are
    // not.
    ASSERT_TRUE(extendSelection(doc, 2));
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<TransposeDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // True limits the shift to the selected chords, so the ones on either side must keep their
        // names.
        dialog->setRequest({2, true});
        dialog->accept();
    });
    host.dispatcher.sendCommand(ID_SEQ_TRANSPOSE);
    const QStringList after = tagsOf(doc);
    EXPECT_EQ(after[0], QStringLiteral("A"));
    EXPECT_NE(after[1], QStringLiteral("B"));
    EXPECT_NE(after[2], QStringLiteral("C"));
    EXPECT_EQ(after[3], QStringLiteral("D"));
    EXPECT_EQ(view->undo().stack().count(), 1);
    host.dispatcher.sendCommand(ID_EDIT_UNDO);
    EXPECT_EQ(tagsOf(doc), (QStringList{"A", "B", "C", "D"}));
}

TEST_F(ViewTest, ADropAfterTheLastChordAppends) {
    load({"A", "B", "C"});
    doc.selected = 0;
    const Bounds last = view->layout().chordRect(2, view->scrollPosition());
    // Two points that hit no chord but lie past the last one: to its right in the same row, and
    // below the row. Both mean the end of the sequence.
    for (const QPoint at : {QPoint(last.right + 20, last.top + 30), QPoint(60, last.bottom + 80)}) {
        view->dropChordAt(at, makeChord(QStringLiteral("P")));
        EXPECT_EQ(tagsOf(doc).last(), QStringLiteral("P"));
        EXPECT_EQ(doc.selected, chordCount(doc) - 1);
        // Back to the first chord, so that an insertion going by the selection instead of the
        // pointer would show.
        doc.selected = 0;
    }
    EXPECT_EQ(tagsOf(doc), QStringList({"A", "B", "C", "P", "P"}));
}

TEST_F(ViewTest, APrintThatCannotBeDoneSaysSo) {
    load({"A", "B"});
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    // Printing to a PDF file needs no printer device, so the result depends only on the file name
    // set in each case.
    printer.setOutputFormat(QPrinter::PdfFormat);
    host.sharedPrinter = &printer;
    const struct {
        QString file;
        bool prints;
        const char *says;
    } cases[] = {
        {dir.filePath("out.pdf"), true, ""},
        {dir.filePath("no/such/dir/out.pdf"), false, "Can not print to "},
        {QString(), false, "There is no printer to print on."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        printer.setOutputFileName(c.file);
        QString failure;
        // With a string to fill, the reason goes there and the caller decides how to show it.
        EXPECT_EQ(view->printDirect(&failure), c.prints);
        if (c.prints)
            EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
        else
            EXPECT_TRUE(failure.startsWith(QString::fromLatin1(c.says))) << failure.toStdString();
        // Without a place for the reason, a message box gives it.
        MessageRecorder boxes;
        // Called without the string, the same print reports a failure through exactly one message
        // box, and a success through none.
        EXPECT_EQ(view->printDirect(), c.prints);
        EXPECT_EQ(boxes.messages.size(), c.prints ? 0u : 1u);
    }
    EXPECT_GT(QFileInfo(dir.filePath("out.pdf")).size(), 0);
    // The printer is local to this test, while the view lives on until TearDown, so the host must
    // not keep pointing to it.
    host.sharedPrinter = nullptr;
}

} // namespace
