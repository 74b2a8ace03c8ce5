#include "sequence/quor_view.h"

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
constexpr int kLineStep = 20;

CommandState enabledIf(bool enabled) {
    return CommandState{enabled, std::nullopt};
}

} // namespace

void SequenceViewHost::editPattern(StrumPattern &pattern, QWidget *parent) {
    editStrumPattern(pattern, parent);
}

CQuorView::CQuorView(CQuorDoc &doc, AppState &state, SequenceViewHost *host, QWidget *parent)
    : QAbstractScrollArea(parent), m_doc(doc), m_state(state), m_host(host), m_undo(doc) {
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    m_autoScroll.setSingleShot(true);
    m_autoScroll.setInterval(kAutoScrollIntervalMs);
    connect(&m_autoScroll, &QTimer::timeout, this, &CQuorView::autoScrollStep);
    connect(&m_undo, &SequenceUndo::changed, this, &CQuorView::afterEdit);
    // The thumbnails are drawn mirrored in the left-handed view and sound
    // in the tuning in force.
    const auto repaint = [this] { viewport()->update(); };
    connect(&m_state.view(), &ViewFlagsStore::changed, this, repaint);
    connect(&m_state.tuning(), &TuningStore::changed, this, repaint);
    updateScrollSizes();
    updateChordsFlag();
}

void CQuorView::changeEvent(QEvent *event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        updateChordsFlag();
}

CQuorView::~CQuorView() {
    if (dragInProgress() && m_dragOrigin >= 0) {
        // The window goes while its own chord is on the move: the chord goes too.
        m_state.ui.chordInTransit.reset();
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

Bounds CQuorView::outerRect() const {
    const QPoint origin = viewport()->geometry().topLeft();
    return Bounds{-origin.x(), -origin.y(), width() - origin.x(), height() - origin.y()};
}

SequenceLayout CQuorView::layout() const {
    return SequenceLayout::fromOuterWidth(width());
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
    verticalScrollBar()->setValue(scrollYForChord(l, index, scrollPosition(), outerRect()));
    return l.chordRect(index, scrollPosition());
}

void CQuorView::scrollToStart() {
    verticalScrollBar()->setValue(0);
}

void CQuorView::updateScrollSizes() {
    const int page = viewport()->height();
    QScrollBar *bar = verticalScrollBar();
    bar->setRange(0, std::max(0, scrollHeight() - page));
    bar->setPageStep(std::max(1, page));
    bar->setSingleStep(kLineStep);
}

bool CQuorView::isActive() const {
    return m_active || hasFocus();
}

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
    if (isActive())
        m_state.ui.activeSequenceHasChords = !m_doc.chords.empty() && isEnabled() ? 1 : 0;
}

void CQuorView::focusInEvent(QFocusEvent *event) {
    QAbstractScrollArea::focusInEvent(event);
    setActive(true);
}

void CQuorView::repaintAll() {
    viewport()->repaint();
}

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
        viewport()->repaint(thumbnailExtent(index));
}

void CQuorView::repaintSelection(int unselected, int selected) {
    QRegion region;
    for (int index : {unselected, selected}) {
        if (index >= 0 && index < chordCount(m_doc))
            region += thumbnailExtent(index);
    }
    if (!region.isEmpty())
        viewport()->repaint(region);
}

void CQuorView::paintEvent(QPaintEvent *event) {
    QPainter painter(viewport());
    const QColor background = paletteColour(m_doc.settings.backgroundColour);
    const QPoint scroll = scrollPosition();
    SequenceViewInput input;
    input.doc = &m_doc;
    input.outer = outerRect();
    input.mirrored = m_state.view().leftHanded();
    for (const QRect &rect : event->region()) {
        painter.setClipRect(rect);
        painter.fillRect(rect, background);
        painter.save();
        painter.translate(-scroll);
        input.exposedTop = rect.top() + scroll.y();
        input.exposedBottom = rect.top() + rect.height() + scroll.y();
        paintSequenceView(painter, input);
        painter.restore();
    }
}

void CQuorView::resizeEvent(QResizeEvent *event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollSizes();
}

