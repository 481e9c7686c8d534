/*
 * Tests the diary's read-only queries: days lists the days that have a row between two dates, both
 * ends included, telling whether each holds any text and whether it has a title that is not all
 * white space, and year counts the written days of a year and the characters of their bodies. Each
 * test inserts entries through InsertEntry into a database recreated by init, with raw SQL for
 * rows that a normal save would not make. The last two tests expect a missing file or table to
 * come back as an error code, and the missing file not to be created.
 */
#include "store/Diary.h"
#include "support/DiaryFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

namespace {

// Its own SQLite connection, to write a row the way another tool would.
void execute(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open16(path.utf16(), &db), SQLITE_OK);
    QCOMPARE(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

} // namespace

class DiaryDaysTest : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString m_db;

    void insert(const QString& dateId, const QString& title, const QString& diary = QString(),
                const QString& weather = QString())
    {
        DiaryEntry entry;
        entry.dateId = dateId;
        entry.title = title;
        entry.diary = diary;
        entry.weather = weather;
        QCOMPARE(InsertEntry(m_db, entry).code, SQLITE_DONE);
    }

private slots:
    void init()
    {
        m_db = m_dir.filePath(QStringLiteral("Velquist.db3"));
        // The file may remain from the previous test, with rows or without its table.
        QFile::remove(m_db);
        CreateDiaryDatabase(m_db);
    }

    void daysOfTheRangeWithWhatTheyHold()
    {
        insert(QStringLiteral("2026/11/28"), QStringLiteral("前の日")); // before the range
        insert(QStringLiteral("2026/11/29"), QString(), QStringLiteral("本文だけ"));
        // A title of an ideographic and an ordinary space, which counts as untitled although the
        // weather makes the day written.
        insert(QStringLiteral("2026/12/05"), QStringLiteral("　 "), QString(),
               QStringLiteral("晴れ"));
        // A leading space still leaves a real title.
        insert(QStringLiteral("2026/12/24"), QStringLiteral(" 忘年会"));
        insert(QStringLiteral("2026/12/31"), QString()); // a row emptied by the user
        insert(QStringLiteral("2027/01/09"), QStringLiteral("最後の日"));
        insert(QStringLiteral("2027/01/10"), QStringLiteral("後の日")); // after the range
        // A row written by another tool, with NULL where the program stores empty text.
        execute(m_db, "INSERT INTO TBdiary(DateID,Title) VALUES('2026/12/10',NULL)");

        const DiaryRead<QList<DiaryDay>> read =
            Diary(DataFolder::at(m_dir.path())).days(QDate(2026, 11, 29), QDate(2027, 1, 9));
        QVERIFY(read.ok());
        QList<DiaryDay> days = read.value();
        // Sorted by date so the checks do not depend on the order the query returns.
        std::sort(days.begin(), days.end(),
                  [](const DiaryDay& a, const DiaryDay& b) { return a.date < b.date; });
        // The days before and after the range are left out; both ends are in, as are the NULL row
        // and the emptied row, listed as not written.
        QCOMPARE(days.size(), 6);
        const struct
        {
            QDate date;
            bool written;
            bool titled;
        } expected[] = {
            {QDate(2026, 11, 29), true, false}, // the first day of the range
            {QDate(2026, 12, 5), true, false},  // a title of white space is no title
            {QDate(2026, 12, 10), false, false},
            {QDate(2026, 12, 24), true, true},
            {QDate(2026, 12, 31), false, false},
            {QDate(2027, 1, 9), true, true}, // the last day of the range
        };
        for (int i = 0; i < days.size(); ++i) {
            QCOMPARE(days[i].date, expected[i].date);
            QCOMPARE(days[i].written, expected[i].written);
            QCOMPARE(days[i].titled, expected[i].titled);
        }
    }

    void yearCountsWrittenDaysAndTheirCharacters()
    {
        insert(QStringLiteral("2025/12/31"), QStringLiteral("前年"), QStringLiteral("数えない"));
        // The body's CR LF is not counted, leaving six characters.
        insert(QStringLiteral("2026/01/01"), QStringLiteral("元日"),
               QStringLiteral("初詣\r\nに行った"));
        // Three characters: the family emoji joined into one, the space, and e with its combining
        // accent as one.
        insert(QStringLiteral("2026/06/15"), QString(),
               QStringLiteral("👨‍👩‍👧 e\u0301"));
        // A title alone makes a written day, adding nothing to the body count.
        insert(QStringLiteral("2026/07/01"), QStringLiteral("題だけ"));
        insert(QStringLiteral("2026/08/01"), QString()); // emptied: not a written day
        insert(QStringLiteral("2027/01/01"), QStringLiteral("翌年"), QStringLiteral("数えない"));

        const DiaryRead<DiaryYear> read = Diary(DataFolder::at(m_dir.path())).year(2026);
        QVERIFY(read.ok());
        const DiaryYear year = read.value();
        QCOMPARE(year.writtenDays, 3);
        // 6 from New Year's Day plus 3 from 2026/06/15; the days in 2025 and 2027 and the emptied
        // day add nothing.
        QCOMPARE(year.bodyCharacters, qint64(6 + 3));
    }

    void missingDatabaseIsNotCreated()
    {
        QVERIFY(QFile::remove(m_db));
        const Diary diary(DataFolder::at(m_dir.path()));
        const DiaryRead<QList<DiaryDay>> days = diary.days(QDate(2026, 1, 1), QDate(2026, 2, 1));
        QVERIFY(!days.ok());
        // A missing file gives SQLITE_CANTOPEN, reported as Missing, not an empty list.
        QCOMPARE(days.error().code, SQLITE_CANTOPEN);
        QCOMPARE(days.error().failure, DiaryFailure::Missing);
        const DiaryRead<DiaryYear> year = diary.year(2026);
        QVERIFY(!year.ok());
        QCOMPARE(year.error().code, SQLITE_CANTOPEN);
        // Neither query created the file.
        QVERIFY(!QFile::exists(m_db));
    }

    void tableMissingGivesTheCode()
    {
        // A file without the diary table fails with SQLITE_ERROR.
        execute(m_db, "DROP TABLE TBdiary");
        const DiaryRead<QList<DiaryDay>> days =
            Diary(DataFolder::at(m_dir.path())).days(QDate(2026, 1, 1), QDate(2026, 2, 1));
        QVERIFY(!days.ok());
        QCOMPARE(days.error().code, SQLITE_ERROR);
    }
};

QTEST_GUILESS_MAIN(DiaryDaysTest)
#include "tst_diary_days.moc"
