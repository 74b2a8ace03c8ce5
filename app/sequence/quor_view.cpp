/*
 * Shows one sequence as a scrolling grid of chord thumbnails and turns mouse, keyboard and menu
 * input into edits. Pointer positions are converted from viewport to layout pixels before they are
 * looked up, so the layout works without knowing the zoom. Edits for the history go through the
 * undo object, whose changed signal runs afterEdit() to refresh scroll bar, flags, picture and
 * host. Dragging the view's own chords takes them out of the document until the drop, which puts
 * them back and then records one step. The drag flag and a chord in transit live in the shared
 * application state, the rest of the drag in the view.
 */
#include "sequence/quor_view.h"
#include "sequence/sequence_export_dialog.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <cmath>

#include "chordpanel/pattern_dialog.h"
#include "core/command_table.h"
#include "core/messages.h"
#include "data/quor_doc.h"
#include "res/ids.h"
#include "res/pictures.h"
#include "sequence/sequence_editing.h"
#include "sequence/sequence_menu.h"
#include "sequence/sequence_painter.h"
#include "sequence/sequence_printing.h"
#include "sequence/sequence_view_accessible.h"
#include "sequence/transpose_dialog.h"
#include "settings/app_state.h"
#include "settings/tuning_store.h"
#include "settings/view_flags_store.h"
#include "widgets/file_dialog.h"
#include "widgets/image_export.h"
#include "widgets/palette.h"

namespace {

// One auto-scroll step per frame: a step per turn of the event loop would
// race through a long sequence in an instant.
constexpr int kAutoScrollIntervalMs = 16;
// In layout pixels, like the scroll bar's values: at 200 % zoom one step moves the picture by 40
// viewport pixels.
constexpr int kLineStep = 20;

} // namespace

void SequenceViewHost::editPattern(StrumPattern &pattern, QWidget *parent) {
    editStrumPattern(pattern, parent);
}

// The comma expression installs the accessibility support before the base class is built and then
// yields the parent. The host may be null, so each use of it is preceded by a test.
CQuorView::CQuorView(CQuorDoc &doc, AppState &state, SequenceViewHost *host, QWidget *parent)
    : QAbstractScrollArea((installSequenceViewAccessible(), parent)), m_doc(doc), m_state(state), m_host(host), m_undo(doc) {
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Qt no longer clears the viewport before a paint, so paintEvent() has to fill each exposed
    // rectangle itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    // Single shot: autoScrollStep() starts the timer again only while the pointer stays in a
    // scroll zone, so the scrolling ends by itself.
    m_autoScroll.setSingleShot(true);
    m_autoScroll.setInterval(kAutoScrollIntervalMs);
    connect(&m_autoScroll, &QTimer::timeout, this, &CQuorView::autoScrollStep);
    connect(&m_undo, &SequenceUndo::changed, this, &CQuorView::afterEdit);
    // The thumbnails are drawn mirrored in the left-handed view and sound
    // in the tuning in force.
    const auto repaint = [this] { viewport()->update(); };
    // update() only queues the paint, so this may be connected ahead of the zoom handler below:
    // when the view is drawn, m_zoomPercent already holds the new value.
    connect(&m_state.view(), &ViewFlagsStore::changed, this, repaint);
    // The thumbnails follow the zoom at once: another layout, the same
    // chords at the top.
    m_zoomPercent = m_state.view().zoomPercent();
    connect(&m_state.view(), &ViewFlagsStore::changed, this, [this] {
        // The signal also reports other view flags; only a new zoom needs new scroll sizes and a
        // new layout of the host.
        if (m_state.view().zoomPercent() == m_zoomPercent)
            return;
        m_zoomPercent = m_state.view().zoomPercent();
        updateScrollSizes();
        if (m_host != nullptr)
            m_host->RecalcLayout();
    });
    connect(&m_state.tuning(), &TuningStore::changed, this, repaint);
    updateScrollSizes();
    updateChordsFlag();
}

// A disabled view counts as one without chords, so the shared flag is worked out again when the
// enabled state changes.
void CQuorView::changeEvent(QEvent *event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        updateChordsFlag();
}

CQuorView::~CQuorView() {
    // The origin is set only while this view's own chords are dragged. A drag that began elsewhere
    // goes on when this window closes.
    if (dragInProgress() && !m_dragOrigin.isEmpty()) {
        // The window goes while its own chords are on the move: they go too.
        m_state.ui.chordDragInProgress = 0;
    }
}

void CQuorView::OnInitialUpdate() {
    QPalette palette = viewport()->palette();
    palette.setColor(QPalette::Window, paletteColour(m_doc.settings.backgroundColour));
    viewport()->setPalette(palette);
    updateScrollSizes();
    repaintAll();
}

qreal CQuorView::zoom() const {
    return m_zoomPercent / 100.0;
}

// Rounds down below zero too, so a point just outside the left or top edge does not land on layout
// pixel 0. At 200 %, 5 becomes 2 and -1 becomes -1, where a plain cast would give 0.
int CQuorView::toLayout(int pixels) const {
    return m_zoomPercent == 100 ? pixels : static_cast<int>(std::floor(pixels * 100.0 / m_zoomPercent));
}

