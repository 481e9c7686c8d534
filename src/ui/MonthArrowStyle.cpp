#include "ui/MonthArrowStyle.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QWidget>

namespace {

// A triangle pointing left or right, centred in the icon's box and drawn at the size asked for,
// in the colour of the month header's text; paler where the calendar can turn no further.
class ArrowIconEngine final : public QIconEngine
{
public:
    ArrowIconEngine(Qt::ArrowType direction, const QColor& colour)
        : m_direction(direction), m_colour(colour)
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        QColor colour = m_colour;
        if (mode == QIcon::Disabled)
            colour.setAlphaF(0.4f);
        const qreal height = rect.height() * 0.625;
        const qreal width = height * 0.55;
        const QPointF centre = QRectF(rect).center();
        const qreal tip = m_direction == Qt::LeftArrow ? -width / 2 : width / 2;
        const QPointF corners[] = {
            centre + QPointF(tip, 0),
            centre + QPointF(-tip, -height / 2),
            centre + QPointF(-tip, height / 2),
        };
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(colour);
        painter->drawPolygon(corners, 3);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap picture(size);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        paint(&painter, QRect(QPoint(), size), mode, state);
        return picture;
    }

    QIconEngine* clone() const override { return new ArrowIconEngine(m_direction, m_colour); }

private:
    Qt::ArrowType m_direction;
    QColor m_colour;
};

} // namespace

MonthArrowStyle::MonthArrowStyle(const QString& baseKey) : QProxyStyle(baseKey) {}

QIcon MonthArrowStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                    const QWidget* widget) const
{
    if (icon != SP_ArrowLeft && icon != SP_ArrowRight)
        return QProxyStyle::standardIcon(icon, option, widget);
    // The month header is painted in the selection colour, its text in the selected text's.
    const QPalette colours = widget ? widget->palette() : QApplication::palette();
    return QIcon(new ArrowIconEngine(icon == SP_ArrowLeft ? Qt::LeftArrow : Qt::RightArrow,
                                     colours.color(QPalette::Active, QPalette::HighlightedText)));
}

void InstallMonthArrowStyle()
{
    // A style of its own: the application deletes the style it replaces.
    QApplication::setStyle(new MonthArrowStyle(QApplication::style()->name()));
}
