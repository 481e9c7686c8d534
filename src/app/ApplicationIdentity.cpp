#include "app/ApplicationIdentity.h"

#include "common/Messages.h"
#include "res/AppIcon.h"

#include <QGuiApplication>

QString DesktopEntryId()
{
    return QStringLiteral(VELQUIST_APP_ID);
}

void SetApplicationIdentity()
{
    // Qt would take the name from argv[0]; on X11 it also becomes the window class, which the
    // desktop entry's StartupWMClass names.
    QGuiApplication::setApplicationName(ApplicationName());
    // On Wayland the desktop file name is the windows' app id.
    QGuiApplication::setDesktopFileName(DesktopEntryId());
    QGuiApplication::setWindowIcon(ApplicationIcon());
}
