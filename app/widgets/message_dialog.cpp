/*
 * Translates a program message into a Qt message box, waits for the user and translates the
 * pressed button back into an answer. Installing showMessageDialog as the handler routes messages
 * here.
 */
#include "widgets/message_dialog.h"

#include <QApplication>
#include <QMessageBox>

namespace {

QMessageBox::StandardButtons standardButtons(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::Ok:
        return QMessageBox::Ok;
    case MessageButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::SaveDiscardCancel:
        return QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
    }
    // Reached only by a value outside the enumerators; an OK button keeps the box closable.
    return QMessageBox::Ok;
}

QMessageBox::Icon boxIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// Takes an int because exec() returns the pressed standard button as one. Each button that
// standardButtons can offer besides Ok has its own case, so a button added there needs one here
// too, or it would be answered as Ok.
MessageAnswer answerOf(int button) {
    switch (button) {
    case QMessageBox::Cancel:
        return MessageAnswer::Cancel;
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    case QMessageBox::Save:
        return MessageAnswer::Save;
    case QMessageBox::Discard:
        return MessageAnswer::Discard;
    default:
        return MessageAnswer::Ok;
    }
}

} // namespace

MessageAnswer showMessageDialog(const Message &message) {
    // Widgets need a QApplication; the cast also yields null when there is no application object
    // or just a QCoreApplication.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()) == nullptr)
        return showOnStandardError(message);
    QMessageBox box(boxIcon(message.icon), message.caption, message.text, standardButtons(message.buttons),
                    QApplication::activeWindow());
    return answerOf(box.exec());
}

void installMessageDialogs() {
    setMessageHandler(showMessageDialog);
}