QPoint CQuorView::toLayout(QPoint viewportPoint) const {
    return {toLayout(viewportPoint.x()), toLayout(viewportPoint.y())};
}

QRect CQuorView::toViewport(const QRect &layoutRect) const {
    if (m_zoomPercent == 100)
        return layoutRect;
    // Every pixel the rectangle touches.
    const qreal z = zoom();
    // At 150 % a rectangle that starts at 1 and is 3 wide runs from floor(1.5) = 1 to ceil(6.0) =
    // 6, so it becomes 5 wide. Left plus width is used because QRect::right() is one less than the
    // real edge.
    const int left = static_cast<int>(std::floor(layoutRect.left() * z));
    const int top = static_cast<int>(std::floor(layoutRect.top() * z));
    const int right = static_cast<int>(std::ceil((layoutRect.left() + layoutRect.width()) * z));
    const int bottom = static_cast<int>(std::ceil((layoutRect.top() + layoutRect.height()) * z));
    return QRect(left, top, right - left, bottom - top);
}

// Gives the first viewport pixel of the layout pixel: at 200 %, 2 becomes 4, which toLayout()
// turns back into 2.
QPoint CQuorView::toViewport(QPoint layoutPoint) const {
    return toViewport(QRect(layoutPoint, QSize(1, 1))).topLeft();
}

// The whole widget with its frame and scroll bar, measured from the viewport's corner: with a
// frame of one pixel, left is -1 at 100 %. A pointer over the scroll bar is therefore still inside
// the view during a drag.
Bounds CQuorView::outerRect() const {
    const QPoint origin = viewport()->geometry().topLeft();
    return Bounds{toLayout(-origin.x()), toLayout(-origin.y()), toLayout(width() - origin.x()),
                  toLayout(height() - origin.y())};
}

// The width is the widget's and not the viewport's, so the scroll bar can come and go without
// changing the columns, which would change the scroll height in turn.
SequenceLayout CQuorView::layout() const {
    return SequenceLayout::fromOuterWidth(toLayout(width()));
}

QPoint CQuorView::scrollPosition() const {
    return QPoint(0, verticalScrollBar()->value());
}

int CQuorView::scrollHeight() const {
    return layout().scrollHeight(chordCount(m_doc));
}

Bounds CQuorView::ThumbnailRect(int columnOffset, int rowOffset) const {
    return layout().thumbnailRect(columnOffset, rowOffset, scrollPosition());
}

int CQuorView::ThumbnailAt(QPoint point) const {
    return layout().thumbnailAt(point, scrollPosition(), chordCount(m_doc));
}

Bounds CQuorView::ScrollChordIntoView(int index) {
    const SequenceLayout l = layout();
    // The bar clamps the value to its range, so the position is read again for the rectangle
    // returned: that is where the chord stands after the scroll.
    verticalScrollBar()->setValue(scrollYForChord(l, index, scrollPosition(), outerRect()));
    return l.chordRect(index, scrollPosition());
}

void CQuorView::scrollToStart() {
    verticalScrollBar()->setValue(0);
}

// Range and page are in layout pixels. With 1000 pixels of content and a viewport 600 high at 200
// %, the page is 300 and the bar runs from 0 to 700. Content that fits gives an empty range, and
// the page step stays at 1 or more.
void CQuorView::updateScrollSizes() {
    const int page = toLayout(viewport()->height());
    QScrollBar *bar = verticalScrollBar();
    bar->setRange(0, std::max(0, scrollHeight() - page));
    bar->setPageStep(std::max(1, page));
    bar->setSingleStep(kLineStep);
}

bool CQuorView::isActive() const {
    return m_active || hasFocus();
}

// Going inactive leaves the shared flag alone; the view that becomes active next writes its own.
void CQuorView::setActive(bool active) {
    m_active = active;
    if (active) {
        updateChordsFlag();
        if (m_host != nullptr)
            m_host->RecalcLayout();
    }
}

void CQuorView::updateChordsFlag() {
    // An empty selection shows (and becomes) the first chord.
    if (m_doc.selected < 0 && !m_doc.chords.empty())
        m_doc.selected = 0;
    // A view in the background must not write the flag, or an edit there would replace what the
    // active sequence reported.
    if (isActive())
        m_state.ui.activeSequenceHasChords = !m_doc.chords.empty() && isEnabled() ? 1 : 0;
}

void CQuorView::focusInEvent(QFocusEvent *event) {
    QAbstractScrollArea::focusInEvent(event);
    setActive(true);
}

// Paints at once rather than at the next turn of the event loop.
void CQuorView::repaintAll() {
    viewport()->repaint();
}

// The order matters: a shorter sequence can move the scroll bar, and the flag update can select
// the first chord, so both come before the paint that shows them. The listeners and the host are
// told last, when the view is up to date.
void CQuorView::afterEdit() {
    updateScrollSizes();
    updateChordsFlag();
    repaintAll();
    emit documentChanged();
    if (m_host != nullptr)
        m_host->RecalcLayout();
}

