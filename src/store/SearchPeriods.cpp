/*
 * Builds the period box lists, each headed by the all-choice item, with years counted down and
 * months and days as two-digit numbers.
 */
#include "store/SearchPeriods.h"

#include "common/Dates.h"
#include "common/TextFields.h"
#include "store/SearchRequest.h"

namespace {

QStringList twoDigitItems(int last)
{
    QStringList items{AllChoiceText()};
    for (int n = 1; n <= last; ++n)
        items.append(QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
    return items;
}

} // namespace

QStringList SearchYearItems(const QString& firstYearText, int thisYear)
{
    const int firstYear =
        IsValidStartYear(firstYearText, thisYear) ? LeadingNumber(firstYearText) : thisYear;
    QStringList items{AllChoiceText()};
    // A first year of 2019 with this year 2021 gives 全, 2021, 2020, 2019.
    for (int year = thisYear; year >= firstYear; --year)
        items.append(QString::number(year));
    return items;
}

QStringList SearchMonthItems()
{
    return twoDigitItems(12);
}

QStringList SearchDayItems()
{
    return twoDigitItems(31);
}
