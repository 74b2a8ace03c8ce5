// The "OK" / "Cancel" row that the program's dialogs end with.
#pragma once

class QDialog;
class QDialogButtonBox;

// Buttons named by their ids (IDOK, IDCANCEL) so tests find them, wired to
// the dialog's accept and reject.
QDialogButtonBox *makeOkCancelButtons(QDialog *dialog);
