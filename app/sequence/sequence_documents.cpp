#include "sequence/sequence_documents.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>

#include "core/command_dispatcher.h"
#include "data/quor_doc.h"
#include "core/messages.h"
#include "res/ids.h"
#include "sequence/musicxml_import.h"
#include "sequence/quor_view.h"
#include "sequence/sequence_commands.h"
#include "sequence/sequence_player_commands.h"
#include "settings/app_state.h"
#include "settings/profile.h"
#include "settings/sequence_defaults_store.h"
#include "settings/tuning_store.h"
#include "settings/view_flags_store.h"

namespace {

bool sameFile(const QString &a, const QString &b) {
    const QFileInfo fa(a);
    const QFileInfo fb(b);
    return fa.exists() && fb.exists() ? fa.canonicalFilePath() == fb.canonicalFilePath()
                                      : fa.absoluteFilePath() == fb.absoluteFilePath();
}

} // namespace

QPoint cascadePosition(int index, QSize window, QSize area) {
    // Start again at the top left before a window would reach past the area.
    const int roomX = std::max(0, area.width() - window.width()) / kCascadeStep;
    const int roomY = std::max(0, area.height() - window.height()) / kCascadeStep;
    const int places = std::max(1, std::min(roomX, roomY) + 1);
    const int place = std::max(0, index) % places;
    return QPoint(place * kCascadeStep, place * kCascadeStep);
}

QString askSequenceOpenName(QWidget *parent) {
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Open"), QString(),
                                        QStringLiteral("Chord Sequences (*.cms);;MusicXML (*.musicxml *.xml *.mxl)"));
}

SequenceDocuments::SequenceDocuments(AppState &state, QMdiArea &area, SequenceViewHost *host, QObject *parent)
    : QObject(parent), m_state(state), m_area(area), m_host(host) {
    connect(&m_area, &QMdiArea::subWindowActivated, this, &SequenceDocuments::windowActivated);
}

void SequenceDocuments::setCommands(CommandDispatcher *commands) {
    m_commands = commands;
    if (m_commands == nullptr)
        return;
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
    doc->setDocumentTitle(QStringLiteral("Quor") + QString::number(++m_untitled));
    if (m_commands != nullptr)
        m_commands->sendCommand(ID_REDRAW_FRETBOARD);
    return addFrame(std::move(doc));
}

CChildFrame *SequenceDocuments::openSequence(const QString &path) {
    for (CChildFrame *frame : frames()) {
        if (!frame->document().pathName().isEmpty() && sameFile(frame->document().pathName(), path)) {
            m_area.setActiveSubWindow(frame);
            return frame;
        }
    }
    auto doc = std::make_unique<CQuorDoc>(m_state.sequenceDefaults().values());
    if (isMusicXmlName(path))
        return importMusicXml(path, std::move(doc));
    if (!doc->OnOpenDocument(path))
        return nullptr;
    CChildFrame *frame = addFrame(std::move(doc));
    remember(path);
    return frame;
}

CChildFrame *SequenceDocuments::importMusicXml(const QString &path, std::unique_ptr<CQuorDoc> doc) {
    QStringList notices;
    doc->OnNewDocument();
    const FileResult read = importMusicXmlFile(path, *doc, notices, m_state.tuning().tuning(), m_state.tuning().capo());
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

CChildFrame *SequenceDocuments::openRecentSequence(const QString &path) {
    CChildFrame *frame = openSequence(path);
    if (frame == nullptr && m_profile != nullptr) {
        m_profile->removeRecentFile(path);
        emit recentFilesChanged();
    }
    return frame;
}

CChildFrame *SequenceDocuments::openWithDialog(QWidget *parent) {
    const QString path = m_askOpenName ? m_askOpenName(parent) : QString();
    return path.isEmpty() ? nullptr : openSequence(path);
}

CChildFrame *SequenceDocuments::addFrame(std::unique_ptr<CQuorDoc> doc) {
    auto *frame = new CChildFrame(std::move(doc), m_state, m_host);
    frame->setSaveNameAsker(m_askSaveName);
    connect(frame, &CChildFrame::savedAs, this, &SequenceDocuments::remember);
    if (m_setup)
        m_setup(*frame);
    m_area.addSubWindow(frame);
    // Before the main window shows, the area has no size of its own yet.
    const QSize room = m_area.isVisible() ? m_area.viewport()->size() : QSize(860, 700);
    frame->resize(std::min(640, std::max(320, room.width() * 3 / 4)),
                  std::min(560, std::max(300, room.height() * 3 / 4)));
    frame->show();
    frame->move(cascadePosition(static_cast<int>(frames().size()) - 1, frame->size(), room));
    frame->view()->OnInitialUpdate();
    m_area.setActiveSubWindow(frame);
    return frame;
}

void SequenceDocuments::remember(const QString &path) {
    if (m_profile == nullptr)
        return;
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
    return qobject_cast<CChildFrame *>(m_area.activeSubWindow());
}

CQuorView *SequenceDocuments::activeView() const {
    CChildFrame *frame = activeFrame();
    return frame != nullptr ? frame->view() : nullptr;
}

void SequenceDocuments::windowActivated(QMdiSubWindow *window) {
    auto *frame = qobject_cast<CChildFrame *>(window);
    auto *previous = qobject_cast<CChildFrame *>(m_active.data());
    if (previous != nullptr && previous != frame && previous->view() != nullptr)
        previous->view()->setActive(false);
    m_active = window;
    if (frame != nullptr)
        frame->view()->setActive(true);
    else if (m_area.subWindowList().isEmpty())
        m_state.ui.activeSequenceHasChords = 0;
    if (m_commands != nullptr)
        m_commands->scheduleUpdate();
}
