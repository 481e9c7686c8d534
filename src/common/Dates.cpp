#include "common/Dates.h"

#include "common/TextFields.h"

#include <QHash>
#include <QMutex>

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/unistr.h>

#include <memory>

QString MakeDateId(QDate date)
{
    return QStringLiteral("%1/%2/%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QDate ParseDateId(const QString& dateId)
{
    const QStringList parts = SplitInto(dateId, QLatin1Char('/'), 3);
    return QDate(LeadingNumber(parts[0]), LeadingNumber(parts[1]), LeadingNumber(parts[2]));
}

QString WeekdayName(int sundayFirstIndex)
{
    static const char16_t* const names[] = {u"日", u"月", u"火", u"水", u"木", u"金", u"土"};
    if (sundayFirstIndex < 0 || sundayFirstIndex > 6)
        return QString();
    return QString::fromUtf16(names[sundayFirstIndex]);
}

QString WeekdayNameOf(QDate date)
{
    return WeekdayName(date.dayOfWeek() % 7); // Qt counts Monday 1 .. Sunday 7
}

namespace {

QString FormatEraYear(int year)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale("ja_JP@calendar=japanese");
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(
        icu::TimeZone::createTimeZone(icu::UnicodeString(u"UTC")), locale, status));
    if (U_FAILURE(status))
        return QString();
    std::unique_ptr<icu::Calendar> gregorian(icu::Calendar::createInstance(
        icu::TimeZone::getGMT()->clone(), icu::Locale("en_US"), status));
    if (U_FAILURE(status))
        return QString();
    gregorian->clear();
    gregorian->set(year, UCAL_JANUARY, 1, 12, 0, 0);
    const UDate moment = gregorian->getTime(status);
    // "y" keeps the plain era year (1 rather than 元) as the Windows date formatter does.
    icu::SimpleDateFormat format(icu::UnicodeString(u"Gy年"), locale, status);
    if (U_FAILURE(status))
        return QString();
    format.adoptCalendar(calendar.release());
    icu::UnicodeString text;
    format.format(moment, text);
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

} // namespace

QString EraYearText(int year)
{
    // Making the formatter costs more than the rest of showing a day, and a year's era text
    // never changes: each year is formatted once (the start-up warms the current one up).
    static QMutex lock;
    static QHash<int, QString> known;
    const QMutexLocker locker(&lock);
    const auto found = known.constFind(year);
    if (found != known.cend())
        return *found;
    const QString text = FormatEraYear(year);
    if (!text.isEmpty())
        known.insert(year, text);
    return text;
}

bool IsValidStartYear(const QString& yearText, int currentYear)
{
    const int year = LeadingNumber(yearText);
    return year >= 1000 && year <= currentYear;
}
