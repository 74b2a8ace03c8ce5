/*
 * Puts a message to the user and returns the button chosen, or lets an installed handler answer
 * instead. showMessage packs its arguments into a Message and picks the route: the handler if one
 * is set, else showBox. showBox maps the buttons and the icon to Qt's values, runs the box and
 * maps the pressed button back. The only state is the process-wide handler, which
 * setMessageHandler swaps.
 */
#include "message_box.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

namespace {

// Local to the function, the handler is built on first use, so even another file's static
// initialiser can set it. It starts empty, which selects the real boxes.
MessageHandler &currentHandler() {
    static MessageHandler handler;
    return handler;
}

MessageAnswer firstButton(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::Ok:
    case MessageButtons::OkCancel:
        return MessageAnswer::Ok;
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel:
        return MessageAnswer::Yes;
    case MessageButtons::SaveDiscardCancel:
        return MessageAnswer::Save;
    }
    return MessageAnswer::Ok;
}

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

// An id without a case of its own, Ok among them, counts as Ok, so a button added to
// standardButtons needs a case here too.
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

MessageAnswer showBox(const Message &message) {
    // The cast fails for a plain QCoreApplication as well as for no application at all: in both
    // cases no widget may be created.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()) == nullptr) {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(message.caption), qUtf8Printable(message.text));
        return firstButton(message.buttons);
    }
    QMessageBox box(boxIcon(message.icon), message.caption, message.text, standardButtons(message.buttons),
                    QApplication::activeWindow());
    return answerOf(box.exec());
}

} // namespace

MessageAnswer showMessage(const QString &text, const QString &caption, MessageIcon icon, MessageButtons buttons) {
    const Message message{text, caption, icon, buttons};
    const MessageHandler &handler = currentHandler();
    return handler ? handler(message) : showBox(message);
}

MessageHandler setMessageHandler(MessageHandler handler) {
    // The old handler is moved out before the slot is overwritten, so the caller can pass it back
    // later to restore it.
    MessageHandler previous = std::move(currentHandler());
    currentHandler() = std::move(handler);
    return previous;
}
