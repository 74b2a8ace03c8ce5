// Records the message boxes shown while it lives and answers each with a
// fixed button.
#pragma once

#include <vector>

#include "core/messages.h"

class MessageRecorder {
public:
    explicit MessageRecorder(MessageAnswer answer = MessageAnswer::Ok)
        : m_previous(setMessageHandler([this, answer](const Message &m) {
              messages.push_back(m);
              return answer;
          })) {}
    ~MessageRecorder() { setMessageHandler(std::move(m_previous)); }
    MessageRecorder(const MessageRecorder &) = delete;
    MessageRecorder &operator=(const MessageRecorder &) = delete;

    std::vector<Message> messages;

private:
    MessageHandler m_previous;
};
