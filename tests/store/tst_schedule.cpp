/*
 * Tests the schedule notice and list. From the settings file and the current time, CheckSchedule
 * reads the diary days after today, decides whether a notice opens, and lists rows labelled by how
 * many days ahead they are. The statement builders are checked for their exact SQL, and listTitled
 * fills a RecordedList with numbered rows. Each slot gets a fresh temporary home with an empty
 * diary and settings file, and adds days through AddDay before calling the code under test.
 */
#include "common/DataFolder.h"
#include "common/ProfileFile.h"
#include "store/Diary.h"
#include "store/ScheduleCheck.h"
#include "store/ScheduleQuery.h"
#include "support/AddDay.h"
#include "support/DiaryFile.h"
#include "support/RecordedList.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <sqlite3.h>

namespace {

// Turns a UTF-16 literal into a QString so that non-ASCII text can be written inline in the data
// rows.
QString s(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// Every expected label, DateID and weekday below is worked out from this fixed day.
const QDate today(2026, 12, 16); // a Wednesday

// "label|DateID|weekday|title" per row, in the order given.
QStringList described(const QList<ScheduleRow>& rows)
{
    QStringList texts;
    for (const ScheduleRow& row : rows)
        texts.append(QStringList{row.label, row.dateId, row.weekday, row.title}.join(u'|'));
    return texts;
}

} // namespace

class ScheduleTest : public QObject
{
    Q_OBJECT
private:
    // Held by pointer so init() can swap in a new folder for each slot; a plain member would be
    // one folder for the whole run.
    std::unique_ptr<QTemporaryDir> m_home;
    DataFolder m_folder;
    std::unique_ptr<ProfileFile> m_settings;

    void addDay(const QString& dateId, const QString& title, const QString& diary = QString())
    {
        AddDay(m_folder.databaseFile(), dateId, title, diary);
    }

    // Today's own entry, three titled days ahead, two without a title, and one a year ahead.
    void addDiary()
    {
        // Only 12/17 to 12/19 and 2027/12/16 after today have titles that are not blank. 12/20 has
        // no title and 12/21 only a space, a U+3000 and a tab, so neither appears in any expected
        // result.
        addDay(s(u"2026/12/15"), s(u"昨日"));
        addDay(s(u"2026/12/16"), s(u"今日の予定"));
        addDay(s(u"2026/12/17"), s(u"歯医者"));
        addDay(s(u"2026/12/18"), s(u"  会議"));
        addDay(s(u"2026/12/19"), s(u"\u3000旅行"));
        addDay(s(u"2026/12/20"), QString(), s(u"本文だけ"));
        addDay(s(u"2026/12/21"), s(u" \u3000\t"), s(u"本文だけ"));
        addDay(s(u"2027/12/16"), s(u"一年後"));
    }

