// The message handler of the program: every message becomes a modal
// message box over the active window.
#pragma once

#include "core/messages.h"

// Shows the message in a message box and returns the button pressed.
// Without a QApplication (the command-line exports) it goes to standard
// error like any message nobody can answer.
MessageAnswer showMessageDialog(const Message &message);

// Makes showMessage show message boxes; the shell calls it once the
// QApplication exists.
void installMessageDialogs();