QRect CQuorView::thumbnailExtent(int index) const {
    // The box, the chord number above it and the separator line one pixel
    // right of and below it.
    const Bounds box = layout().chordRect(index, scrollPosition());
    return QRect(box.left, box.top - kThumbnailReachAbove, box.width() + 1,
                 box.height() + kThumbnailReachAbove + 1);
}

void CQuorView::DrawThumbnail(int index) {
    if (index >= 0 && index < chordCount(m_doc))
        viewport()->repaint(toViewport(thumbnailExtent(index)));
}

// Both thumbnails go into one region, so a single paint covers them. An index outside the
// sequence, such as -1, is skipped.
void CQuorView::repaintSelection(int unselected, int selected) {
    QRegion region;
    for (int index : {unselected, selected}) {
        if (index >= 0 && index < chordCount(m_doc))
            region += toViewport(thumbnailExtent(index));
    }
    if (!region.isEmpty())
        viewport()->repaint(region);
}

void CQuorView::paintEvent(QPaintEvent *event) {
    QPainter painter(viewport());
    SequenceViewInput input;
    input.scheme = colourScheme(m_state.view().desktopColours(), palette());
    const QColor background = input.scheme.background(m_doc.settings.backgroundColour);
    const QPoint scroll = scrollPosition();
    input.doc = &m_doc;
    input.outer = outerRect();
    input.mirrored = m_state.view().leftHanded();
    input.functions = chordFunctionOptions(m_state);
    if (input.functions.style)
        input.functions.key = sequenceKey(m_doc);
    // The rectangles are painted one by one, so two thumbnails far apart do not cause the chords
    // between them to be drawn as well.
    for (const QRect &rect : event->region()) {
        painter.setClipRect(rect);
        painter.fillRect(rect, background);
        // The clip and the background above are in viewport pixels and come before the transform;
        // restore() takes the transform off again for the next rectangle.
        painter.save();
        // The zoom in force through the painter's transform: the layout
        // and the thumbnails stay in their own pixels.
        if (m_zoomPercent != 100)
            painter.scale(zoom(), zoom());
        painter.translate(-scroll);
        // The exposed span is widened to whole layout pixels. At 150 %, a rectangle from 10 to 20
        // gives 6 (6.67 rounded down) and 14 (13.33 rounded up), so a thumbnail cut by the edge is
        // still drawn.
        const int top = toLayout(rect.top());
        const int bottom = -toLayout(-(rect.top() + rect.height())); // rounded up
        input.exposedTop = top + scroll.y();
        input.exposedBottom = bottom + scroll.y();
        paintSequenceView(painter, input);
        painter.restore();
    }
}

void CQuorView::resizeEvent(QResizeEvent *event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollSizes();
}

// A point beside the chords leaves the selection as it is.
void CQuorView::SelectAt(QPoint point, bool extend) {
    const int index = ThumbnailAt(point);
    if (index < 0)
        return;
    // Read before the change: when a range was shown, its other chords lose their marks too, and
    // repainting the two chords in the change would not be enough.
    const ChordRange before = selectedRange(m_doc);
    if (extend) {
        extendSelection(m_doc, index);
        repaintAll();
        return;
    }
    SelectionChange change;
    if (selectChord(m_doc, index, change)) {
        if (before.count > 1)
            repaintAll(); // the range goes
        else
            repaintSelection(change.unselected, change.selected);
    } else if (before.count > 1) {
        // A click on the selected end of a range keeps the one chord.
        selectRange(m_doc, {index, 1});
        repaintAll();
    }
}

// The flag is shared, so it is also set while a chord from the chord panel or from another view is
// on its way. A non-empty m_dragOrigin tells that the chords are this view's own.
bool CQuorView::dragInProgress() const {
    return m_state.ui.chordDragInProgress != 0;
}

bool CQuorView::event(QEvent *event) {
    // A drag from the chord panel may have handed the mouse to the view
    // itself rather than to its viewport.
    const QEvent::Type type = event->type();
    if ((type == QEvent::MouseMove || type == QEvent::MouseButtonRelease) &&
        QWidget::mouseGrabber() == this) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // The position is relative to the view here, not to the viewport, so it is mapped before
        // the zoom is taken out.
        const QPoint point = toLayout(viewport()->mapFrom(this, mouse->position().toPoint()));
        if (type == QEvent::MouseMove)
            dragMove(point, mouse->buttons());
        else if (mouse->button() == Qt::LeftButton)
            leftButtonUp(point);
        return true;
    }
    return QAbstractScrollArea::event(event);
}

