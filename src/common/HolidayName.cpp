#include "common/HolidayName.h"

namespace {

QString name(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// The law took effect on 1948/07/20; the 1973 amendment brought substitute holidays, the 1985
// one the days between two holidays, and the 2007 one moved a substitute holiday past any
// holidays that follow the Sunday.
const QDate LawStart(1948, 7, 20);
const QDate SubstituteStart(1973, 4, 12);
const QDate BetweenStart(1985, 12, 27);
constexpr int RevisionOf2007 = 2007;

struct OneOffDay
{
    int year;
    int month;
    int day;
    const char16_t* name;
};

// Days made holidays by laws of their own, under the short names the government's lists give
// them. Those of 2019 count as holidays for the substitute and in-between rules, which is what
// makes 2019/04/30 and 2019/05/02 "国民の休日".
constexpr OneOffDay OneOffDays[] = {
    {1959, 4, 10, u"結婚の儀"}, {1989, 2, 24, u"大喪の礼"},      {1990, 11, 12, u"即位礼正殿の儀"},
    {1993, 6, 9, u"結婚の儀"},  {2019, 5, 1, u"天皇の即位の日"}, {2019, 10, 22, u"即位礼正殿の儀"},
};

// The day of the month of the `nth` Monday ("Happy Monday" holidays).
int nthMonday(int year, int month, int nth)
{
    const int firstWeekday = QDate(year, month, 1).dayOfWeek(); // Monday is 1
    return 1 + (8 - firstWeekday) % 7 + 7 * (nth - 1);
}

// The equinox days by the approximation  day = int(c + 0.242194 (Y - 1980) - int((Y - 1980) / 4))
// with a constant per period; the leap-day term is floored, as the calendar's leap years shift
// the equinox by a day. 0 outside 1900-2150, where the constants are not known.
int equinoxDay(int year, double before1980, double until2099, double until2150)
{
    double constant = 0;
    if (year >= 1900 && year <= 1979)
        constant = before1980;
    else if (year >= 1980 && year <= 2099)
        constant = until2099;
    else if (year >= 2100 && year <= 2150)
        constant = until2150;
    else
        return 0;
    const int years = year - 1980;
    const int leapDays = years >= 0 ? years / 4 : -((3 - years) / 4);
    return static_cast<int>(constant + 0.242194 * years - leapDays);
}

int vernalEquinoxDay(int year)
{
    return equinoxDay(year, 20.8357, 20.8431, 21.8510);
}

int autumnalEquinoxDay(int year)
{
    return equinoxDay(year, 23.2588, 23.2488, 24.2488);
}

// A holiday the law names ("国民の祝日"), or a day of the special laws.
QString namedHoliday(const QDate& date)
{
    if (date < LawStart)
        return QString();
    const int y = date.year();
    const int m = date.month();
    const int d = date.day();
    for (const OneOffDay& oneOff : OneOffDays) {
        if (oneOff.year == y && oneOff.month == m && oneOff.day == d)
            return name(oneOff.name);
    }
    switch (m) {
    case 1:
        if (d == 1)
            return name(u"元日");
        if (d == (y <= 1999 ? 15 : nthMonday(y, 1, 2)))
            return name(u"成人の日");
        break;
    case 2:
        if (d == 11 && y >= 1967)
            return name(u"建国記念の日");
        if (d == 23 && y >= 2020)
            return name(u"天皇誕生日");
        break;
    case 3:
        if (d == vernalEquinoxDay(y))
            return name(u"春分の日");
        break;
    case 4:
        if (d == 29)
            return name(y <= 1988 ? u"天皇誕生日" : y <= 2006 ? u"みどりの日" : u"昭和の日");
        break;
    case 5:
        if (d == 3)
            return name(u"憲法記念日");
        if (d == 4 && y >= 2007)
            return name(u"みどりの日");
        if (d == 5)
            return name(u"こどもの日");
        break;
    case 7:
        // 2020 and 2021 moved three holidays next to the Olympic Games.
        if (y == 2020)
            return d == 23 ? name(u"海の日") : d == 24 ? name(u"スポーツの日") : QString();
        if (y == 2021)
            return d == 22 ? name(u"海の日") : d == 23 ? name(u"スポーツの日") : QString();
        if ((y >= 1996 && y <= 2002 && d == 20) || (y >= 2003 && d == nthMonday(y, 7, 3)))
            return name(u"海の日");
        break;
    case 8:
        if (y >= 2016 && d == (y == 2020 ? 10 : y == 2021 ? 8 : 11))
            return name(u"山の日");
        break;
    case 9:
        if ((y >= 1966 && y <= 2002 && d == 15) || (y >= 2003 && d == nthMonday(y, 9, 3)))
            return name(u"敬老の日");
        if (d == autumnalEquinoxDay(y))
            return name(u"秋分の日");
        break;
    case 10:
        if (y >= 1966 && y <= 1999 && d == 10)
            return name(u"体育の日");
        if (y >= 2000 && y <= 2019 && d == nthMonday(y, 10, 2))
            return name(u"体育の日");
        if (y >= 2022 && d == nthMonday(y, 10, 2))
            return name(u"スポーツの日");
        break;
    case 11:
        if (d == 3)
            return name(u"文化の日");
        if (d == 23)
            return name(u"勤労感謝の日");
        break;
    case 12:
        if (d == 23 && y >= 1989 && y <= 2018)
            return name(u"天皇誕生日");
        break;
    default:
        break;
    }
    return QString();
}

bool isNamedHoliday(const QDate& date)
{
    return !namedHoliday(date).isEmpty();
}

// A holiday on a Sunday gives the next day off; since 2007 the first day after it that is no
// holiday itself.
bool isSubstituteHoliday(const QDate& date)
{
    if (date.year() < RevisionOf2007) {
        const QDate sunday = date.addDays(-1);
        return sunday >= SubstituteStart && sunday.dayOfWeek() == Qt::Sunday &&
               isNamedHoliday(sunday);
    }
    for (QDate day = date.addDays(-1); isNamedHoliday(day); day = day.addDays(-1)) {
        if (day.dayOfWeek() == Qt::Sunday)
            return true;
    }
    return false;
}

// A day between two holidays is a day off; until 2007 not when it is a Sunday.
bool isBetweenHolidays(const QDate& date)
{
    if (date < BetweenStart || (date.year() < RevisionOf2007 && date.dayOfWeek() == Qt::Sunday))
        return false;
    return isNamedHoliday(date.addDays(-1)) && isNamedHoliday(date.addDays(1));
}

} // namespace

QString HolidayName(const QDate& date)
{
    if (!date.isValid())
        return QString();
    QString named = namedHoliday(date);
    if (!named.isEmpty())
        return named;
    if (isSubstituteHoliday(date))
        return name(u"振替休日");
    if (isBetweenHolidays(date))
        return name(u"国民の休日");
    return QString();
}
