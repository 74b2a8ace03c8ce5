/*
 * Passes a message to the one handler that currentHandler() holds and setMessageHandler swaps, or
 * prints it when that handler is empty.
 */
#include "core/messages.h"

#include <cstdio>

namespace {

MessageHandler &currentHandler() {
    static MessageHandler handler;
    return handler;
}

} // namespace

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
    // Reached only by a value outside the enumeration, since every enumerator returns above.
    return MessageAnswer::Ok;
}

MessageAnswer showOnStandardError(const Message &message) {
    std::fprintf(stderr, "%s: %s\n", qUtf8Printable(message.caption), qUtf8Printable(message.text));
    return firstButton(message.buttons);
}

MessageAnswer showMessage(const QString &text, const QString &caption, MessageIcon icon, MessageButtons buttons) {
    const Message message{text, caption, icon, buttons};
    const MessageHandler &handler = currentHandler();
    return handler ? handler(message) : showOnStandardError(message);
}

MessageHandler setMessageHandler(MessageHandler handler) {
    MessageHandler previous = std::move(currentHandler());
    // A moved-from std::function is in an unspecified state, so showMessage can rely on the slot
    // again only after this assignment.
    currentHandler() = std::move(handler);
    return previous;
}
