#pragma once

#include <QPoint>

#include <functional>

class QMenu;
class QWidget;

// Asks `widget` for its context menu at `at` (its own coordinates), as a right click there does,
// with the cursor moved there too. `withMenu` runs on the menu once it is up, and may trigger a
// command; the menu is closed after. False when no menu came up. Whether the widget runs its
// menu modally or not, all is over when this returns: nothing is left to fire later.
bool DriveContextMenu(QWidget* widget, QPoint at, const std::function<void(QMenu*)>& withMenu);
