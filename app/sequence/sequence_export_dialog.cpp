#include "sequence/sequence_export_dialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QProgressDialog>

#include "core/messages.h"
#include "data/quor_doc.h"
#include "widgets/file_dialog.h"

QString askExportName(QWidget *parent, const QString &caption, const QString &suggested,
                      const QString &filter) {
    return askSaveFileName(parent, caption, suggested, filter, filterSuffix(filter));
}

QString exportSuggestion(const CQuorDoc &doc, const QString &suffix) {
    const QFileInfo source(doc.pathName());
    const QString name =
        (doc.pathName().isEmpty() ? doc.documentTitle() : source.completeBaseName()) + QStringLiteral(".") + suffix;
    const QString folder = !lastFileDialogFolder().isEmpty() ? lastFileDialogFolder()
                           : doc.pathName().isEmpty()        ? QDir::currentPath()
                                                             : source.absolutePath();
    return QDir(folder).filePath(name);
}

namespace {

FileResult exportWavWithProgress(const CQuorDoc &doc, const QString &path, QWidget *parent,
                                 QWidget *docWindow, const std::array<int, 6> &openNotes) {
    QProgressDialog progress(QStringLiteral("Exporting %1...").arg(QFileInfo(path).fileName()),
                             QStringLiteral("Cancel"), 0, 1000, parent);
    progress.setWindowTitle(QStringLiteral("Export as WAV"));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(500);
    progress.setAutoReset(false);
    progress.setValue(0);
    const QPointer<QWidget> window(docWindow);
    const QPointer<QWidget> frame(parent ? parent->window() : nullptr);
    const FileResult result = exportSequenceWav(doc, path, {}, [&](double done) {
        progress.setValue(static_cast<int>(done * 1000.0));
        QCoreApplication::processEvents();
        // A termination signal closes the windows from inside those events:
        // the document may be on its way out.
        const bool gone = (docWindow != nullptr && (!window || !window->isVisible())) ||
                          (parent != nullptr && (!frame || !frame->isVisible()));
        return !gone && !progress.wasCanceled();
    }, openNotes);
    return result;
}

} // namespace

bool exportSequenceWithDialog(SequenceExportKind kind, const CQuorDoc &doc, QWidget *parent,
                              const ExportNameAsker &ask, QWidget *docWindow, const std::array<int, 6> &openNotes) {
    const bool midi = kind == SequenceExportKind::Midi;
    const QString suffix = midi ? QStringLiteral(".mid") : QStringLiteral(".wav");
    const QString suggested = exportSuggestion(doc, suffix.mid(1));
    QString path =
        ask(parent, midi ? QStringLiteral("Export as MIDI") : QStringLiteral("Export as WAV"), suggested,
            midi ? QStringLiteral("MIDI Files (*.mid)") : QStringLiteral("WAV Files (*.wav)"));
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).suffix().isEmpty())
        path += suffix;
    rememberFileDialogFolder(path);
    const FileResult result =
        midi ? exportSequenceMidi(doc, path, openNotes) : exportWavWithProgress(doc, path, parent, docWindow, openNotes);
    if (!result && result.message != kExportCancelledMessage)
        showMessage(result.message, QStringLiteral("Quor Error!"));
    return result.ok;
}
