/*
 * Keeps and paints the day-header band. setDay records the day's kind and text and widens the
 * band's extents, which only grow and stop at the right limit when one is set. paint fills a
 * rectangle with rounded top corners in the kind's colour and writes the text centred on it, in a
 * smaller font when the band is capped and still too narrow.
 */
#include "ui/main/HeaderBand.h"

#include <QPainter>

#include <algorithm>

QColor HeaderBand::fillColour(DayKind kind)
{
    switch (kind) {
    case DayKind::Today:
        return QColor(255, 255, 240);
    case DayKind::Past:
        return QColor(255, 255, 0);
    case DayKind::Future:
        return QColor(0, 255, 255);
    }
    return QColor();
}

QColor HeaderBand::textColour(DayKind kind)
{
    switch (kind) {
    case DayKind::Today:
        return QColor(0, 50, 50);
    case DayKind::Past:
        return QColor(0, 150, 150);
    case DayKind::Future:
        return QColor(255, 0, 255);
    }
    return QColor();
}

namespace {

// `font` made small enough for `text` to take no more than `width` pixels.
QFont fittedFont(QFont font, const QString& text, int width)
{
    // A font set in pixels is scaled in whole pixels and a point font in fractional points, so the
    // font keeps the unit it came with.
    const bool inPixels = font.pixelSize() > 0;
    const double size = inPixels ? font.pixelSize() : font.pointSizeF();
    // Starts from the size scaled by the width ratio: 12 points with text 300 wide in a room of
    // 200 gives 8. It then steps down half a unit until the text fits or the size would drop below
    // 1.
    for (double scaled = size * width / QFontMetrics(font).horizontalAdvance(text); scaled >= 1;
         scaled -= 0.5) {
        if (inPixels)
            font.setPixelSize(static_cast<int>(scaled));
        else
            font.setPointSizeF(scaled);
        if (QFontMetrics(font).horizontalAdvance(text) <= width)
            break;
    }
    return font;
}

} // namespace

QRect HeaderBand::setDay(DayKind kind, const QString& text, const QFontMetrics& measure)
{
    m_kind = kind;
    m_text = text;
    // The factor 1.17 leaves room around the text: a header 200 pixels wide makes the band at
    // least 234 wide.
    m_widthExtent =
        std::max(m_widthExtent, static_cast<int>(measure.horizontalAdvance(text) * 1.17));
    if (m_rightLimit > 0)
        m_widthExtent = std::min(m_widthExtent, m_rightLimit);
    m_heightExtent = std::max(m_heightExtent, static_cast<int>(measure.height() * 1.7));
    // The rectangle ends one pixel inside the extents, since QRect's two-point constructor
    // includes its bottom-right corner.
    return QRect(QPoint(Margin, Margin), QPoint(m_widthExtent - 1, m_heightExtent - 1));
}

void HeaderBand::paint(QPainter& painter, const QFont& headerFont) const
{
    const int left = Margin;
    const int right = m_widthExtent;
    const int bottom = m_heightExtent;
    if (right <= left || bottom <= left)
        return;

    // A rectangle with rounded top corners of radius 8: two quarter pies and two rectangles,
    // right and bottom edges exclusive.
    painter.save();
    const QColor fill = fillColour(m_kind);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPie(QRect(left, left, 16, 16), 90 * 16, 90 * 16);
    painter.drawPie(QRect(right - 16, left, 16, 16), 0, 90 * 16);
    painter.fillRect(QRect(QPoint(left + 7, left), QPoint(right - 9, left + 7)), fill);
    painter.fillRect(QRect(QPoint(left, left + 7), QPoint(right - 1, bottom - 1)), fill);

    QFont font = headerFont;
    const int room = right - 2 * Margin;
    // Only a band already capped at the right limit can be too narrow, because otherwise setDay
    // widened it to fit.
    if (m_rightLimit > 0 && right >= m_rightLimit &&
        QFontMetrics(font).horizontalAdvance(m_text) > room)
        font = fittedFont(font, m_text, room);
    painter.setFont(font);
    painter.setPen(textColour(m_kind));
    const QFontMetrics metrics(font);
    const int textWidth = metrics.horizontalAdvance(m_text);
    // The text is centred between x 0 and the band's right end. Text wider than that starts a
    // tenth of the line height in.
    const int x =
        right >= textWidth ? (right - textWidth) / 2 : static_cast<int>(metrics.height() * 0.1);
    painter.drawText(x, TextTop + metrics.ascent(), m_text);
    painter.restore();
}
