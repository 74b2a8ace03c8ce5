// The file dialogs of the fretboard: choosing ".frt" configurations, ".fst"
// settings and the background bitmap. Tests answer them with their own
// asker instead of a dialog.
#pragma once

#include <QString>

#include <functional>

class QWidget;

struct FretFileRequest {
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    QString title;
    QString filter;        // "Fretboard files (*.frt)"
    QString defaultSuffix; // "frt"
    QString start;         // the folder or file the dialog starts on
};

// Where a file dialog opens for a start: the folder and the name it
// offers. A folder opens with no name; an existing file opens in its folder
// with its name; anything else (a folder not made yet, a placeholder text
// such as "No image file loaded") opens in the nearest existing folder on
// its way, or the current folder, with no name.
struct FileDialogStart {
    QString folder;
    QString name;
};
FileDialogStart fileDialogStart(const QString &start);

// Returns the chosen path, or an empty text when the user cancels.
using FretFileAsker = std::function<QString(QWidget *owner, const FretFileRequest &request)>;

// The standard file dialog: opening wants an existing file, saving asks
// before replacing one.
QString askFretFileName(QWidget *owner, const FretFileRequest &request);