void CQuorView::SelectAt(QPoint point) {
    const int index = ThumbnailAt(point);
    if (index < 0)
        return;
    SelectionChange change;
    if (selectChord(m_doc, index, change))
        repaintSelection(change.unselected, change.selected);
}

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
        const QPoint point = viewport()->mapFrom(this, mouse->position().toPoint());
        if (type == QEvent::MouseMove)
            dragMove(point, mouse->buttons());
        else if (mouse->button() == Qt::LeftButton)
            leftButtonUp(point);
        return true;
    }
    return QAbstractScrollArea::event(event);
}

void CQuorView::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        SelectAt(event->position().toPoint());
    QAbstractScrollArea::mousePressEvent(event);
}

void CQuorView::mouseMoveEvent(QMouseEvent *event) {
    dragMove(event->position().toPoint(), event->buttons());
    QAbstractScrollArea::mouseMoveEvent(event);
}

void CQuorView::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton)
        leftButtonUp(event->position().toPoint());
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void CQuorView::dragMove(QPoint point, Qt::MouseButtons buttons) {
    if (!(buttons & Qt::LeftButton))
        return;
    const int index = ThumbnailAt(point);
    if (index >= 0) {
        // During a drag the selection follows the pointer: it marks where
        // the chord lands.
        SelectionChange change;
        if (selectChord(m_doc, index, change))
            repaintSelection(change.unselected, change.selected);
        if (!dragInProgress())
            startDrag(index);
    }
    if (dragInProgress() &&
        autoScrollZone(outerRect(), point, style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this)) !=
            AutoScrollZone::None &&
        !m_autoScroll.isActive())
        m_autoScroll.start();
}

void CQuorView::startDrag(int index) {
    m_selectedBeforeDrag = index;
    m_dragOrigin = index;
    m_state.ui.chordInTransit = takeChordForDrag(m_doc, index);
    m_state.ui.chordDragInProgress = 1;
    viewport()->grabMouse(chordDragCursor());
    afterEdit();
}

void CQuorView::leftButtonUp(QPoint point) {
    if (!dragInProgress())
        return;
    dropChordAt(point, std::move(m_state.ui.chordInTransit));
}

CQuorView *CQuorView::viewAt(QPoint globalPoint) {
    for (QWidget *w = QApplication::widgetAt(globalPoint); w != nullptr; w = w->parentWidget()) {
        if (auto *view = qobject_cast<CQuorView *>(w))
            return view;
    }
    return nullptr;
}

void CQuorView::makeActiveWindow() {
    for (QWidget *w = parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (auto *window = qobject_cast<QMdiSubWindow *>(w)) {
            if (QMdiArea *area = window->mdiArea())
                area->setActiveSubWindow(window);
            break;
        }
    }
    setFocus(Qt::MouseFocusReason);
    setActive(true);
}

void CQuorView::dropChordAt(QPoint point, std::unique_ptr<CChord> chord) {
    const int origin = m_dragOrigin;
    const int selectedBefore = origin >= 0 ? m_selectedBeforeDrag : int(m_doc.selected);
    endDrag();
    if (chord != nullptr && !outerRect().contains(point)) {
        // The chord goes to whichever sequence window the pointer is over.
        const QPoint global = viewport()->mapToGlobal(point);
        CQuorView *other = viewAt(global);
        if (other != nullptr && other != this) {
            const QPoint there = other->viewport()->mapFromGlobal(global);
            if (origin >= 0) {
                // Moved to another sequence: this one lost it.
                auto copy = std::make_unique<CChord>();
                copy->copyFrom(*chord);
                m_undo.removed(undo_names::kDelete, origin, std::move(copy), selectedBefore);
            }
            other->acceptDroppedChord(there, std::move(chord));
            afterEdit();
            return;
        }
    }
    if (chord != nullptr && outerRect().contains(point)) {
        const int at = dropChordAtPoint(m_doc, std::move(chord), point + scrollPosition(), layout());
        if (origin < 0)
            m_undo.inserted(undo_names::kDrop, at, selectedBefore);
        else if (at != origin)
            m_undo.moved(origin, at, selectedBefore);
        else
            m_undo.refreshModified(); // put back where it came from: nothing changed
    } else if (chord != nullptr && origin >= 0) {
        // Dragged out of the sequence: it has lost the chord.
        m_undo.removed(undo_names::kDelete, origin, std::move(chord), selectedBefore);
    }
    afterEdit();
}

