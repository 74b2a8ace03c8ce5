/*
 * Turns a loose start text into an existing folder and an optional name, then passes these with
 * the request's title, filter and suffix to askFileName.
 */
#include "fret_file_dialogs.h"
#include "widgets/file_dialog.h"

#include <QDir>
#include <QFileInfo>

FileDialogStart fileDialogStart(const QString &start) {
    const QFileInfo info(start.isEmpty() ? QDir::currentPath() : start);
    if (info.isDir()) {
        return {info.absoluteFilePath(), {}};
    }
    if (info.isFile()) {
        return {info.absolutePath(), info.fileName()};
    }
    QString folder = info.absolutePath();
    // A root is its own parent, so up == folder ends the climb. For /a/b/c.frt where only /a
    // exists, folder goes from /a/b to /a and stops.
    while (!QFileInfo(folder).isDir()) {
        const QString up = QFileInfo(folder).absolutePath();
        if (up == folder) {
            return {QDir::currentPath(), {}};
        }
        folder = up;
    }
    return {folder, {}};
}

QString askFretFileName(QWidget *owner, const FretFileRequest &request) {
    const FileDialogStart start = fileDialogStart(request.start);
    const FileDialogKind kind = request.kind == FretFileRequest::Kind::Save ? FileDialogKind::Save : FileDialogKind::Open;
    return askFileName(owner, kind, request.title, start.folder, start.name, request.filter, request.defaultSuffix);
}
