/*
 * Turns a shown date into the header line. ClassifyDay compares it with today, DayKindLabel names
 * that kind, and DayHeaderText builds the line from the label, the year and its era year, the
 * month, the zero-padded day and the weekday, then adds any holiday name.
 */
#include "ui/main/DayHeader.h"

#include "common/Dates.h"
#include "common/HolidayName.h"

DayKind ClassifyDay(QDate shown, QDate today)
{
    if (shown == today)
        return DayKind::Today;
    return shown < today ? DayKind::Past : DayKind::Future;
}

QString DayKindLabel(DayKind kind)
{
    switch (kind) {
    case DayKind::Today:
        return QStringLiteral("本日");
    case DayKind::Past:
        return QStringLiteral("過去");
    case DayKind::Future:
        return QStringLiteral("未来");
    }
    // Reached only by a value outside the three kinds, which gets an empty label.
    return QString();
}

QString DayHeaderText(DayKind kind, QDate shown)
{
    // The day is padded to two digits with '0', so the 5th reads "05".
    QString header = QStringLiteral("%1 %2(%3) %4月%5日(%6)")
                         .arg(DayKindLabel(kind), QString::number(shown.year()),
                              EraYearText(shown.year()), QString::number(shown.month()),
                              QStringLiteral("%1").arg(shown.day(), 2, 10, QLatin1Char('0')),
                              WeekdayNameOf(shown));
    const QString holiday = HolidayName(shown);
    if (!holiday.isEmpty())
        header += QLatin1Char(' ') + holiday;
    return header;
}
