// The one way the program reports a message and asks a question. Code of
// every layer calls it without knowing of widgets: the shell installs the
// handler that shows message boxes, tests install one that reads and
// answers them.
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

// Hands the message to the installed handler (user-interface thread only)
// and returns its answer. Without a handler the text goes to standard error
// and the answer is the first button.
MessageAnswer showMessage(const QString &text, const QString &caption, MessageIcon icon = MessageIcon::Error,
                          MessageButtons buttons = MessageButtons::Ok);

// Replaces the handler and returns the previous one; an empty handler
// restores standard error.
MessageHandler setMessageHandler(MessageHandler handler);

// What a message answers when nobody can be asked: Ok, Yes or Save.
MessageAnswer firstButton(MessageButtons buttons);
// Writes "caption: text" to standard error and returns the first button.
MessageAnswer showOnStandardError(const Message &message);
