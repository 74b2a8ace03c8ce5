/*
 * Opens, creates, arranges and tracks the sequence and song sheet windows of the MDI area. A path
 * goes through openDocument, which picks the song sheet or the sequence route by file name; each
 * sequence, whether new, read, imported or made from a song sheet, ends in addFrame, which
 * connects, places and shows its window. Two maps, from file key to frame and from window to file
 * key, let a second request for an open file find its window, and must change together. Activation
 * moves the active mark between views and has the commands updated.
 */
#include "sequence/sequence_documents.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>
#include <utility>

#include "core/command_dispatcher.h"
#include "core/messages.h"
#include "data/quor_doc.h"
#include "core/messages.h"
#include "res/ids.h"
#include "sequence/musicxml_import.h"
#include "sequence/quor_view.h"
#include "sequence/sequence_commands.h"
#include "sequence/sequence_player_commands.h"
#include "sequence/song_sheet_document.h"
#include "sequence/song_sheet_symbols.h"
#include "sequence/song_sheet_view.h"
#include "settings/app_state.h"
#include "settings/profile.h"
#include "settings/sequence_defaults_store.h"
#include "settings/tuning_store.h"
#include "settings/view_flags_store.h"

namespace {

// The name two paths of one file share: the canonical path of a file that
// exists, else the absolute one.
QString fileKey(const QString &path) {
    // The canonical path resolves symbolic links, so a link and its target give one key. It is
    // empty for a file that does not exist, hence the fallback.
    const QFileInfo info(path);
    const QString canonical = info.exists() ? info.canonicalFilePath() : QString();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

} // namespace

QPoint cascadePosition(int index, QSize window, QSize area) {
    // Start again at the top left before a window would reach past the area.
    const int roomX = std::max(0, area.width() - window.width()) / kCascadeStep;
    const int roomY = std::max(0, area.height() - window.height()) / kCascadeStep;
    // The tighter direction decides: with room for 5 steps across and 3 down there are 4 places, 0
    // to 3, and index 4 is back in the corner. A window as large as the area leaves one place. A
    // negative index counts as 0.
    const int places = std::max(1, std::min(roomX, roomY) + 1);
    const int place = std::max(0, index) % places;
    return QPoint(place * kCascadeStep, place * kCascadeStep);
}

// Three quarters of the area, held between 320 x 300 and 640 x 560. An area of 860 x 700 gives 640
// x 525, as 645 is cut to 640. One of 300 x 200 first gives the minimum 320 x 300 and is then cut
// to the area itself. An empty area skips that last cut, which would leave no size.
QSize sequenceWindowSize(QSize area) {
    const QSize wanted(std::min(640, std::max(320, area.width() * 3 / 4)),
                       std::min(560, std::max(300, area.height() * 3 / 4)));
    return area.isEmpty() ? wanted : wanted.boundedTo(area);
}

QString askSequenceOpenName(QWidget *parent) {
    return QFileDialog::getOpenFileName(
        parent, QStringLiteral("Open"), QString(),
        QStringLiteral("Chord Sequences (*.cms);;Song sheets (*.cho *.chopro *.chordpro *.crd *.pro *.txt);;MusicXML (*.musicxml *.xml *.mxl)"));
}

SequenceDocuments::SequenceDocuments(AppState &state, QMdiArea &area, SequenceViewHost *host, QObject *parent)
    : QObject(parent), m_state(state), m_area(area), m_host(host) {
    connect(&m_area, &QMdiArea::subWindowActivated, this, &SequenceDocuments::windowActivated);
    m_area.viewport()->installEventFilter(this);
}

bool SequenceDocuments::eventFilter(QObject *watched, QEvent *event) {
    // The event is only observed: the base class returns false, so the viewport still handles its
    // own resize.
    if (watched == m_area.viewport() && event->type() == QEvent::Resize)
        keepWindowsInArea();
    return QObject::eventFilter(watched, event);
}

void SequenceDocuments::keepWindowsInArea() {
    // A window larger than the area (made before the area had its size, or
    // the main window shrank) is fitted, and one out of reach moved back.
    const QSize area = m_area.viewport()->size();
    // Before the area has a size there is nothing to fit into, and the windows keep theirs until
    // the next resize.
    if (area.isEmpty())
        return;
    for (QMdiSubWindow *window : m_area.subWindowList()) {
        if (window->isMinimized() || window->isMaximized())
            continue;
        // The size is corrected before the position, because the limits below are worked out from
        // the window's width and height after the change.
        if (window->width() > area.width() || window->height() > area.height())
            window->resize(window->size().boundedTo(area));
        const QPoint at(std::clamp(window->x(), 0, area.width() - window->width()),
                        std::clamp(window->y(), 0, area.height() - window->height()));
        if (at != window->pos())
            window->move(at);
    }
}

void SequenceDocuments::cascade() {
    const QSize area = m_area.viewport()->size();
    // Stacking order runs from the bottom window to the top one, so raising each in turn keeps
    // their order and puts the topmost at the last place of the cascade.
    QList<QMdiSubWindow *> windows = m_area.subWindowList(QMdiArea::StackingOrder);
    int index = 0;
    for (QMdiSubWindow *window : windows) {
        if (window->isMinimized())
            continue;
        // A maximized window is brought back to normal first, so that the size and place set below
        // apply to it as a normal window.
        if (window->isMaximized())
            window->showNormal();
        window->resize(sequenceWindowSize(area));
        window->move(cascadePosition(index++, window->size(), area));
        window->raise();
    }
    if (QMdiSubWindow *active = m_area.activeSubWindow())
        active->raise();
}

void SequenceDocuments::setCommands(CommandDispatcher *commands) {
    m_commands = commands;
    if (m_commands == nullptr)
        return;
    // The registered functions capture this object and look up the active window when called, so
    // it must outlive their use by the dispatcher. A frame that is not a sequence counts as none.
    registerSequenceViewCommands(*m_commands, [this] { return activeView(); });
    registerSequencePlayerCommands(*m_commands, m_state, [this]() -> SequencePlayerCommands * {
        CChildFrame *frame = activeFrame();
        return frame != nullptr ? frame->player() : nullptr;
    });
    m_commands->scheduleUpdate();
}

CChildFrame *SequenceDocuments::newSequence() {
    auto doc = std::make_unique<CQuorDoc>(m_state.sequenceDefaults().values());
    if (!doc->OnNewDocument())
        return nullptr;
    // The number is taken only after the document was set up, so a failure uses none up. Sequences
    // made from song sheets draw on the same counter.
    doc->setDocumentTitle(QStringLiteral("Quor") + QString::number(++m_untitled));
    if (m_commands != nullptr)
        m_commands->sendCommand(ID_REDRAW_FRETBOARD);
    return addFrame(std::move(doc));
}

CChildFrame *SequenceDocuments::openSequence(const QString &path) {
    const QString key = fileKey(path);
    // A window that was closed waits for its deletion hidden: it no longer
    // has the file open.
    if (CChildFrame *frame = m_framesByPath.value(key); frame != nullptr && !frame->isHidden()) {
        // While several files are being opened, a file that is already open does not come to the
        // front; its frame is only returned.
        if (m_openingMany == 0)
            m_area.setActiveSubWindow(frame);
        return frame;
    }
    auto doc = std::make_unique<CQuorDoc>(m_state.sequenceDefaults().values());
    if (isMusicXmlName(path))
        return importMusicXml(path, std::move(doc));
    if (!doc->OnOpenDocument(path))
        return nullptr;
    CChildFrame *frame = addFrame(std::move(doc));
    // The key worked out before reading is registered only now, so a file that failed to open
    // leaves no entry behind.
    setOpenPath(frame, key);
    remember(path);
    return frame;
}

// The frame is not registered under the score's path, because the sequence is not that file.
// Opening the same score again therefore imports it into another window.
CChildFrame *SequenceDocuments::importMusicXml(const QString &path, std::unique_ptr<CQuorDoc> doc) {
    QStringList notices;
    doc->OnNewDocument();
    const FileResult read = importMusicXmlFile(path, *doc, notices, m_state.tuning().tuning(), m_state.tuning().capo());
    // On failure no frame has been made yet, and the document goes away with its unique_ptr.
    if (!read) {
        showMessage(read.message, QStringLiteral("Quor Error!"));
        return nullptr;
    }
    // A new sequence made from the score: saving asks for a name of its own
    // ("song.cms" for "song.musicxml"), so the score is never written over
    // with a sequence.
    doc->setDocumentTitle(QFileInfo(path).completeBaseName());
    doc->setModified(true);
    CChildFrame *frame = addFrame(std::move(doc));
    remember(path);
    if (!notices.isEmpty())
        showMessage(QStringLiteral("%1 was opened without these chord symbols:\n%2")
                        .arg(QFileInfo(path).fileName(), notices.join(QLatin1Char('\n'))),
                    QStringLiteral("Quor"), MessageIcon::Warning);
    return frame;
}

void SequenceDocuments::setOpenPath(CChildFrame *frame, const QString &key) {
    // After a save under another name the frame gives up its old key, but only if the map still
    // points to it: another window may have taken that key over. A frame without an old key
    // matches nothing here.
    if (const QString old = m_openPaths.value(frame); m_framesByPath.value(old) == frame)
        m_framesByPath.remove(old);
    m_openPaths.insert(frame, key);
    m_framesByPath.insert(key, frame);
}

// Calls may be nested. Until the outermost endOpeningMany, addFrame keeps new frames disabled and
// collects them in m_heldBack.
void SequenceDocuments::beginOpeningMany() {
    ++m_openingMany;
}

void SequenceDocuments::endOpeningMany() {
    // An end without a begin is ignored, and an inner end only counts down.
    if (m_openingMany == 0 || --m_openingMany > 0)
        return;
    CChildFrame *last = nullptr;
    // The exchange leaves the member empty for the next batch. The pointers turn null when a frame
    // is destroyed, so the window activated is the last one that still exists.
    for (const QPointer<CChildFrame> &frame : std::exchange(m_heldBack, {})) {
        if (frame) {
            frame->setEnabled(true);
            last = frame;
        }
    }
    if (last != nullptr)
        m_area.setActiveSubWindow(last);
}

SongSheetWindow *SequenceDocuments::openSongSheet(const QString &path) {
    for (QMdiSubWindow *window : m_area.subWindowList()) {
        auto *sheet = qobject_cast<SongSheetWindow *>(window);
        // Both paths go through fileKey, so another spelling of the same file finds its sheet. A
        // sheet without a path is skipped.
        if (sheet != nullptr && !sheet->document().pathName().isEmpty() && fileKey(sheet->document().pathName()) == fileKey(path)) {
            m_area.setActiveSubWindow(sheet);
            return sheet;
        }
    }
    auto *sheet = new SongSheetWindow(
        m_state, readSheetChord, transposeSheetChord,
        [this](int id) {
            if (m_commands != nullptr)
                m_commands->sendCommand(id);
        },
        [this](std::unique_ptr<CQuorDoc> doc) {
            // A new sequence, not yet saved.
            doc->setDocumentTitle(QStringLiteral("Quor") + QString::number(++m_untitled));
            doc->setModified();
            addFrame(std::move(doc));
        });
    if (const FileResult opened = sheet->open(path); !opened) {
        showMessage(opened.message, QStringLiteral("Quor"), MessageIcon::Warning);
        // The window has not been added to the area yet, so no parent would delete it.
        delete sheet;
        return nullptr;
    }
    m_area.addSubWindow(sheet);
    sheet->show();
    m_area.setActiveSubWindow(sheet);
    remember(path);
    return sheet;
}

bool SequenceDocuments::openDocument(const QString &path) {
    if (isSongSheetFileName(path))
        return openSongSheet(path) != nullptr;
    return openSequence(path) != nullptr;
}

bool SequenceDocuments::openRecentDocument(const QString &path) {
    const bool opened = openDocument(path);
    // Any failure to open drops the entry, whatever the reason. The signal follows the change, so
    // a listener reads the shortened list.
    if (!opened && m_profile != nullptr) {
        m_profile->removeRecentFile(path);
        emit recentFilesChanged();
    }
    return opened;
}

bool SequenceDocuments::openWithDialog(QWidget *parent) {
    // With no function set to ask for a name, the path is empty and the result is false, just as
    // when no name was chosen.
    const QString path = m_askOpenName ? m_askOpenName(parent) : QString();
    return !path.isEmpty() && openDocument(path);
}

CChildFrame *SequenceDocuments::addFrame(std::unique_ptr<CQuorDoc> doc) {
    auto *frame = new CChildFrame(std::move(doc), m_state, m_host);
    frame->setSaveNameAsker(m_askSaveName);
    connect(frame, &CChildFrame::savedAs, this, &SequenceDocuments::remember);
    // A save under a new name also moves the frame to the new file's key, so that opening that
    // file later finds this window.
    connect(frame, &CChildFrame::savedAs, this, [this, frame](const QString &path) { setOpenPath(frame, fileKey(path)); });
    // Converted to the base type now, while the object is whole. When destroyed is emitted only
    // its QObject part is left, so the handler uses the pointers as keys and for comparison and
    // never follows them.
    const QMdiSubWindow *window = frame;
    ++m_frameCount;
    connect(frame, &QObject::destroyed, this, [this, window, frame] {
        --m_frameCount;
        // A window opened since for the same file keeps its entry.
        const QString key = m_openPaths.take(window);
        if (m_framesByPath.value(key) == frame)
            m_framesByPath.remove(key);
    });
    // Disabled before it is shown, so the user cannot work in it until endOpeningMany enables it.
    if (m_openingMany > 0) {
        frame->setEnabled(false);
        m_heldBack << frame;
    }
    if (m_setup)
        m_setup(*frame);
    m_area.addSubWindow(frame);
    // Before the main window shows, the area has no size of its own yet;
    // the windows are fitted into it when it gets one (eventFilter).
    const QSize room = m_area.isVisible() ? m_area.viewport()->size() : QSize(860, 700);
    frame->resize(sequenceWindowSize(room));
    frame->show();
    // The count already includes this frame, so the first one gets index 0, the corner.
    frame->move(cascadePosition(m_frameCount - 1, frame->size(), room));
    frame->view()->OnInitialUpdate();
    if (m_openingMany == 0)
        m_area.setActiveSubWindow(frame);
    return frame;
}

void SequenceDocuments::remember(const QString &path) {
    if (m_profile == nullptr)
        return;
    // Stored as an absolute path, so the entry does not depend on the current directory.
    m_profile->addRecentFile(QFileInfo(path).absoluteFilePath());
    emit recentFilesChanged();
}

QList<CChildFrame *> SequenceDocuments::frames() const {
    QList<CChildFrame *> result;
    for (QMdiSubWindow *window : m_area.subWindowList()) {
        if (auto *frame = qobject_cast<CChildFrame *>(window))
            result << frame;
    }
    return result;
}

CChildFrame *SequenceDocuments::activeFrame() const {
    // The cast gives null both when no window is active and when a song sheet is, so the sequence
    // commands are disabled in either case.
    return qobject_cast<CChildFrame *>(m_area.activeSubWindow());
}

CQuorView *SequenceDocuments::activeView() const {
    CChildFrame *frame = activeFrame();
    return frame != nullptr ? frame->view() : nullptr;
}

void SequenceDocuments::windowActivated(QMdiSubWindow *window) {
    auto *frame = qobject_cast<CChildFrame *>(window);
    auto *previous = qobject_cast<CChildFrame *>(m_active.data());
    // The old view is switched off before the new one is switched on, so two views are not marked
    // active at once. Activating the same frame again skips this step.
    if (previous != nullptr && previous != frame && previous->view() != nullptr)
        previous->view()->setActive(false);
    m_active = window;
    // The window may be null or a song sheet. The chord flag is cleared only when no window is
    // left in the area; otherwise it keeps its last value.
    if (frame != nullptr)
        frame->view()->setActive(true);
    else if (m_area.subWindowList().isEmpty())
        m_state.ui.activeSequenceHasChords = 0;
    if (m_commands != nullptr)
        m_commands->scheduleUpdate();
}