void CQuorView::mousePressEvent(QMouseEvent *event) {
    const QPoint point = toLayout(event->position().toPoint());
    // This is -1 for a press beside the chords: dragMove() then starts no drag and the release
    // selects nothing.
    if (event->button() == Qt::LeftButton)
        m_pressed = ThumbnailAt(point);
    const bool extend = (event->modifiers() & Qt::ShiftModifier) && event->button() == Qt::LeftButton;
    // A press inside a range keeps it: a drag takes the whole range, the
    // context menu's commands act on it, a click without a drag ends it.
    const ChordRange range = selectedRange(m_doc);
    const bool inRange = !extend && range.count > 1 && range.contains(ThumbnailAt(point));
    if ((event->button() == Qt::LeftButton || event->button() == Qt::RightButton) && !inRange)
        SelectAt(point, extend);
    QAbstractScrollArea::mousePressEvent(event);
}

void CQuorView::mouseMoveEvent(QMouseEvent *event) {
    dragMove(toLayout(event->position().toPoint()), event->buttons());
    QAbstractScrollArea::mouseMoveEvent(event);
}

void CQuorView::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton) {
        // At the press, a click in a range could still have become a drag of that range, so the
        // range is given up only here. With Shift held nothing is selected, or the range just
        // extended would shrink to one chord.
        if (!dragInProgress() && m_pressed >= 0 && !(event->modifiers() & Qt::ShiftModifier))
            SelectAt(toLayout(event->position().toPoint())); // a click inside a range
        m_pressed = -1;
        // Called for each left release; without a drag it returns at once.
        leftButtonUp(toLayout(event->position().toPoint()));
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void CQuorView::dragMove(QPoint point, Qt::MouseButtons buttons) {
    if (!(buttons & Qt::LeftButton))
        return;
    // The chord under the press moves, however far the pointer went before
    // the first move arrived; a press beside the chords drags nothing.
    if (!dragInProgress()) {
        if (m_pressed < 0 || m_pressed >= chordCount(m_doc))
            return;
        startDrag(m_pressed);
    }
    // Once startDrag() has run, the dragged chords are out of the document, so this index counts
    // the remaining ones. dropOwnChords() relies on that when it reads the selection.
    const int index = ThumbnailAt(point);
    if (index >= 0) {
        // During a drag the selection follows the pointer: it marks where
        // the chord lands.
        SelectionChange change;
        if (selectChord(m_doc, index, change))
            repaintSelection(change.unselected, change.selected);
    }
    // The timer is started only when idle: a restart at each move would keep putting off the
    // scroll step while the pointer moves.
    if (dragInProgress() &&
        autoScrollZone(outerRect(), point, toLayout(style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this))) !=
            AutoScrollZone::None &&
        !m_autoScroll.isActive())
        m_autoScroll.start();
}

// Takes the chords out of the document and keeps them in m_dragged until the button is released.
// No history step is made here; the drop records the result.
void CQuorView::startDrag(int index) {
    // A chord of the selected range takes the whole range along.
    const ChordRange range = selectedRange(m_doc);
    m_dragOrigin = range.count > 1 && range.contains(index) ? range : ChordRange{index, 1};
    if (m_dragOrigin.count == 1) {
        SelectionChange change;
        selectChord(m_doc, index, change);
    }
    // Saved after the pressed chord is selected and before the chords leave, so its indexes fit
    // the full sequence, to which dropOwnChords() applies them again.
    m_selectionBeforeDrag = selectionOf(m_doc);
    m_dragged = takeChordsForDrag(m_doc, m_dragOrigin);
    m_state.ui.chordDragInProgress = 1;
    // The grab keeps the moves and the release coming here while the pointer is over other
    // windows; endDrag() gives it up.
    viewport()->grabMouse(chordDragCursor());
    afterEdit();
}

void CQuorView::leftButtonUp(QPoint point) {
    if (!dragInProgress())
        return;
    // An empty origin means that the chord waits in the shared state. dropChordAt() takes it by
    // value, so it has left that state before endDrag() resets it.
    if (m_dragOrigin.isEmpty())
        dropChordAt(point, std::move(m_state.ui.chordInTransit));
    else
        dropOwnChords(point);
}

// The widget under the pointer is often the viewport or another child, so the search climbs the
// parents until it meets a sequence view. Null means that there is none.
CQuorView *CQuorView::viewAt(QPoint globalPoint) {
    for (QWidget *w = QApplication::widgetAt(globalPoint); w != nullptr; w = w->parentWidget()) {
        if (auto *view = qobject_cast<CQuorView *>(w))
            return view;
    }
    return nullptr;
}

void CQuorView::makeActiveWindow() {
    // Looks for the nearest MDI window around the view; without one, only the focus and the active
    // state are set.
    for (QWidget *w = parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (auto *window = qobject_cast<QMdiSubWindow *>(w)) {
            if (QMdiArea *area = window->mdiArea())
                area->setActiveSubWindow(window);
            break;
        }
    }
    setFocus(Qt::MouseFocusReason);
    // Set directly as well, because setFocus() sends no focus event when the view already has the
    // focus.
    setActive(true);
}

