/*
 * Joins the file dialogs, the file format and the message box into the open, save and edit
 * commands. Opening and saving take the same path: ask for a name, stop quietly if it is empty,
 * then read or write and show a warning on failure. The asker is a parameter, so both can run
 * without a real dialog.
 */
#include "fretboard_config_dialogs.h"

#include "core/messages.h"
#include "fretboard/fret_info_dialog.h"

namespace {

const QString kFilter = QStringLiteral("Fretboard files (*.frt)");
const QString kSuffix = QStringLiteral("frt");

void reportFileError(const FileResult &result) {
    showMessage(result.message, QStringLiteral("Quor"), MessageIcon::Warning, MessageButtons::Ok);
}

} // namespace

// The folder need not exist: with the standard asker, the dialog then opens in the nearest
// existing folder above it.
FretFileRequest openConfigurationRequest(const QString &startDirectory) {
    return {FretFileRequest::Kind::Open, QStringLiteral("Open fretboard configuration..."), kFilter, kSuffix,
            fretboardConfigurationsFolder(startDirectory)};
}

FretFileRequest saveConfigurationRequest(const QString &startDirectory) {
    return {FretFileRequest::Kind::Save, QStringLiteral("Save fretboard configuration..."), kFilter, kSuffix,
            fretboardConfigurationsFolder(startDirectory)};
}

bool openFretboardConfiguration(QWidget *owner, const QString &startDirectory, FretboardConfiguration &config,
                                const FretFileAsker &ask) {
    const QString path = ask(owner, openConfigurationRequest(startDirectory));
    if (path.isEmpty()) {
        return false;
    }
    // False covers both a cancelled dialog and a failed load, but only the failure shows a
    // message. A refused file leaves config untouched, so the caller can carry on with it.
    if (const FileResult result = loadFretboardConfigurationFile(path, config); !result) {
        reportFileError(result);
        return false;
    }
    return true;
}

bool saveFretboardConfiguration(QWidget *owner, const QString &startDirectory,
                                const FretboardConfiguration &config, const FretFileAsker &ask) {
    const QString path = ask(owner, saveConfigurationRequest(startDirectory));
    if (path.isEmpty()) {
        return false;
    }
    if (const FileResult result = saveFretboardConfigurationFile(path, config); !result) {
        reportFileError(result);
        return false;
    }
    return true;
}

bool editFretboardConfigurationInfo(QWidget *owner, FretboardConfiguration &config) {
    // The dialog writes to config itself when OK is pressed, so there is nothing to copy back.
    // True means OK was pressed, even if neither text changed.
    CFretInfoDlg dialog(config, owner);
    return dialog.exec() == QDialog::Accepted;
}
