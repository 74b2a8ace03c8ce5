#include "sequence/child_frame.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>

#include "core/messages.h"
#include "data/quor_doc.h"
#include "sequence/quor_view.h"
#include "settings/app_state.h"
#include "settings/tuning_store.h"
#include "widgets/file_dialog.h"

QString askSequenceSaveName(QWidget *parent, const QString &suggested) {
    // The dialog adds ".cms" to a name typed without a suffix.
    return askSaveFileName(parent, QStringLiteral("Save As"), suggested, QStringLiteral("Chord Sequences (*.cms)"),
                           QStringLiteral("cms"));
}

CChildFrame::CChildFrame(std::unique_ptr<CQuorDoc> doc, AppState &state, SequenceViewHost *host,
                         QWidget *parent)
    : QMdiSubWindow(parent), m_state(state), m_doc(std::move(doc)) {
    m_state.ui.activeSequenceHasChords = 0;
    setAttribute(Qt::WA_DeleteOnClose);
    // The window menu's own Close shortcut (Ctrl+F4) exists once per
    // window: with two windows it is ambiguous and never fires, and every
    // change of an action's state scans the shortcuts of all windows. The
    // main window binds the keys once for the active sequence instead.
    if (QMenu *menu = systemMenu()) {
        for (QAction *action : menu->actions())
            action->setShortcuts({});
    }
    m_view = new CQuorView(*m_doc, state, host, this);
    setWidget(m_view);
    m_view->setSaveHandler([this](bool askName) { return save(askName); });
    connect(m_view, &CQuorView::documentChanged, this, &CChildFrame::refreshTitle);
    // The title says the tuning the sequence sounds in.
    connect(&m_state.tuning(), &TuningStore::changed, this, &CChildFrame::refreshTitle);
    refreshTitle();
}

CChildFrame::~CChildFrame() {
    // The view and the companions refer to the document: they go first.
    m_player = nullptr;
    m_companions.clear();
    delete m_view;
    m_view = nullptr;
}

void CChildFrame::addCompanion(std::unique_ptr<QObject> companion) {
    m_companions.push_back(std::move(companion));
}

void CChildFrame::refreshTitle() {
    // The sequence sounds in the tuning in force; the title says which when
    // it is not standard tuning without a capo.
    QString tuning;
    if (!m_state.tuning().isStandard()) {
        tuning = QStringLiteral(" (") + QString::fromStdString(m_state.tuning().tuning().displayName());
        if (m_state.tuning().capo() > 0)
            tuning += QStringLiteral(", capo %1").arg(m_state.tuning().capo());
        tuning += QLatin1Char(')');
    }
    setWindowTitle(m_doc->documentTitle() + QStringLiteral("[*]") + tuning);
    setWindowModified(m_doc->isModified());
}

bool CChildFrame::save(bool askName) {
    QString path = m_doc->pathName();
    if (askName || path.isEmpty()) {
        const QString suggested = path.isEmpty() ? m_doc->documentTitle() + QStringLiteral(".cms") : path;
        path = m_askSaveName ? m_askSaveName(this, suggested) : QString();
        if (path.isEmpty())
            return false;
    }
    const bool renamed = path != m_doc->pathName();
    if (!m_doc->OnSaveDocument(path))
        return false;
    m_view->undo().markSaved();
    refreshTitle();
    if (renamed || askName)
        emit savedAs(path);
    return true;
}

void CChildFrame::closeEvent(QCloseEvent *event) {
    if (m_closed) {
        event->accept();
        return;
    }
    if (m_doc->isModified()) {
        const MessageAnswer answer =
            showMessage(QStringLiteral("Save changes to ") +
                            (m_doc->pathName().isEmpty() ? m_doc->documentTitle() : m_doc->pathName()) +
                            QStringLiteral("?"),
                        QStringLiteral("Quor"), MessageIcon::Question, MessageButtons::SaveDiscardCancel);
        if (answer == MessageAnswer::Cancel || (answer == MessageAnswer::Save && !save(false))) {
            event->ignore();
            return;
        }
    }
    m_closed = true;
    if (m_stopPlayback)
        m_stopPlayback();
    // With its window gone the active sequence is another one, or none.
    if (m_view->isActive())
        m_state.ui.activeSequenceHasChords = 0;
    m_view->setActive(false);
    QMdiSubWindow::closeEvent(event);
}