void CQuorView::dropChordAt(QPoint point, std::unique_ptr<CChord> chord) {
    // The drag ends first, whatever becomes of the chord: canUndo() and canRedo() stay false while
    // the flag is set, and the edit below makes the host look at its commands again.
    endDrag();
    if (chord == nullptr)
        return;
    if (!outerRect().contains(point)) {
        // The chord goes to whichever sequence window the pointer is over.
        const QPoint global = viewport()->mapToGlobal(toViewport(point));
        // Over no other sequence view the chord is not passed on and is destroyed when this
        // function returns.
        CQuorView *other = viewAt(global);
        if (other != nullptr && other != this)
            other->acceptDroppedChord(other->toLayout(other->viewport()->mapFromGlobal(global)), std::move(chord));
        afterEdit();
        return;
    }
    insertDroppedChord(point, std::move(chord));
}

void CQuorView::insertDroppedChord(QPoint point, std::unique_ptr<CChord> chord) {
    // The point is relative to the visible part; the scroll position makes it a point of the whole
    // layout.
    const int at = dropIndexAtPoint(m_doc, point + scrollPosition(), layout());
    ChordRecords chords;
    chords.push_back(std::move(chord));
    m_undo.insertChords(undo_names::kDrop, at, std::move(chords));
}

// Turns a finished drag into one history step. The chords first go back unrecorded to where they
// were, then the undo object makes the move or the removal itself, so that undo starts and ends
// with a complete sequence.
void CQuorView::dropOwnChords(QPoint point) {
    const ChordRange origin = m_dragOrigin;
    // Origin and chords are taken over into locals because endDrag() clears both members.
    ChordRecords chords = std::move(m_dragged);
    // Where the pointer left the selection, in the sequence without them.
    const int selectedAtDrop = m_doc.selected;
    // Worked out while the chords are still out, so it counts without them. With A B C D and B
    // dragged, A C D remains: a drop before D gives 2, and a drop between A and C gives 1, which
    // is where B came from and so no move.
    const int at = dropIndexAtPoint(m_doc, point + scrollPosition(), layout());
    endDrag();
    // Back where they came from: the history's step then makes the change.
    insertChords(m_doc, origin.first, std::move(chords));
    restoreSelection(m_doc, m_selectionBeforeDrag);
    if (outerRect().contains(point)) {
        if (at != origin.first) {
            m_undo.moveChords(origin, at);
        } else {
            m_undo.refreshModified(); // put back where they came from: nothing changed
            afterEdit();
        }
        return;
    }
    const QPoint global = viewport()->mapToGlobal(toViewport(point));
    CQuorView *other = viewAt(global);
    if (other != nullptr && other != this) {
        other->makeActiveWindow();
        // Mapped after the other window became active, since that asks the host for a new layout.
        // The other view's own zoom and scroll position apply.
        const QPoint there = other->toLayout(other->viewport()->mapFromGlobal(global));
        m_undo.moveChordsTo(other->m_undo, origin,
                            dropIndexAtPoint(other->m_doc, there + other->scrollPosition(), other->layout()));
        return;
    }
    // Dragged out of every sequence: this one has lost them.
    m_undo.removeChords(undo_names::kDelete, origin, selectedAtDrop);
}

// The chord came in transit and not out of the calling view's sequence, so only this view's
// history gets a step.
void CQuorView::acceptDroppedChord(QPoint point, std::unique_ptr<CChord> chord) {
    if (chord == nullptr)
        return;
    makeActiveWindow();
    insertDroppedChord(point, std::move(chord));
}

void CQuorView::endDrag() {
    m_autoScroll.stop();
    m_state.ui.chordDragInProgress = 0;
    m_state.ui.chordInTransit.reset();
    m_dragged.clear();
    m_dragOrigin = {};
    // The grab can be the viewport's, as startDrag() takes it, or the view's own, as event()
    // expects. One held by another widget is left alone.
    QWidget *grabber = QWidget::mouseGrabber();
    if (grabber == viewport() || grabber == this)
        grabber->releaseMouse();
}

void CQuorView::autoScrollStep() {
    if (!dragInProgress())
        return;
    const Bounds outer = outerRect();
    // The cursor is asked directly: a pointer held still at the edge sends no moves, yet the
    // scrolling has to go on.
    const QPoint pointer = toLayout(viewport()->mapFromGlobal(QCursor::pos()));
    const AutoScrollZone zone =
        autoScrollZone(outer, pointer, toLayout(style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this)));
    QScrollBar *bar = verticalScrollBar();
    if (zone == AutoScrollZone::Top) {
        // The bar stops at the end of its range; the timer goes on until the pointer leaves the
        // zone or the drag ends.
        bar->setValue(bar->value() - kAutoScrollStep);
        viewport()->repaint(toViewport(Bounds{outer.left, outer.top, outer.right, outer.top + 7}.toRect()));
    } else if (zone == AutoScrollZone::Bottom) {
        bar->setValue(bar->value() + kAutoScrollStep);
        viewport()->repaint(toViewport(Bounds{outer.left, outer.bottom - 7, outer.right, outer.bottom}.toRect()));
    } else {
        return;
    }
    m_autoScroll.start();
}