void CQuorView::acceptDroppedChord(QPoint point, std::unique_ptr<CChord> chord) {
    if (chord == nullptr)
        return;
    makeActiveWindow();
    const int selectedBefore = m_doc.selected;
    const int at = dropChordAtPoint(m_doc, std::move(chord), point + scrollPosition(), layout());
    m_undo.inserted(undo_names::kDrop, at, selectedBefore);
    afterEdit();
}

void CQuorView::endDrag() {
    m_autoScroll.stop();
    m_state.ui.chordDragInProgress = 0;
    m_state.ui.chordInTransit.reset();
    m_dragOrigin = -1;
    QWidget *grabber = QWidget::mouseGrabber();
    if (grabber == viewport() || grabber == this)
        grabber->releaseMouse();
}

void CQuorView::autoScrollStep() {
    if (!dragInProgress())
        return;
    const Bounds outer = outerRect();
    const QPoint pointer = viewport()->mapFromGlobal(QCursor::pos());
    const AutoScrollZone zone =
        autoScrollZone(outer, pointer, style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this));
    QScrollBar *bar = verticalScrollBar();
    if (zone == AutoScrollZone::Top) {
        bar->setValue(bar->value() - kAutoScrollStep);
        viewport()->repaint(Bounds{outer.left, outer.top, outer.right, outer.top + 7}.toRect());
    } else if (zone == AutoScrollZone::Bottom) {
        bar->setValue(bar->value() + kAutoScrollStep);
        viewport()->repaint(Bounds{outer.left, outer.bottom - 7, outer.right, outer.bottom}.toRect());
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
    if (!sendChordToPanel(m_doc, index, m_state))
        return;
    if (CommandDispatcher *commands = m_host != nullptr ? m_host->commands() : nullptr)
        commands->postCommand(ID_REFRESH_CHORD_PANEL);
}

bool CQuorView::chordPanelVisible() const {
    if (m_host != nullptr) {
        if (const std::optional<bool> visible = m_host->chordPanelVisible())
            m_state.ui.chordPanelVisible = *visible ? 1 : 0;
    }
    return m_state.ui.chordPanelVisible != 0;
}

std::unique_ptr<CChord> CQuorView::takeCurrentChord() {
    return m_host != nullptr ? m_host->takeCurrentChord() : nullptr;
}

std::optional<CommandState> CQuorView::commandState(int id) const {
    const bool hasChords = m_state.ui.activeSequenceHasChords != 0;
    switch (id) {
    case ID_SEQ_INSERT_AT_BEGINNING:
        return enabledIf(chordPanelVisible());
    case ID_SEQ_INSERT_AFTER:
    case ID_SEQ_INSERT_BEFORE:
    case ID_SEQ_REMOVE_ALL:
    case ID_SEQ_REPLACE:
    case ID_SEQ_SEND_TO_CHORD_PANEL:
        return enabledIf(hasChords && chordPanelVisible());
    case ID_EDIT_CUT:
    case ID_EDIT_COPY:
    case ID_SEQ_MODIFY_PATTERN:
        return enabledIf(hasChords);
    case ID_SEQ_TRANSPOSE: // the player reads the chords while it runs
        return enabledIf(hasChords && m_doc.playing == 0);
    case ID_SEQ_PASTE_BEFORE:
    case ID_SEQ_PASTE_AFTER:
        return enabledIf(m_state.ui.clipboardHoldsChord != 0);
    case ID_EDIT_UNDO:
        return enabledIf(m_undo.canUndo() && !dragInProgress());
    case ID_EDIT_REDO:
        return enabledIf(m_undo.canRedo() && !dragInProgress());
    case ID_SEQ_INVERT:
    case ID_FILE_SAVE:
    case ID_FILE_SAVE_AS:
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_DIRECT:
    case ID_FILE_PRINT_PREVIEW:
        return enabledIf(true);
    default:
        return m_extension != nullptr ? m_extension->commandState(id) : std::nullopt;
    }
}

