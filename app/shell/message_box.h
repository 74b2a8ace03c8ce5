// The one way the program shows a message box. Model code calls it without
// knowing of widgets; tests replace the handler to read and answer them.
#pragma once

#include <QString>

#include <functional>

enum class MessageIcon { Information, Warning, Error, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, SaveDiscardCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No, Save, Discard };

struct Message {
    QString text;
    QString caption;
    MessageIcon icon;
    MessageButtons buttons;
};

using MessageHandler = std::function<MessageAnswer(const Message &)>;

// Shows a modal message box (user-interface thread only) and returns the
// button pressed. Without a QApplication the text goes to standard error
// and the answer is the first button.
MessageAnswer showMessage(const QString &text, const QString &caption, MessageIcon icon = MessageIcon::Error,
                          MessageButtons buttons = MessageButtons::Ok);

// Replaces the handler and returns the previous one; an empty handler
// restores the message boxes.
MessageHandler setMessageHandler(MessageHandler handler);
