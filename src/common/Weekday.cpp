/*
 * Maps a Sunday-first index to its one-character name; out of range gives empty text.
 */
#include "common/Weekday.h"

QString WeekdayName(int sundayFirstIndex)
{
    static const char16_t* const names[] = {u"日", u"月", u"火", u"水", u"木", u"金", u"土"};
    if (sundayFirstIndex < 0 || sundayFirstIndex > 6)
        return QString();
    return QString::fromUtf16(names[sundayFirstIndex]);
}

QString WeekdayNameOf(QDate date)
{
    // 7 % 7 makes Qt's Sunday index 0; Monday 1 stays 1.
    return WeekdayName(date.dayOfWeek() % 7); // Qt counts Monday 1 .. Sunday 7
}
