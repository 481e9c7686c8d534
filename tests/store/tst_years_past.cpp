/*
 * Tests the "years past" query: the SQL text YearsPastStatement builds for a day and a count, and
 * how Diary::listYearsPast fills a result list from a diary database. The first test is
 * table-driven. The second creates the database itself through the file helpers, so it can check
 * that a failed read leaves no database file behind.
 */
#include "common/DataFolder.h"
#include "store/Diary.h"
#include "store/YearsPast.h"
#include "support/DiaryFile.h"
#include "support/RecordedList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Wraps a UTF-16 literal, so the Japanese row names and texts go in exactly as written.
QString s(const char16_t* text)
{
    return QString::fromUtf16(text);
}

} // namespace

class YearsPastTest : public QObject
{
    Q_OBJECT
private slots:
    void statementComparesTextBounds_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("statement");
        // Count 3 on 2025-05-14 gives the lower bound 2025 - 3 = 2022. The bounds are quoted text
        // compared with DateID strings, and the day is matched by LIKE '%05/14'. The doubled blank
        // before LIKE is part of the expected text.
        QTest::newRow("3 years")
            << QDate(2025, 5, 14) << s(u"3")
            << s(u"SELECT * FROM TBdiary WHERE DateID BETWEEN '2022' AND '2025' AND DateID  LIKE "
                 u"'%05/14'");
        // The count 全 gives the lower bound '0', so every year up to the day's year is taken.
        QTest::newRow("全") << QDate(2025, 5, 14) << s(u"全")
                            << s(u"SELECT * FROM TBdiary WHERE DateID BETWEEN '0' AND '2025' AND "
                                 u"DateID  LIKE '%05/14'");
        // 2024 - 10 = 2014; the pattern '%02/29' means only rows for a 29 February can match.
        QTest::newRow("leap day") << QDate(2024, 2, 29) << s(u"10")
                                  << s(u"SELECT * FROM TBdiary WHERE DateID BETWEEN '2014' AND "
                                       u"'2024' AND DateID  LIKE '%02/29'");
    }
    void statementComparesTextBounds()
    {
        QFETCH(QDate, day);
        QFETCH(QString, count);
        QFETCH(QString, statement);
        QCOMPARE(YearsPastStatement(day, count), statement);
    }

    void listsInReadOrderAndNeverCreatesTheDatabase()
    {
        QTemporaryDir home;
        const DataFolder folder(home.path());
        // Only the folder is made, not the database file, so the first read finds the diary
        // missing.
        QVERIFY(QDir().mkpath(folder.path()));
        const Diary diary(folder);
        RecordedList list;
        // A row already present shows whether the failing read touches the list.
        list.rows.append(ResultRow{s(u"9"), {}, {}, {}, {}, {}, {}});

        // A diary that cannot be read says so and leaves the list as it was.
        const DiaryRead<int> missing = diary.listYearsPast(QDate(2025, 5, 14), s(u"3"), list);
        QVERIFY(!missing.ok());
        QCOMPARE(missing.error().failure, DiaryFailure::Missing);
        QCOMPARE(list.rows.size(), 1);
        QVERIFY(!QFile::exists(folder.databaseFile()));

        // Compared as text, '2025/05/14' sorts after '2025', so BETWEEN '2022' AND '2025' keeps
        // only 2022/05/14 and 2023/05/14. 2024/05/15 fails the LIKE pattern.
        CreateDiaryDatabase(folder.databaseFile());
        for (const char16_t* day : {u"2023/05/14", u"2022/05/14", u"2025/05/14", u"2024/05/15"}) {
            DiaryEntry entry;
            entry.dateId = QString::fromUtf16(day);
            QVERIFY(InsertEntry(folder.databaseFile(), entry).ok);
        }
        // Two rows where three were before shows the list is cleared before the rows go in.
        QCOMPARE(diary.listYearsPast(QDate(2025, 5, 14), s(u"3"), list).value(), 2);
        QCOMPARE(list.rows.size(), 2);
        QCOMPARE(list.rows[0].number, s(u"2")); // the last read, on top
        QCOMPARE(list.rows[1].number, s(u"1"));
        // No row matches 05/13, yet the list is still emptied and the count is 0.
        QCOMPARE(diary.listYearsPast(QDate(2025, 5, 13), s(u"3"), list).value(), 0);
        QVERIFY(list.rows.isEmpty());
    }
};

QTEST_GUILESS_MAIN(YearsPastTest)
#include "tst_years_past.moc"