void CQuorView::showStatus(const QString &text) {
    if (m_host != nullptr)
        m_host->showStatus(text);
}

void CQuorView::SendChordToPanel(int index) {
    // When nothing was sent, the panel is not asked to refresh.
    if (!sendChordToPanel(m_doc, index, m_state))
        return;
    if (CommandDispatcher *commands = m_host != nullptr ? m_host->commands() : nullptr)
        commands->postCommand(ID_REFRESH_CHORD_PANEL);
}

bool CQuorView::chordPanelVisible() const {
    if (m_host != nullptr) {
        // A host without an answer leaves the last known value in force. An answer is also stored
        // in the shared state, although this method is const.
        if (const std::optional<bool> visible = m_host->chordPanelVisible())
            m_state.ui.chordPanelVisible = *visible ? 1 : 0;
    }
    return m_state.ui.chordPanelVisible != 0;
}

std::unique_ptr<CChord> CQuorView::takeCurrentChord() {
    return m_host != nullptr ? m_host->takeCurrentChord() : nullptr;
}

// Answers for the active sequence, which need not be the one in this view.
bool CQuorView::hasChords() const {
    return m_state.ui.activeSequenceHasChords != 0;
}

bool CQuorView::clipboardHoldsChords() const {
    return m_state.ui.clipboardHoldsChord != 0;
}

bool CQuorView::isPlaying() const {
    return m_doc.playing != 0;
}

// While the view's own chords are dragged they are missing from the document, so the indexes in a
// recorded step would not fit it.
bool CQuorView::canUndo() const {
    return m_undo.canUndo() && !dragInProgress();
}

bool CQuorView::canRedo() const {
    return m_undo.canRedo() && !dragInProgress();
}

void CQuorView::insertCurrentChord(InsertPlace place) {
    auto chord = takeCurrentChord();
    if (chord == nullptr)
        return;
    const int at = place == InsertPlace::AtBeginning       ? 0
                   : place == InsertPlace::BeforeSelection ? indexBeforeSelection(m_doc)
                                                           : indexAfterSelection(m_doc);
    ChordRecords chords;
    chords.push_back(std::move(chord));
    m_undo.insertChords(undo_names::kInsert, at, std::move(chords));
}

void CQuorView::replaceWithCurrentChord() {
    // Tested before the chord is taken: a chord taken with nowhere to put it would be destroyed
    // here.
    if (!hasSelectedChord(m_doc))
        return;
    auto chord = takeCurrentChord();
    if (chord != nullptr)
        m_undo.replaceChord(m_doc.selected, std::move(chord));
    else
        afterEdit();
}

void CQuorView::removeAllChords() {
    if (confirmRemoveAll(m_doc))
        m_undo.removeAll(m_state.ui);
}

void CQuorView::cut() {
    // A step that was made refreshes the view through the changed signal; when there was none, the
    // refresh is done here. paste() works the same way.
    if (!m_undo.cut(m_state.ui))
        afterEdit();
}

void CQuorView::copy() {
    copySelection(m_doc, m_state.ui);
    // Copying makes no history step, so the refresh has to be called directly.
    afterEdit();
}

void CQuorView::paste(InsertPlace place) {
    if (!m_undo.paste(m_state.ui, place == InsertPlace::BeforeSelection))
        afterEdit();
}

void CQuorView::invert() {
    if (m_doc.chords.size() > 1)
        m_undo.invert();
    else if (invertSequence(m_doc)) // one chord: nothing to record; none: the message
        afterEdit();
}

void CQuorView::transpose() {
    const std::optional<TransposeRequest> request = askTranspose(hasSelectedChord(m_doc), window());
    if (!request)
        return;
    const TransposeResult result =
        m_undo.transpose(request->semitones, request->selectedOnly, m_state.tuning().tuning(), m_state.tuning().capo());
    reportTransposeSkips(result.skipped);
}

void CQuorView::modifyPattern() {
    if (!hasSelectedChord(m_doc))
        return;
    // The index is fixed before the editor opens, so the pattern goes back to the same chord. The
    // editor works on a copy, and the document changes only through setPattern().
    const int at = m_doc.selected;
    StrumPattern pattern = patternOf(*m_doc.chords[static_cast<std::size_t>(at)]);
    if (m_host != nullptr)
        m_host->editPattern(pattern, window());
    else
        editStrumPattern(pattern, window());
    // The editor reports no result, so the pattern is handed over whether or not it was changed.
    m_undo.setPattern(at, pattern);
}

void CQuorView::sendSelectedToPanel() {
    if (m_doc.selected != -1 && hasSelectedChord(m_doc))
        SendChordToPanel(m_doc.selected);
}

// Without a save function, or when saving fails, the answer is false and no change is announced.
bool CQuorView::save(bool askName) {
    // The window marks the history saved.
    if (!m_save || !m_save(askName))
        return false;
    emit documentChanged();
    return true;
}

QPrinter &CQuorView::printerToUse() {
    if (QPrinter *shared = m_host != nullptr ? m_host->printer() : nullptr)
        return *shared;
    // Made at first use and then kept, so what was chosen in a print dialog still holds for the
    // next print.
    if (!m_ownPrinter)
        m_ownPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_ownPrinter;
}

