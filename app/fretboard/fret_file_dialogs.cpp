#include "fret_file_dialogs.h"

#include <QDir>
#include <QFileDialog>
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
    QFileDialog dialog(owner, request.title, start.folder, request.filter);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (request.kind == FretFileRequest::Kind::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    // An explicit name, so the dialog never offers the folder's own name.
    dialog.selectFile(start.name);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}
