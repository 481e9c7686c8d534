/*
 * Checks HolidayName, which maps a QDate to the name of the Japanese holiday on it or to an empty
 * string, against a table of single dates and against a count per year. The data function fills a
 * date and name table through the helpers row and s, and holidayName compares each row with what
 * HolidayName returns. The count test walks every day of chosen years and counts names other than
 * substitute and in-between days. An invalid QDate must give no name at all.
 */
#include "common/HolidayName.h"

#include <QTest>

namespace {

// Turns a char16_t literal into a QString, so rows can hold the Japanese names as written; u""
// gives an empty string, which stands for "no holiday".
QString s(const char16_t* text)
{
    return QString::fromUtf16(text);
}

void row(const char* tag, int year, int month, int day, const char16_t* name)
{
    // Appends one row whose columns follow the order declared in holidayName_data: the date first,
    // then the expected name.
    QTest::newRow(tag) << QDate(year, month, day) << s(name);
}

} // namespace

// Each rule at its first and last year, the days around its changes, the substitute and
// in-between holidays, the days of the special laws and equinox days over the decades.
class HolidayNameTest : public QObject
{
    Q_OBJECT
private slots:
    void holidayName_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("name");

        // An ordinary weekday well inside the covered years, so an empty result here means the
        // function does not simply name every date.
        row("no holiday", 2026, 12, 16, u"");
        row("before the law: 1948 new year", 1948, 1, 1, u"");
        row("before the law: 1948/04/29", 1948, 4, 29, u"");
        row("before the law: 1948/05/05", 1948, 5, 5, u"");
        row("first year: autumn equinox 1948", 1948, 9, 23, u"秋分の日");
        row("first year: culture day 1948", 1948, 11, 3, u"文化の日");
        row("first year: labour thanksgiving 1948", 1948, 11, 23, u"勤労感謝の日");
        row("new year 1949", 1949, 1, 1, u"元日");
        row("new year 2026", 2026, 1, 1, u"元日");

        row("coming of age: first, 15th", 1949, 1, 15, u"成人の日");
        row("coming of age: last 15th", 1999, 1, 15, u"成人の日");
        // 2000-01-15 was a Saturday and no longer the holiday, because from 2000 the day is the
        // second Monday, the 10th that year as the next row expects.
        row("coming of age: 15th no more in 2000", 2000, 1, 15, u"");
        row("coming of age: 2nd Monday 2000", 2000, 1, 10, u"成人の日");
        row("coming of age: 2nd Monday 2026", 2026, 1, 12, u"成人の日");

        row("foundation day: not yet in 1966", 1966, 2, 11, u"");
        row("foundation day: first", 1967, 2, 11, u"建国記念の日");
        row("foundation day 2026", 2026, 2, 11, u"建国記念の日");

        row("emperor's birthday: Showa, first", 1949, 4, 29, u"天皇誕生日");
        row("emperor's birthday: Showa, last", 1988, 4, 29, u"天皇誕生日");
        row("greenery day on 04/29: first", 1989, 4, 29, u"みどりの日");
        row("greenery day on 04/29: last", 2006, 4, 29, u"みどりの日");
        row("showa day: first", 2007, 4, 29, u"昭和の日");
        row("emperor's birthday: Heisei, not in 1988", 1988, 12, 23, u"");
        row("emperor's birthday: Heisei, first", 1989, 12, 23, u"天皇誕生日");
        // 2018-12-23 was a Sunday, which is why 2018-12-24 appears further down as a substitute
        // day.
        row("emperor's birthday: Heisei, last (Sunday)", 2018, 12, 23, u"天皇誕生日");
        row("emperor's birthday: none in 2019 (12/23)", 2019, 12, 23, u"");
        row("emperor's birthday: none in 2019 (02/23)", 2019, 2, 23, u"");
        row("emperor's birthday: Reiwa, first (Sunday)", 2020, 2, 23, u"天皇誕生日");
        row("emperor's birthday: Reiwa 2026", 2026, 2, 23, u"天皇誕生日");

        row("constitution day: first", 1949, 5, 3, u"憲法記念日");
        row("children's day: first", 1949, 5, 5, u"こどもの日");
        row("greenery day on 05/04: first", 2007, 5, 4, u"みどりの日");

        row("marine day: not before 1996", 1995, 7, 20, u"");
        row("marine day: first, 20th", 1996, 7, 20, u"海の日");
        row("marine day: last 20th", 2002, 7, 20, u"海の日");
        row("marine day: 3rd Monday 2003", 2003, 7, 21, u"海の日");
        row("marine day: 20th no more in 2003", 2003, 7, 20, u"");
        // In 2020 and 2021 marine, sports and mountain day sit on fixed moved dates, and the tests
        // also expect their regular dates in those years to be empty, so a rule that only adds the
        // moved day would fail.
        row("marine day: moved in 2020", 2020, 7, 23, u"海の日");
        row("marine day: not on its Monday in 2020", 2020, 7, 20, u"");
        row("marine day: moved in 2021", 2021, 7, 22, u"海の日");
        row("marine day: not on its Monday in 2021", 2021, 7, 19, u"");
        row("marine day: back on its Monday in 2022", 2022, 7, 18, u"海の日");

