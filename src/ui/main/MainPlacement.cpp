#include "ui/main/MainPlacement.h"

#include <QGuiApplication>

#include <algorithm>

QRect MainWindowPlacement(QSize designedOuter, int bodyWidth, int resultAreaHeight, QRect screen)
{
    const int width = std::max(bodyWidth, designedOuter.width());
    const int height = designedOuter.height() - resultAreaHeight;
    // Integer division truncates towards zero, also for a window wider than the screen.
    return QRect(screen.left() + (screen.width() - width) / 2,
                 screen.top() + (screen.height() - height) / 4, width, height);
}

bool WindowsPlacedByCompositor()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}
