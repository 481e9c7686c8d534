/*
 * present records each request, runs the whenShown hook, then answers from the queue or with a
 * default.
 */
#include "support/ScriptedMessages.h"

ScriptedMessages::ScriptedMessages()
{
    InstallMessagePresenter(this);
}

ScriptedMessages::~ScriptedMessages()
{
    InstallMessagePresenter(nullptr);
}

MessageAnswer ScriptedMessages::present(const MessageRequest& request)
{
    m_shown.append(request);
    if (m_whenShown)
        m_whenShown(request);
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    // With no queued answer: Ok for a message with only an Ok button, Cancel for any other
    // buttons.
    return request.buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
}