        row("mountain day: not before 2016", 2015, 8, 11, u"");
        row("mountain day: first", 2016, 8, 11, u"山の日");
        row("mountain day: moved in 2020", 2020, 8, 10, u"山の日");
        row("mountain day: not on the 11th in 2020", 2020, 8, 11, u"");
        row("mountain day: moved in 2021 (Sunday)", 2021, 8, 8, u"山の日");
        row("mountain day: not on the 11th in 2021", 2021, 8, 11, u"");
        row("mountain day 2022", 2022, 8, 11, u"山の日");

        row("respect for the aged: not before 1966", 1965, 9, 15, u"");
        row("respect for the aged: first, 15th", 1966, 9, 15, u"敬老の日");
        row("respect for the aged: last 15th (Sunday)", 2002, 9, 15, u"敬老の日");
        row("respect for the aged: 3rd Monday 2003", 2003, 9, 15, u"敬老の日");
        row("respect for the aged: 3rd Monday 2026", 2026, 9, 21, u"敬老の日");

        row("sports day: not before 1966", 1965, 10, 10, u"");
        row("sports day: first, 10th", 1966, 10, 10, u"体育の日");
        row("sports day: last 10th (Sunday)", 1999, 10, 10, u"体育の日");
        row("sports day: 2nd Monday 2000", 2000, 10, 9, u"体育の日");
        row("sports day: last under its old name", 2019, 10, 14, u"体育の日");
        row("sports day: moved in 2020", 2020, 7, 24, u"スポーツの日");
        row("sports day: not in October 2020", 2020, 10, 12, u"");
        row("sports day: moved in 2021", 2021, 7, 23, u"スポーツの日");
        row("sports day: not in October 2021", 2021, 10, 11, u"");
        row("sports day: October again in 2022", 2022, 10, 10, u"スポーツの日");

        // Each of these is a one-off day, and the last row checks that such a day does not repeat
        // in another year on the same month and day.
        row("days of the special laws: 1959", 1959, 4, 10, u"結婚の儀");
        row("days of the special laws: 1989", 1989, 2, 24, u"大喪の礼");
        row("days of the special laws: 1990", 1990, 11, 12, u"即位礼正殿の儀");
        row("days of the special laws: 1993", 1993, 6, 9, u"結婚の儀");
        row("days of the special laws: 2019/04/30", 2019, 4, 30, u"国民の休日");
        row("days of the special laws: 2019/05/01", 2019, 5, 1, u"天皇の即位の日");
        row("days of the special laws: 2019/05/02", 2019, 5, 2, u"国民の休日");
        row("days of the special laws: 2019/10/22", 2019, 10, 22, u"即位礼正殿の儀");
        row("days of the special laws: not in another year", 2020, 5, 1, u"");

        row("substitute: a Sunday before the rule", 1973, 2, 12, u"");
        row("substitute: the first one", 1973, 4, 30, u"振替休日");
        // 2002-09-15 (respect for the aged) was a Sunday, so the Monday after it is the
        // substitute.
        row("substitute: the next day until 2006", 2002, 9, 16, u"振替休日");
        row("substitute: after sports day 1999", 1999, 10, 11, u"振替休日");
        row("substitute: after a Sunday 05/03 in 1987", 1987, 5, 4, u"振替休日");
        row("substitute: after the emperor's last birthday", 2018, 12, 24, u"振替休日");
        // In 2008 May 3 was a Saturday and May 4 a Sunday, and in 2009 May 3 itself was a Sunday;
        // either way the substitute skips the holidays that follow and lands on May 6.
        row("substitute: passes 05/04 and 05/05 (2008)", 2008, 5, 6, u"振替休日");
        row("substitute: passes 05/04 and 05/05 (2009)", 2009, 5, 6, u"振替休日");
        row("substitute: passes 05/05 (2014)", 2014, 5, 6, u"振替休日");
        row("substitute: after children's day 2019", 2019, 5, 6, u"振替休日");
        row("substitute: after the moved mountain day", 2021, 8, 9, u"振替休日");
        row("substitute: 2026", 2026, 5, 6, u"振替休日");
        // 2002-07-20 (marine day) fell on a Saturday, and only a Sunday holiday moves a day off to
        // the Monday.
        row("substitute: a Saturday holiday gives none", 2002, 7, 22, u"");