void CQuorView::onCommand(int id) {
    const std::optional<CommandState> state = commandState(id);
    if (!state || !state->enabled)
        return;
    switch (id) {
    case ID_EDIT_UNDO:
        m_undo.undo();
        return;
    case ID_EDIT_REDO:
        m_undo.redo();
        return;
    case ID_SEQ_INSERT_AT_BEGINNING:
    case ID_SEQ_INSERT_AFTER:
    case ID_SEQ_INSERT_BEFORE:
        if (auto chord = takeCurrentChord()) {
            const int before = m_doc.selected;
            const int at = id == ID_SEQ_INSERT_AT_BEGINNING ? insertAtBeginning(m_doc, std::move(chord))
                           : id == ID_SEQ_INSERT_AFTER      ? insertAfterSelection(m_doc, std::move(chord))
                                                            : insertBeforeSelection(m_doc, std::move(chord));
            m_undo.inserted(undo_names::kInsert, at, before);
            afterEdit();
        }
        return;
    case ID_SEQ_REPLACE:
        if (hasSelectedChord(m_doc)) {
            const int at = m_doc.selected;
            auto previous = std::make_unique<CChord>();
            previous->copyFrom(*m_doc.chords[static_cast<std::size_t>(at)]);
            if (replaceSelection(m_doc, takeCurrentChord()))
                m_undo.replaced(at, std::move(previous), at);
            afterEdit();
        }
        return;
    case ID_SEQ_REMOVE_ALL: {
        const int before = m_doc.selected;
        std::vector<std::unique_ptr<CChord>> removed;
        if (removeAllChords(m_doc, m_state.ui, &removed)) {
            m_undo.removedAll(std::move(removed), before);
            afterEdit();
        }
        return;
    }
    case ID_EDIT_CUT: {
        const int before = m_doc.selected;
        if (cutSelection(m_doc, m_state.ui) && m_state.ui.clipboardChord != nullptr) {
            auto copy = std::make_unique<CChord>();
            copy->copyFrom(*m_state.ui.clipboardChord);
            m_undo.removed(undo_names::kDelete, before, std::move(copy), before);
        }
        afterEdit();
        return;
    }
    case ID_EDIT_COPY:
        copySelection(m_doc, m_state.ui);
        afterEdit();
        return;
    case ID_SEQ_PASTE_BEFORE:
    case ID_SEQ_PASTE_AFTER: {
        const int before = m_doc.selected;
        const bool pasted = id == ID_SEQ_PASTE_BEFORE ? pasteBeforeSelection(m_doc, m_state.ui)
                                                      : pasteAfterSelection(m_doc, m_state.ui);
        if (pasted)
            m_undo.inserted(undo_names::kPaste, m_doc.selected, before);
        afterEdit();
        return;
    }
    case ID_SEQ_INVERT: {
        const bool reorders = m_doc.chords.size() > 1;
        if (invertSequence(m_doc)) {
            if (reorders)
                m_undo.inverted(m_doc.selected);
            afterEdit();
        }
        return;
    }
    case ID_SEQ_TRANSPOSE: {
        const int before = m_doc.selected;
        std::vector<std::unique_ptr<CChord>> previous;
        previous.reserve(m_doc.chords.size());
        for (const auto &chord : m_doc.chords) {
            auto copy = std::make_unique<CChord>();
            copy->copyFrom(*chord);
            previous.push_back(std::move(copy));
        }
        if (transposeSequenceWithDialog(m_doc, m_state, window())) {
            m_undo.chordsChanged(undo_names::kTranspose, std::move(previous), before);
            afterEdit();
        }
        return;
    }
    case ID_SEQ_MODIFY_PATTERN: {
        // The pattern does not show in a thumbnail: no repaint.
        const auto edit = [this](StrumPattern &pattern) {
            if (m_host != nullptr)
                m_host->editPattern(pattern, window());
            else
                editStrumPattern(pattern, window());
        };
        const int at = m_doc.selected;
        StrumPattern before;
        if (hasSelectedChord(m_doc)) {
            const CChord &chord = *m_doc.chords[static_cast<std::size_t>(at)];
            before = StrumPattern{chord.patternLength, chord.pattern};
        }
        if (modifySelectedPattern(m_doc, edit)) {
            m_undo.patternChanged(at, before);
            emit documentChanged();
        }
        return;
    }
    case ID_SEQ_SEND_TO_CHORD_PANEL:
        if (m_doc.selected != -1 && hasSelectedChord(m_doc))
            SendChordToPanel(m_doc.selected);
        return;
    case ID_FILE_SAVE:
    case ID_FILE_SAVE_AS:
        // The window marks the history saved.
        if (m_save && m_save(id == ID_FILE_SAVE_AS))
            emit documentChanged();
        return;
    case ID_FILE_PRINT:
        print();
        return;
    case ID_FILE_PRINT_DIRECT:
        printDirect();
        return;
    case ID_FILE_PRINT_PREVIEW:
        printPreview();
        return;
    default:
        if (m_extension != nullptr)
            m_extension->onCommand(id);
        return;
    }
}