PrintOptions CQuorView::printOptions() const {
    return m_host != nullptr ? m_host->printOptions() : PrintOptions{};
}

static QString printFailureMessage(const QPrinter &printer) {
    // Qt falls back to PDF output when the system has no printer. PDF without a file name is
    // therefore taken as a missing printer, and PDF with a name as a file that could not be
    // written.
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        if (printer.outputFileName().isEmpty())
            return QStringLiteral("There is no printer to print on.");
        return QStringLiteral("Can not print to ") + printer.outputFileName();
    }
    return QStringLiteral("Can not print on ") + printer.printerName();
}

// Pages 0 and 0 stand for the whole sequence, which is also what QPrinter reports when no range
// was chosen. On failure the message goes to the caller's string if there is one, else to a
// message box, so a caller that passes a string has to show it.
bool CQuorView::printOn(QPrinter &printer, int fromPage, int toPage, QString *failure) {
    QString message;
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        // Printing to a file: written so that a failed write is noticed.
        const FileResult written = writeSequencePdf(m_doc, printer.outputFileName(), printer.pageLayout(),
                                                    printer.resolution(), fromPage, toPage, printOptions());
        if (written)
            return true;
        message = QStringLiteral("Can not print to ") + printer.outputFileName();
    } else {
        if (printSequence(printer, m_doc, fromPage, toPage, printOptions()) > 0)
            return true;
        message = printFailureMessage(printer);
    }
    if (failure != nullptr)
        *failure = message;
    else
        showMessage(message, QStringLiteral("Quor Error!"), MessageIcon::Error);
    return false;
}

bool CQuorView::print() {
    QPrinter &printer = printerToUse();
    // The page count is needed before the dialog opens, because it limits the range that can be
    // entered.
    const int pages = static_cast<int>(
        planPrintedPages(chordCount(m_doc), pageImageHeight(printer.width(), printer.height()),
                         printedReachBelow(printOptions()))
            .size());
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, pages);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return printOn(printer, printer.fromPage(), printer.toPage(), nullptr);
}

bool CQuorView::printDirect(QString *failure) {
    return printOn(printerToUse(), 0, 0, failure);
}

void CQuorView::printPreview() {
    QPrintPreviewDialog dialog(&printerToUse(), this);
    // The preview can ask for its pages more than once, as after a change of the page setup, so
    // each request prints the whole sequence anew on the printer it passes.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *printer) {
        if (printSequence(*printer, m_doc, 0, 0, printOptions()) <= 0)
            showMessage(printFailureMessage(*printer), QStringLiteral("Quor Error!"), MessageIcon::Error);
    });
    dialog.exec();
}

void CQuorView::exportPdf() {
    const QString suggested = exportSuggestion(m_doc, QStringLiteral("pdf"));
    const QString path = askSaveFileName(this, QStringLiteral("Export as PDF"), suggested,
                                         QStringLiteral("PDF Files (*.pdf)"), QStringLiteral("pdf"));
    // An empty path means that the dialog was cancelled.
    if (path.isEmpty())
        return;
    if (const FileResult result = exportSequencePdf(m_doc, path, printOptions()); !result)
        showMessage(result.message, QStringLiteral("Quor Error!"));
}

CommandState CQuorView::stateForMenu(int id) const {
    if (m_host != nullptr) {
        if (CommandDispatcher *commands = m_host->commands())
            return commands->stateOf(id);
    }
    return CommandState{false, std::nullopt}; // no one to carry it out
}

void CQuorView::sendFromMenu(int id) {
    if (m_host != nullptr) {
        if (CommandDispatcher *commands = m_host->commands()) {
            commands->sendCommand(id);
            // The command may have changed what the others can do, so their states are brought up
            // to date at once.
            commands->updateCommands();
        }
    }
}

QMenu *CQuorView::buildContextMenu() {
    // The context menu's own texts on actions that follow the commands'
    // rules and carry them out the normal way.
    auto *menu = new QMenu(this);
    // A std::function, because the lambda calls itself for submenus. Capturing by reference holds
    // as it runs only within this function.
    const std::function<void(QMenu *, const std::vector<MenuItem> &)> fill =
        [&](QMenu *into, const std::vector<MenuItem> &items) {
            for (const MenuItem &item : items) {
                switch (item.kind) {
                case MenuItemKind::Separator:
                    into->addSeparator();
                    break;
                case MenuItemKind::Submenu:
                    fill(into->addMenu(item.text), item.children);
                    break;
                case MenuItemKind::WindowList:
                    break;
                case MenuItemKind::Command:
                case MenuItemKind::RecentFiles: {
                    QAction *action = into->addAction(item.text);
                    action->setData(item.id);
                    // Set once while building, which is enough since showContextMenu() builds a
                    // new menu each time.
                    action->setEnabled(stateForMenu(item.id).enabled);
                    // A copy for the connection: the action is triggered after the loop and its
                    // item are gone.
                    const int id = item.id;
                    connect(action, &QAction::triggered, this, [this, id] { sendFromMenu(id); });
                    break;
                }
                }
            }
        };
    fill(menu, sequenceContextMenu());
    // Pictures of the whole sequence for documents, drawn as it prints.
    menu->addSeparator();
    connect(menu->addAction(kCopyAsImageText), &QAction::triggered, this, [this] { copyPicture(sequencePicture(m_doc, false)); });
    connect(menu->addAction(kCopyAsImageScreenText), &QAction::triggered, this,
            [this] { copyPicture(sequencePicture(m_doc, true)); });
    return menu;
}

