#pragma once

#include "common/Messages.h"

#include <QList>

// Records every message and answers from a queue (Ok, or Cancel for choices, when empty).
// Installs itself for its lifetime.
class ScriptedMessages final : public MessagePresenter
{
public:
    ScriptedMessages();
    ~ScriptedMessages() override;

    void answerNext(MessageAnswer answer) { m_answers.append(answer); }
    MessageAnswer present(const MessageRequest& request) override;

    const QList<MessageRequest>& shown() const { return m_shown; }
    void clear() { m_shown.clear(); }

private:
    QList<MessageAnswer> m_answers;
    QList<MessageRequest> m_shown;
};
