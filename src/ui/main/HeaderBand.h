#pragma once

#include "ui/main/DayHeader.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QRect>
#include <QString>

class QPainter;

// The coloured band with the day header in the window's top-left corner. It grows to fit the
// longest header seen and never shrinks while the window is open.
class HeaderBand
{
public:
    // Takes the shown day's kind and header; `measure` is the window's own font, as the band
    // has always been sized by it. Returns the rectangle to repaint.
    QRect setDay(DayKind kind, const QString& text, const QFontMetrics& measure);

    // The band and its text, written in `headerFont`; a text too wide for the band's widest
    // place is written smaller.
    void paint(QPainter& painter, const QFont& headerFont) const;

    // Where the band must end at the latest: the label to its right. A holiday's name can make
    // the header longer than the room there.
    void setRightLimit(int right) { m_rightLimit = right; }

    DayKind kind() const { return m_kind; }
    const QString& text() const { return m_text; }
    int widthExtent() const { return m_widthExtent; }
    int heightExtent() const { return m_heightExtent; }

    static QColor fillColour(DayKind kind);
    static QColor textColour(DayKind kind);

    static constexpr int Margin = 4;
    static constexpr int TextTop = 10;

private:
    DayKind m_kind = DayKind::Today;
    QString m_text;
    int m_widthExtent = 0;
    int m_heightExtent = 0;
    int m_rightLimit = 0; // none
};
