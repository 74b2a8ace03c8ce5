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

// Returns the chosen path, or an empty text when the user cancels.
using FretFileAsker = std::function<QString(QWidget *owner, const FretFileRequest &request)>;

// The standard file dialog: opening wants an existing file, saving asks
// before replacing one.
QString askFretFileName(QWidget *owner, const FretFileRequest &request);
