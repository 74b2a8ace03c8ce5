/*
 * Runs the file dialog for opening and saving and remembers, for the length of the run, the folder
 * of the last accepted file. Saving first splits a suggested path into folder and name, then goes
 * through the same function as opening, so both update the one remembered folder.
 */
#include "widgets/file_dialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

QString askFileName(QWidget *parent, FileDialogKind kind, const QString &caption, const QString &folder,
                    const QString &name, const QString &filter, const QString &defaultSuffix) {
    QFileDialog dialog(parent, caption, folder, filter);
    if (kind == FileDialogKind::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    // The dialog adds the suffix before it checks for an existing file.
    dialog.setDefaultSuffix(defaultSuffix);
    // An explicit name, so the dialog never offers the folder's own name.
    dialog.selectFile(name);
    // Cancelling returns before the remembered folder is touched.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    rememberFileDialogFolder(dialog.selectedFiles().constFirst());
    return dialog.selectedFiles().constFirst();
}

namespace {

// A local static is constructed on first use, so the folder needs no initialisation order among
// files.
QString &lastFolder() {
    static QString folder;
    return folder;
}

} // namespace

QString lastFileDialogFolder() {
    return lastFolder();
}

void rememberFileDialogFolder(const QString &chosenFile) {
    lastFolder() = chosenFile.isEmpty() ? QString() : QFileInfo(chosenFile).absolutePath();
}

QString askSaveFileName(QWidget *parent, const QString &caption, const QString &suggested, const QString &filter,
                        const QString &defaultSuffix) {
    const QFileInfo start(suggested);
    // A suggestion that is an existing directory becomes the starting folder with no name;
    // otherwise its last part would be taken for a file name.
    if (start.isDir())
        return askFileName(parent, FileDialogKind::Save, caption, start.absoluteFilePath(), {}, filter, defaultSuffix);
    return askFileName(parent, FileDialogKind::Save, caption, start.absolutePath(), start.fileName(), filter,
                       defaultSuffix);
}

QString filterSuffix(const QString &filter) {
    // A wildcard suffix does not match, so "All (*.*);;MIDI (*.mid)" yields "mid"; "*.tar.gz"
    // yields "tar".
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
    const QRegularExpressionMatch match = pattern.match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}
