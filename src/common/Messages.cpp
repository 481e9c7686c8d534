/*
 * Routes every message to the one installed presenter, which must be installed before the first
 * ShowMessage.
 */
#include "common/Messages.h"

#include <QtGlobal>

namespace {
MessagePresenter* g_presenter = nullptr;
}

void InstallMessagePresenter(MessagePresenter* presenter)
{
    g_presenter = presenter;
}

MessageAnswer ShowMessage(const QString& text, const QString& title, MessageIcon icon,
                          MessageButtons buttons)
{
    // With no presenter the program stops rather than answer for the user.
    if (!g_presenter)
        qFatal("ShowMessage called before a message presenter was installed");
    return g_presenter->present(MessageRequest{text, title, icon, buttons});
}

QString ApplicationName()
{
    return QStringLiteral("Velquist");
}
