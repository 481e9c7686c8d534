#pragma once

#include "common/Messages.h"

#include <QList>

#include <functional>

// Records every message and answers from a queue (Ok, or Cancel for choices, when empty).
// Installs itself for its lifetime.
class ScriptedMessages final : public MessagePresenter
{
public:
    ScriptedMessages();
    ~ScriptedMessages() override;

    void answerNext(MessageAnswer answer) { m_answers.append(answer); }
    // Runs `act` as each message comes up, before it is answered: what a person might do
    // meanwhile.
    void whenShown(std::function<void(const MessageRequest&)> act) { m_whenShown = std::move(act); }
    MessageAnswer present(const MessageRequest& request) override;

    const QList<MessageRequest>& shown() const { return m_shown; }
    void clear() { m_shown.clear(); }

private:
    QList<MessageAnswer> m_answers;
    std::function<void(const MessageRequest&)> m_whenShown;
    QList<MessageRequest> m_shown;
};
