/*
 * Formats 1 January of a Gregorian year as Japanese era and era year with ICU. It returns empty
 * text when ICU reports a failure.
 */
#include "common/EraText.h"

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/unistr.h>

#include <memory>

QString EraYearText(int year)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale("ja_JP@calendar=japanese");
    // This Japanese calendar in UTC is the one the formatter reads the moment with.
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(
        icu::TimeZone::createTimeZone(icu::UnicodeString(u"UTC")), locale, status));
    if (U_FAILURE(status))
        return QString();
    std::unique_ptr<icu::Calendar> gregorian(icu::Calendar::createInstance(
        icu::TimeZone::getGMT()->clone(), icu::Locale("en_US"), status));
    if (U_FAILURE(status))
        return QString();
    gregorian->clear();
    // Noon on 1 January GMT is fixed through a Gregorian calendar, so the moment falls on that day
    // in the UTC calendar too.
    gregorian->set(year, UCAL_JANUARY, 1, 12, 0, 0);
    const UDate moment = gregorian->getTime(status);
    // "y" keeps the plain era year (1 rather than 元) as the Windows date formatter does.
    icu::SimpleDateFormat format(icu::UnicodeString(u"Gy年"), locale, status);
    if (U_FAILURE(status))
        return QString();
    // release hands the calendar to the formatter; until here an early return frees it through the
    // unique_ptr.
    format.adoptCalendar(calendar.release());
    icu::UnicodeString text;
    format.format(moment, text);
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}
