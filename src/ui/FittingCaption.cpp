#include "ui/FittingCaption.h"

#include <QFontMetricsF>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

namespace {

constexpr double SizeStep = 0.5;       // points
constexpr double SmallestShare = 0.75; // of the button's own size

} // namespace

void SetFittingCaption(QPushButton* button, const QString& caption)
{
    button->setFont(QFont()); // the face it inherits, to start from
    QFont font = button->font();
    const QStyle* style = button->style();
    const int clear = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button) +
                      std::max(3, style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) / 2);
    const double room = button->width() - 2 * clear;

    const double own = font.pointSizeF();
    const auto fits = [&](double points) {
        font.setPointSizeF(points);
        return QFontMetricsF(font).horizontalAdvance(caption) <= room;
    };
    double points = own;
    // A face sized in pixels has no size in points to step down from, and keeps its own.
    while (own > 0 && !fits(points) && points - SizeStep >= own * SmallestShare)
        points -= SizeStep;
    if (points != own)
        button->setFont(font);

    const bool whole = QFontMetricsF(font).horizontalAdvance(caption) <= room;
    button->setText(whole ? caption
                          : QFontMetricsF(font).elidedText(caption, Qt::ElideMiddle, room));
    button->setToolTip(whole ? QString() : caption);
    button->setAccessibleName(whole ? QString() : caption);
}
