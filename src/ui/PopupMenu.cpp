/*
 * Builds a QMenu from a template, giving each action the ControlName of its command id as object
 * name so that MenuCommand can find it by that name.
 */
#include "ui/PopupMenu.h"

#include "ui/DialogBuilder.h"

#include <QMenu>

QMenu* MakePopupMenu(const MenuTemplate& menuTemplate, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    for (const MenuCommandTemplate& command : menuTemplate.commands)
        menu->addAction(QString::fromUtf16(command.text))->setObjectName(ControlName(command.id));
    return menu;
}

QAction* MenuCommand(const QMenu* menu, int id)
{
    return menu->findChild<QAction*>(ControlName(id));
}
