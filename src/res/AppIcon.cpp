#include "res/AppIcon.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPixmap>

namespace {

QPixmap drawIcon(int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(side / 32.0, side / 32.0);

    // Pages showing at the right edge, then the cover over them.
    painter.setPen(QPen(QColor(120, 120, 120), 1));
    painter.setBrush(QColor(250, 250, 240));
    painter.drawRoundedRect(QRectF(7.5, 3.5, 21, 26), 2, 2);
    painter.setPen(QPen(QColor(30, 90, 55), 1));
    painter.setBrush(QColor(60, 140, 90));
    painter.drawRoundedRect(QRectF(4.5, 2.5, 21, 26), 2, 2);
    // Spine and title plate.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(30, 90, 55));
    painter.drawRect(QRectF(4.5, 2.5, 4, 26));
    painter.setBrush(QColor(220, 250, 220));
    painter.drawRect(QRectF(11, 8, 11, 6));
    // Page marker ribbon.
    painter.setBrush(QColor(200, 40, 40));
    painter.drawPolygon(QPolygonF({QPointF(19, 28), QPointF(22, 28), QPointF(22, 31.5),
                                   QPointF(20.5, 30), QPointF(19, 31.5)}));
    return pixmap;
}

} // namespace

QIcon ApplicationIcon()
{
    // Drawn once, as start-up asks for it more than once; let go with the application, which
    // its pixmaps must not outlive.
    static QIcon icon;
    if (icon.isNull()) {
        for (const int side : {16, 24, 32, 48, 64})
            icon.addPixmap(drawIcon(side));
        qAddPostRoutine([] { icon = QIcon(); });
    }
    return icon;
}
