#include "fret_file_dialogs.h"

#include <QFileDialog>

QString askFretFileName(QWidget *owner, const FretFileRequest &request) {
    QFileDialog dialog(owner, request.title, request.start, request.filter);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (request.kind == FretFileRequest::Kind::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}