    void setSetting(const QString& key, const QString& value)
    {
        // A null value skips the write, so the key stays absent from the fresh settings file.
        if (!value.isNull())
            QVERIFY(m_settings->writeString(s(u"SETUP"), key, value));
    }

private slots:
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid());
        m_folder = DataFolder(m_home->path());
        QVERIFY(QDir().mkpath(m_folder.path()));
        CreateDiaryDatabase(m_folder.databaseFile());
        m_settings = std::make_unique<ProfileFile>(m_folder.settingsFile());
    }

    // One and two days ahead have their own words; from three on, the label is the number followed
    // by the same suffix, as the 3 and 365 rows show.
    void labelsCountDaysAhead_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("label");
        QTest::newRow("1") << 1 << s(u"明日");
        QTest::newRow("2") << 2 << s(u"明後日");
        QTest::newRow("3") << 3 << s(u"3日後");
        QTest::newRow("365") << 365 << s(u"365日後");
    }
    void labelsCountDaysAhead()
    {
        QFETCH(int, days);
        QFETCH(QString, label);
        QCOMPARE(DaysAheadLabel(days), label);
    }

    void statementsCompareQuotedDateIds()
    {
        // For 2026/12/30 and 2 days the window crosses the year end: after today, up to and
        // including 2027/01/01. DateIDs compare as strings, which orders correctly because they
        // are zero-padded year/month/day.
        QCOMPARE(ScheduleNoticeStatement(QDate(2026, 12, 30), 2),
                 s(u"SELECT * FROM TBdiary WHERE DateID > '2026/12/30' AND DateID <= "
                   u"'2027/01/01' ORDER BY DateID DESC"));
        // The list statement has no upper bound, so it reaches every future day.
        QCOMPARE(ScheduleListStatement(QDate(2026, 3, 5)),
                 s(u"SELECT * FROM TBdiary WHERE DateID > '2026/03/05' ORDER BY DateID DESC"));
    }

    // Null texts stand for missing keys.
    void startupCheck_data()
    {
        QTest::addColumn<QString>("scheduleOn");
        QTest::addColumn<QString>("scheduleDay");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QStringList>("rows");
        // Notice rows show the titles without the leading spaces and U+3000 they were stored with,
        // latest day first.
        const QStringList threeDays = {s(u"3日後|2026/12/19|土|旅行"),
                                       s(u"明後日|2026/12/18|金|会議"),
                                       s(u"明日|2026/12/17|木|歯医者")};
        // Going by these rows, schedule_on must start with 1 for any notice. A second number of 1
        // opens even an empty notice, while 0, or no second number at all, opens only when rows
        // exist.
        QTest::newRow("schedule_on missing")
            << QString() << s(u"3") << today << false << QStringList();
        QTest::newRow("0-1: not at start-up")
            << s(u"0-1") << s(u"3") << today << false << QStringList();
        QTest::newRow("1-0, nothing ahead: no notice")
            << s(u"1-0") << s(u"3") << QDate(2026, 12, 21) << false << QStringList();
        QTest::newRow("1-1, nothing ahead: empty notice")
            << s(u"1-1") << s(u"3") << QDate(2026, 12, 21) << true << QStringList();
        QTest::newRow("one day: tomorrow only")
            << s(u"1-0") << s(u"1") << today << true << threeDays.mid(2);
        // Without schedule_day the window is two days, tomorrow and the day after.
        QTest::newRow("schedule_day missing: two days")
            << s(u"1-0") << QString() << today << true << threeDays.mid(1);
        QTest::newRow("three days, latest first")
            << s(u"1-0") << s(u"3") << today << true << threeDays;
        QTest::newRow("a lone first number")
            << s(u"1") << s(u"1") << today << true << threeDays.mid(2);
        // 2027 is no leap year, so 2027/12/16 lies 365 days after today: a window of 365 reaches
        // it and 364 does not.
        QTest::newRow("a year ahead is reached at 365")
            << s(u"1-0") << s(u"365") << today << true
            << QStringList{s(u"365日後|2027/12/16|木|一年後")} + threeDays;
        QTest::newRow("a year ahead is not reached at 364")
            << s(u"1-0") << s(u"364") << today << true << threeDays;
    }
    void startupCheck()
    {
        QFETCH(QString, scheduleOn);
        QFETCH(QString, scheduleDay);
        QFETCH(QDate, day);
        QFETCH(bool, opens);
        QFETCH(QStringList, rows);
        addDiary();
        setSetting(s(u"schedule_on"), scheduleOn);
        setSetting(s(u"schedule_day"), scheduleDay);

        // value() is taken without checking ok(), so every row expects the read to succeed.
        const ScheduleNotice notice =
            CheckSchedule(Diary(m_folder), *m_settings, QDateTime(day, QTime(9, 0))).value();
        QCOMPARE(notice.open, opens);
        QCOMPARE(described(notice.rows), rows);
    }

    // Where the clocks change a day lasts 23 or 25 hours; counted in elapsed time, tomorrow read
    // "0日後" on the short night, and on the long day the last day of the window fell out.
    void daysAreCalendarDaysAcrossClockChanges_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("row");
        const QTimeZone berlin("Europe/Berlin");
        QTest::newRow("evening before summer time")
            << QDateTime(QDate(2026, 3, 28), QTime(23, 30), berlin) << s(u"2026/03/29")
            << s(u"明日|2026/03/29|日|予定");
        QTest::newRow("night of the 25-hour day")
            << QDateTime(QDate(2026, 10, 25), QTime(0, 30), berlin) << s(u"2026/10/26")
            << s(u"明日|2026/10/26|月|予定");
    }
    void daysAreCalendarDaysAcrossClockChanges()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, entry);
        QFETCH(QString, row);
        // An unknown zone gives an invalid QDateTime, which this check stops before the notice is
        // built.
        QVERIFY(now.isValid());
        addDay(entry, s(u"予定"));
        setSetting(s(u"schedule_on"), s(u"1-0"));
        setSetting(s(u"schedule_day"), s(u"1"));

        const ScheduleNotice notice = CheckSchedule(Diary(m_folder), *m_settings, now).value();
        QVERIFY(notice.open);
        QCOMPARE(described(notice.rows), QStringList{row});
    }

    // A diary that cannot be read is a failure, never an empty schedule; reading never
    // creates the database.
    void missingDiaryIsAFailure()
    {
        setSetting(s(u"schedule_on"), s(u"1-1"));
        QVERIFY(QFile::remove(m_folder.databaseFile()));
        const Diary diary(m_folder);
        const DiaryRead<ScheduleNotice> notice =
            CheckSchedule(diary, *m_settings, QDateTime(today, QTime(9, 0)));
        QVERIFY(!notice.ok());
        QCOMPARE(notice.error().failure, DiaryFailure::Missing);
        RecordedList list;
        // listTitled on the same missing file must fail too, and the last check shows that neither
        // call created the file.
        QVERIFY(!diary.listTitled(ScheduleListStatement(today), list).ok());
        QVERIFY(!QFile::exists(m_folder.databaseFile()));
    }

    void refusedStatementIsAFailure()
    {
        addDiary();
        // A statement SQLite cannot run is reported as DiaryFailure::Other rather than Missing or
        // Busy.
        const DiaryRead<QList<ScheduleRow>> rows =
            Diary(m_folder).scheduleRows(today, s(u"SELECT nonsense"));
        QVERIFY(!rows.ok());
        QCOMPARE(rows.error().failure, DiaryFailure::Other);
    }

    void scheduleListHoldsEveryTitledFutureEntry()
    {
        addDiary();
        RecordedList list;
        // The stale row must be replaced, not kept: after the call only the four titled future
        // days remain, numbered from the bottom up.
        list.rows.append(ResultRow{s(u"9"), s(u"old"), {}, {}, {}, {}, {}});
        QCOMPARE(Diary(m_folder).listTitled(ScheduleListStatement(today), list).value(), 4);
        // Read latest first and each put on top: the nearest day stands on top, numbered 4.
        QStringList shown;
        for (const ResultRow& row : list.rows)
            shown.append(row.number + u' ' + row.dateId + u' ' + row.weekday + u' ' + row.title);
        // List titles keep their leading spaces and U+3000, unlike the trimmed notice rows in
        // startupCheck.
        QCOMPARE(shown,
                 (QStringList{s(u"4 2026/12/17 木 歯医者"), s(u"3 2026/12/18 金   会議"),
                              s(u"2 2026/12/19 土 \u3000旅行"), s(u"1 2027/12/16 木 一年後")}));
    }

    // Nothing found empties the list; a read that failed leaves it as it was.
    void scheduleListEmptiesTheListOnlyWhenNothingIsFound_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("databaseThere");
        QTest::addColumn<bool>("read");
        // 2028/01/01 is after every stored day, so the read succeeds with zero rows.
        QTest::newRow("no future entry")
            << ScheduleListStatement(QDate(2028, 1, 1)) << true << true;
        QTest::newRow("refused statement") << s(u"SELECT * FROM nowhere") << true << false;
        QTest::newRow("no database") << ScheduleListStatement(today) << false << false;
    }
    void scheduleListEmptiesTheListOnlyWhenNothingIsFound()
    {
        QFETCH(QString, statement);
        QFETCH(bool, databaseThere);
        QFETCH(bool, read);
        addDiary();
        if (!databaseThere)
            QVERIFY(QFile::remove(m_folder.databaseFile()));
        RecordedList list;
        // The pre-filled row shows whether the list was cleared: none is left after a good read,
        // and it is still there after a failed one.
        list.rows.append(ResultRow{s(u"1"), s(u"2020/01/01"), {}, {}, {}, {}, {}});
        const DiaryRead<int> listed = Diary(m_folder).listTitled(statement, list);
        QCOMPARE(listed.ok(), read);
        if (read)
            QCOMPARE(listed.value(), 0);
        QCOMPARE(list.rows.size(), read ? 0 : 1);
    }
};

QTEST_GUILESS_MAIN(ScheduleTest)
#include "tst_schedule.moc"