        row("between holidays: not before the rule", 1985, 5, 4, u"");
        // 1986-05-04 was a Sunday, and the test expects no in-between holiday on it.
        row("between holidays: a Sunday until 2006", 1986, 5, 4, u"");
        row("between holidays: the first one", 1988, 5, 4, u"国民の休日");
        row("between holidays: the last 05/04", 2006, 5, 4, u"国民の休日");
        row("between holidays: September 2009", 2009, 9, 22, u"国民の休日");
        row("between holidays: September 2015", 2015, 9, 22, u"国民の休日");
        row("between holidays: September 2026", 2026, 9, 22, u"国民の休日");
        // In 2026 respect for the aged is the 21st and the autumnal equinox the 23rd, so only the
        // 22nd lies between two holidays; the 24th follows one holiday and gets nothing.
        row("between holidays: none with a gap of two days", 2026, 9, 24, u"");

        row("vernal equinox 1949", 1949, 3, 21, u"春分の日");
        row("vernal equinox 1960", 1960, 3, 20, u"春分の日");
        row("vernal equinox 1960, not the 21st", 1960, 3, 21, u"");
        row("vernal equinox 1979", 1979, 3, 21, u"春分の日");
        row("vernal equinox 1980", 1980, 3, 20, u"春分の日");
        row("vernal equinox 1992", 1992, 3, 20, u"春分の日");
        row("vernal equinox 2011", 2011, 3, 21, u"春分の日");
        row("vernal equinox 2023", 2023, 3, 21, u"春分の日");
        row("vernal equinox 2024", 2024, 3, 20, u"春分の日");
        row("vernal equinox 2024, not the 21st", 2024, 3, 21, u"");
        row("vernal equinox 2026", 2026, 3, 20, u"春分の日");
        row("vernal equinox 2027", 2027, 3, 21, u"春分の日");
        row("autumnal equinox 1976", 1976, 9, 23, u"秋分の日");
        row("autumnal equinox 1979, the last 24th", 1979, 9, 24, u"秋分の日");
        row("autumnal equinox 1990 (Sunday)", 1990, 9, 23, u"秋分の日");
        // 1990-09-23 was a Sunday, so the day after it is expected as a substitute and not as the
        // equinox.
        row("autumnal equinox 1990, its substitute", 1990, 9, 24, u"振替休日");
        row("autumnal equinox 2012, the first 22nd", 2012, 9, 22, u"秋分の日");
        row("autumnal equinox 2020", 2020, 9, 22, u"秋分の日");
        row("autumnal equinox 2024", 2024, 9, 22, u"秋分の日");
        row("autumnal equinox 2025", 2025, 9, 23, u"秋分の日");
        row("autumnal equinox 2026", 2026, 9, 23, u"秋分の日");
        row("no equinox given after 2150", 2151, 3, 21, u"");
    }
    void holidayName()
    {
        QFETCH(QDate, date);
        QFETCH(QString, name);
        // QString equality treats a null and an empty string as equal, so either kind of empty
        // return passes the u"" rows.
        QCOMPARE(HolidayName(date), name);
    }

    // A null QDate must give an empty name and not an error or a stray name.
    void invalidDateIsNoHoliday() { QCOMPARE(HolidayName(QDate()), QString()); }

    // Each year has as many named holidays as its law lists: a rule that lost a day, or two
    // rules that fell on one day, show here.
    void everyYearHasItsNamedHolidays_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("named");
        // In 2019 fifteen yearly holidays fall, plus the May 1 and October 22 days of the special
        // laws, with no emperor's birthday: 17. In 2020 the birthday is back and the special days
        // are gone: 16.
        QTest::newRow("1949") << 1949 << 9;
        QTest::newRow("1966") << 1966 << 11;
        QTest::newRow("1967") << 1967 << 12;
        QTest::newRow("1996") << 1996 << 14;
        QTest::newRow("2007") << 2007 << 15;
        QTest::newRow("2016") << 2016 << 16;
        QTest::newRow("2019") << 2019 << 17;
        QTest::newRow("2020") << 2020 << 16;
        QTest::newRow("2026") << 2026 << 16;
    }
    void everyYearHasItsNamedHolidays()
    {
        QFETCH(int, year);
        QFETCH(int, named);
        int count = 0;
        // The loop stops when addDays crosses into the next year, so leap years get 366 days
        // without a special case.
        for (QDate day(year, 1, 1); day.year() == year; day = day.addDays(1)) {
            const QString name = HolidayName(day);
            // Substitute and in-between days depend on where the weekdays fall, so leaving them
            // out keeps the count fixed by the rules; 2019-04-30 and 2019-05-02 are left out this
            // way.
            if (!name.isEmpty() && name != s(u"振替休日") && name != s(u"国民の休日"))
                ++count;
        }
        QCOMPARE(count, named);
    }
};

// Builds a main without a GUI application object, because the test needs only dates and strings.
QTEST_GUILESS_MAIN(HolidayNameTest)
#include "tst_holiday_name.moc"