QPrinter &CQuorView::printerToUse() {
    if (QPrinter *shared = m_host != nullptr ? m_host->printer() : nullptr)
        return *shared;
    if (!m_ownPrinter)
        m_ownPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_ownPrinter;
}

PrintOptions CQuorView::printOptions() const {
    return m_host != nullptr ? m_host->printOptions() : PrintOptions{};
}

static QString printFailureMessage(const QPrinter &printer) {
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        if (printer.outputFileName().isEmpty())
            return QStringLiteral("There is no printer to print on.");
        return QStringLiteral("Can not print to ") + printer.outputFileName();
    }
    return QStringLiteral("Can not print on ") + printer.printerName();
}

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
    const int pages = static_cast<int>(
        planPrintedPages(chordCount(m_doc), pageImageHeight(printer.width(), printer.height())).size());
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
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *printer) {
        if (printSequence(*printer, m_doc, 0, 0, printOptions()) <= 0)
            showMessage(printFailureMessage(*printer), QStringLiteral("Quor Error!"), MessageIcon::Error);
    });
    dialog.exec();
}

void CQuorView::exportPdf() {
    const QFileInfo source(m_doc.pathName());
    const QString suggested = m_doc.pathName().isEmpty()
                                  ? m_doc.documentTitle() + QStringLiteral(".pdf")
                                  : source.dir().filePath(source.completeBaseName() + QStringLiteral(".pdf"));
    const QString path = askSaveFileName(this, QStringLiteral("Export as PDF"), suggested,
                                         QStringLiteral("PDF Files (*.pdf)"), QStringLiteral("pdf"));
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
    return commandState(id).value_or(CommandState{false, std::nullopt});
}

void CQuorView::sendFromMenu(int id) {
    if (m_host != nullptr) {
        if (CommandDispatcher *commands = m_host->commands()) {
            commands->sendCommand(id);
            commands->updateCommands();
            return;
        }
    }
    onCommand(id);
}

QMenu *CQuorView::buildContextMenu() {
    // The context menu's own texts on actions that follow the commands'
    // rules and carry them out the normal way.
    auto *menu = new QMenu(this);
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
                    action->setEnabled(stateForMenu(item.id).enabled);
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
    std::unique_ptr<QMenu> menu(buildContextMenu());
    menu->exec(globalPos);
}

QPoint CQuorView::keyboardMenuPosition() const {
    return viewport()->mapToGlobal(QPoint(5, 5));
}

void CQuorView::moveSelection(int index) {
    const int count = chordCount(m_doc);
    if (count == 0)
        return;
    index = std::clamp(index, 0, count - 1);
    SelectionChange change;
    const bool moved = selectChord(m_doc, index, change);
    ScrollChordIntoView(index);
    if (moved)
        repaintSelection(change.unselected, change.selected);
}

void CQuorView::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_F10 && (event->modifiers() & Qt::ShiftModifier)) {
        showContextMenu(keyboardMenuPosition());
        event->accept();
        return;
    }
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (modifiers == Qt::NoModifier && !dragInProgress()) {
        const int selected = hasSelectedChord(m_doc) ? int(m_doc.selected) : 0;
        const int columns = layout().columns();
        switch (event->key()) {
        case Qt::Key_Left:
            moveSelection(selected - 1);
            event->accept();
            return;
        case Qt::Key_Right:
            moveSelection(selected + 1);
            event->accept();
            return;
        case Qt::Key_Up:
            // The first row keeps its selection rather than jumping to chord 0.
            if (selected >= columns)
                moveSelection(selected - columns);
            event->accept();
            return;
        case Qt::Key_Down:
            if (selected + columns < chordCount(m_doc))
                moveSelection(selected + columns);
            else if (layout().rowOf(selected) < layout().rowOf(chordCount(m_doc) - 1))
                moveSelection(chordCount(m_doc) - 1); // into the shorter last row
            event->accept();
            return;
        case Qt::Key_Home:
            moveSelection(0);
            event->accept();
            return;
        case Qt::Key_End:
            moveSelection(chordCount(m_doc) - 1);
            event->accept();
            return;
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
    showContextMenu(event->reason() == QContextMenuEvent::Keyboard ? keyboardMenuPosition()
                                                                   : event->globalPos());
    event->accept();
}
