#include "res/AppIcon.h"

#include <QPainter>
#include <QPixmap>

namespace {

// Drawn on a 32-unit grid and scaled, so every size shows the same notebook.
QPixmap notebook(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 32.0, size / 32.0);

    const QColor ink(0, 50, 50);
    painter.setPen(QPen(ink, 1.5));
    painter.setBrush(QColor(200, 220, 200));
    painter.drawRoundedRect(QRectF(6, 2.5, 21, 27), 2, 2);
    painter.setBrush(QColor(0, 128, 0));
    painter.drawRect(QRectF(6, 2.5, 4, 27)); // spine
    painter.setPen(QPen(ink, 1.2));
    for (int line = 0; line < 4; ++line)
        painter.drawLine(QPointF(13, 9 + line * 5), QPointF(24, 9 + line * 5));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 30, 30));
    painter.drawPolygon(QPolygonF({QPointF(20, 2.5), QPointF(24, 2.5), QPointF(24, 12),
                                   QPointF(22, 10), QPointF(20, 12)})); // ribbon
    return pixmap;
}

} // namespace

QIcon ApplicationIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64})
        icon.addPixmap(notebook(size));
    return icon;
}
