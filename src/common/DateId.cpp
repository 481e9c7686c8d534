/*
 * Converts dates to DateID text and back.
 */
#include "common/DateId.h"

#include "common/LeadingNumber.h"
#include "common/TextSplit.h"

QString MakeDateId(QDate date)
{
    // Zero padding keeps widths fixed: 5 January 2026 gives "2026/01/05".
    return QStringLiteral("%1/%2/%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QDate ParseDateId(const QString& dateId)
{
    // A part without digits reads as 0, and QDate then makes the date invalid.
    const QStringList parts = SplitInto(dateId, QLatin1Char('/'), 3);
    return QDate(LeadingNumber(parts[0]), LeadingNumber(parts[1]), LeadingNumber(parts[2]));
}
