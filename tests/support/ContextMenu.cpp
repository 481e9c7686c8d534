#include "support/ContextMenu.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>
#include <QTimer>
#include <QWidget>

bool DriveContextMenu(QWidget* widget, QPoint at, const std::function<void(QMenu*)>& withMenu)
{
    bool shown = false;
    const auto handleOpenMenu = [&shown, &withMenu] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (shown || !menu)
            return;
        shown = true;
        withMenu(menu);
        menu->close();
    };
    // A modal menu is met inside its own event loop, on a turn of this timer.
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, &watch, [&watch, &shown, &handleOpenMenu] {
        handleOpenMenu();
        if (shown)
            watch.stop();
    });
    watch.start();
    const QPoint global = widget->mapToGlobal(at);
    QCursor::setPos(global);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, global);
    QApplication::sendEvent(widget, &event);
    watch.stop();
    // One that is merely popped up is still open here.
    handleOpenMenu();
    return shown;
}
