#pragma once

#include "res/Menu139.h"

class QAction;
class QMenu;
class QWidget;

// A popup menu made from its template; each action's objectName is its command id.
QMenu* MakePopupMenu(const MenuTemplate& menuTemplate, QWidget* parent);

// The action of command `id` in `menu`; nullptr when it has none.
QAction* MenuCommand(const QMenu* menu, int id);