void CQuorView::showContextMenu(QPoint globalPos) {
    // exec() returns when the menu has closed, and the menu is deleted then. Left to its parent,
    // each menu shown would stay until the view goes.
    std::unique_ptr<QMenu> menu(buildContextMenu());
    menu->exec(globalPos);
}

QPoint CQuorView::keyboardMenuPosition() const {
    return viewport()->mapToGlobal(QPoint(5, 5));
}

void CQuorView::moveSelection(int index, bool extend) {
    const int count = chordCount(m_doc);
    if (count == 0)
        return;
    // Callers may step past either end: -1 from the first chord becomes 0, and one past the last
    // becomes the last.
    index = std::clamp(index, 0, count - 1);
    if (extend) {
        extendSelection(m_doc, index);
        ScrollChordIntoView(index);
        repaintAll();
        return;
    }
    const bool hadRange = selectedRange(m_doc).count > 1;
    SelectionChange change;
    const bool moved = selectChord(m_doc, index, change);
    // Landing on the chord already selected is no change to selectChord(), so the range is dropped
    // separately, as when Home is pressed with chord 0 as the selected end.
    if (!moved && hadRange)
        selectRange(m_doc, {index, 1});
    // Scrolled before the repaint, since the thumbnails' rectangles depend on the scroll position.
    ScrollChordIntoView(index);
    if (hadRange)
        repaintAll();
    else if (moved)
        repaintSelection(change.unselected, change.selected);
    notifySequenceSelectionMoved(this);
}

void CQuorView::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_F10 && (event->modifiers() & Qt::ShiftModifier)) {
        showContextMenu(keyboardMenuPosition());
        event->accept();
        return;
    }
    // The keypad flag is left out of the mask, so arrow keys that carry it still count as pressed
    // without modifiers.
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Shift with a key that moves the selection selects the range to there.
    const bool extend = modifiers == Qt::ShiftModifier;
    if ((modifiers == Qt::NoModifier || extend) && !dragInProgress()) {
        const int selected = hasSelectedChord(m_doc) ? int(m_doc.selected) : 0;
        const int columns = layout().columns();
        const int last = chordCount(m_doc) - 1;
        std::optional<int> target;
        switch (event->key()) {
        case Qt::Key_Left:
            target = selected - 1;
            break;
        case Qt::Key_Right:
            target = selected + 1;
            break;
        case Qt::Key_Up:
            // The first row keeps its selection rather than jumping to chord 0.
            target = selected >= columns ? selected - columns : selected;
            break;
        case Qt::Key_Down:
            // With 4 columns and chords 0 to 9, Down from 5 goes to 9. From 6 it would be 10, but
            // a row follows, so it goes to 9 as well; from 8, in the last row, it stays.
            if (selected + columns <= last)
                target = selected + columns;
            else if (layout().rowOf(selected) < layout().rowOf(last))
                target = last; // into the shorter last row
            else
                target = selected;
            break;
        case Qt::Key_Home:
            target = 0;
            break;
        case Qt::Key_End:
            target = last;
            break;
        default:
            break;
        }
        if (target) {
            // Up in the first row and Down in the last row stay where they are.
            if (*target != selected || event->key() == Qt::Key_Left || event->key() == Qt::Key_Right ||
                event->key() == Qt::Key_Home || event->key() == Qt::Key_End)
                moveSelection(*target, extend);
            // Accepted even when the selection stays, or the base class would scroll the view with
            // the same key.
            event->accept();
            return;
        }
    }
    // Delete and Space go through the host's commands like the menu entries, so without a host
    // they do nothing. They are ignored during a drag and with a modifier held.
    if (modifiers == Qt::NoModifier && !dragInProgress()) {
        switch (event->key()) {
        case Qt::Key_Delete:
            sendFromMenu(ID_EDIT_CUT);
            event->accept();
            return;
        case Qt::Key_Space:
            sendFromMenu(m_doc.playing != 0 ? ID_SEQ_STOP : ID_SEQ_PLAY);
            event->accept();
            return;
        default:
            break;
        }
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void CQuorView::contextMenuEvent(QContextMenuEvent *event) {
    // The menu key has no pointer position to go by, so that menu opens near the viewport's
    // corner.
    showContextMenu(event->reason() == QContextMenuEvent::Keyboard ? keyboardMenuPosition()
                                                                   : event->globalPos());
    event->accept();
}
