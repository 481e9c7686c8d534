/*
 * Runs searches end to end against a real SQLite diary in a fresh temporary folder. PlanSearch
 * plans each request, and Diary::search then runs the plan's statement and fills a RecordedList
 * with numbered rows. init must run first for each test, since it makes the folder and the empty
 * database. Helpers then seed days, either one at a time through AddDay or in bulk with raw
 * INSERTs, and make attachment folders named like 2024_01_02. run yields -1 when there is no plan,
 * and search turns a failed read into -2, so each test compares a single int.
 */
#include "common/DataFolder.h"
#include "common/Dates.h"
#include "files/DayAttachments.h"
#include "files/SearchPlan.h"
#include "store/Diary.h"
#include "store/SearchSummary.h"
#include "support/AddDay.h"
#include "support/DiaryFile.h"
#include "support/RecordedList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

namespace {

// Builds a QString from a u"" literal, so the Japanese test text does not depend on how the
// compiler reads narrow strings.
QString s(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// A search for one word with year and month set to 全, which the summaries show as 全年全月. The mode
// comes in as an int so that loops and data rows can pass raw mode numbers.
SearchRequest wordSearch(const QString& word, int wordMode = 0)
{
    SearchRequest request;
    request.words = {word};
    request.wordMode = static_cast<WordMode>(wordMode);
    request.wordYear = s(u"全");
    request.wordMonth = s(u"全");
    return request;
}

// A date search for one year with month and day set to 全; the date mode comes in as an int, like
// the word mode above.
SearchRequest dateSearch(int dateMode, const QString& year)
{
    SearchRequest request;
    request.kind = SearchKind::Date;
    request.dateMode = static_cast<DateMode>(dateMode);
    request.dateYear = year;
    request.dateMonth = s(u"全");
    request.dateDay = s(u"全");
    return request;
}

} // namespace

class SearchRunTest : public QObject
{
    Q_OBJECT
private:
    // Held by pointer so init can put a new directory in place for each test, which deletes the
    // previous one together with its database.
    std::unique_ptr<QTemporaryDir> m_home;
    // Source of databaseFile and item paths; init reassigns it once the new home exists.
    DataFolder m_folder;

    // Every day with the same 天候, 枠1 and 枠2, which a row must carry.
    void addDay(const QString& dateId, const QString& title, const QString& diary = QString())
    {
        DiaryEntry rest;
        rest.weather = s(u"晴れ");
        rest.free = s(u"f");
        rest.feel = s(u"◎");
        AddDay(m_folder.databaseFile(), dateId, title, diary, rest);
    }

    // Days from 2024/01/01 on, one per day, each titled "day"; one transaction keeps it quick.
    QStringList addDays(int count)
    {
        QStringList dateIds;
        sqlite3* db = nullptr;
        // Writes through SQLite directly rather than through AddDay, so all rows share the single
        // BEGIN/COMMIT below.
        sqlite3_open16(m_folder.databaseFile().utf16(), &db);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (int i = 0; i < count; ++i) {
            dateIds.append(MakeDateId(QDate(2024, 1, 1).addDays(i)));
            // Fills TBdiary in column order: the date id, the title 'day', an empty diary text and
            // three short texts for the remaining columns. Date ids such as 2024/01/02 are plain
            // ASCII, so toLatin1 keeps them whole.
            const QByteArray sql = "INSERT INTO TBdiary VALUES('" + dateIds.last().toLatin1() +
                                   "','day','','w','f','e')";
            sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
        }
        const int committed = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        // An empty list reports a failed commit, so no test goes on with the ids of days that were
        // never stored.
        return committed == SQLITE_OK ? dateIds : QStringList();
    }

    // Returns an empty array for a file that cannot be opened, so a missing database compares as
    // empty.
    static QByteArray fileBytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Attachment folders sit directly in the data folder, named by date id with underscores, which
    // is the form BuildAttachmentDateList reads.
    void makeFolder(const QString& name) { QVERIFY(QDir(m_folder.path()).mkdir(name)); }

    DiaryRead<int> run(const SearchRequest& request, RecordedList& list)
    {
        const std::optional<SearchPlan> plan = PlanSearch(request, m_folder.path());
        if (!plan)
            return -1;
        return Diary(m_folder).search(request, plan->statement, list);
    }

    // The rows listed; -2 when the search failed.
    int search(const SearchRequest& request, RecordedList& list)
    {
        const DiaryRead<int> listed = run(request, list);
        // -2 differs from any row count and from run's -1, so a test can tell a failed read apart
        // from a request with no plan.
        return listed.ok() ? listed.value() : -2;
    }

private slots:
    void init()
    {
        // A new temporary home per test means every test starts with no days, no folders and a
        // freshly created database.
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid());
        m_folder = DataFolder(m_home->path());
        QVERIFY(QDir().mkpath(m_folder.path()));
        // Creates the database with its TBdiary table. From here on, searches only read it.
        CreateDiaryDatabase(m_folder.databaseFile());
    }

    // Reaching the limit exactly still counts: all 50 rows under a limit of 50 are listed, and the
    // message names the limit.
    void exactlyLimitRowsAreListedAndReportedAsLimit()
    {
        addDays(50);
        SearchRequest request = wordSearch(s(u"day"));
        // The limit is text; SearchResultMessage reads its leading number, as the summary tests
        // show.
        request.hitLimit = s(u"50");
        RecordedList list;
        QCOMPARE(search(request, list), 50);
        QCOMPARE(list.rows.size(), 50);
        QCOMPARE(SearchResultMessage(s(u"S"), 50, request.hitLimit),
                 s(u"S\n検索ヒット数が、設定リミット [50] に達しました！\n"));
    }

    // Each case uses 80 days and a limit of 50. Rows are numbered in fetch order but listed with
    // the last fetched first. Ascending fetches indexes 0 to 49, so index 0 is numbered 1 and
    // index 49 is on top. Descending fetches 79 down to 30, so 79 is numbered 1 and 30 is on top.
    void limitKeepsTheFirstRowsInTheChosenOrder_data()
    {
        QTest::addColumn<int>("descending");
        QTest::addColumn<int>("firstDay"); // index of the day numbered 1
        QTest::addColumn<int>("topDay");   // index of the day in the top row, number 50
        QTest::newRow("ascending: the 50 oldest, newest of them on top") << 0 << 0 << 49;
        QTest::newRow("descending: the 50 newest, oldest of them on top") << 1 << 79 << 30;
    }
    void limitKeepsTheFirstRowsInTheChosenOrder()
    {
        QFETCH(int, descending);
        QFETCH(int, firstDay);
        QFETCH(int, topDay);
        const QStringList days = addDays(80);
        SearchRequest request = wordSearch(s(u"day"));
        request.hitLimit = s(u"50");
        request.descending = descending;
        RecordedList list;
        QCOMPARE(search(request, list), 50);
        QCOMPARE(list.rows.size(), 50);
        QCOMPARE(list.rows.first().number, s(u"50"));
        QCOMPARE(list.rows.first().dateId, days[topDay]);
        QCOMPARE(list.rows.last().number, s(u"1"));
        QCOMPARE(list.rows.last().dateId, days[firstDay]);
        // From the top down, the numbers run 50 to 1 with no gaps.
        QStringList numbers;
        for (int n = 50; n >= 1; --n)
            numbers.append(QString::number(n));
        QCOMPARE(list.column(&ResultRow::number), numbers);
    }

    void rowCarriesTheListedColumns()
    {
        // The diary text is stored, but ResultRow has no column for it.
        addDay(s(u"2024/05/07"), s(u"旅行"), s(u"本文は出ない"));
        RecordedList list;
        QCOMPARE(search(wordSearch(s(u"旅行")), list), 1);
        // The columns are number, date id, weekday, weather, the two 枠 texts and title. 2024/05/07
        // was a Tuesday, hence 火.
        const ResultRow expected{s(u"1"), s(u"2024/05/07"), s(u"火"),  s(u"晴れ"),
                                 s(u"f"), s(u"◎"),          s(u"旅行")};
        QCOMPARE(list.rows, QList<ResultRow>{expected});
    }

    // 2024/02/30 is no real date and 'odd' is no date at all, so neither row gets a weekday. Their
    // NULL columns must come back as empty text rather than fail the read.
    void nullColumnsAndOddDateIdsReadAsEmptyText()
    {
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open16(m_folder.databaseFile().utf16(), &db), SQLITE_OK);
        QCOMPARE(sqlite3_exec(db,
                              "INSERT INTO TBdiary VALUES('2024/02/30',NULL,'x',NULL,NULL,NULL);"
                              "INSERT INTO TBdiary VALUES('odd','t','x','w','f','e');",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_close(db);
        SearchRequest request = wordSearch(s(u"x"));
        // Only the second check, 本文 in SearchFieldsText's order, is set, so both rows match on
        // their diary text x.
        request.fieldChecks = {0, 1, 0, 0, 0};
        RecordedList list;
        QCOMPARE(search(request, list), 2);
        // Ascending order fetches '2024/02/30' before 'odd', so it is numbered 1 and, with the
        // last fetched row listed first, sits at index 1.
        QCOMPARE(list.rows[1], (ResultRow{s(u"1"), s(u"2024/02/30"), {}, {}, {}, {}, {}}));
        QCOMPARE(list.rows[0].weekday, QString());
    }

    // Words go through SQLite's LIKE: % and _ stay wildcards, ASCII letters ignore case while
    // full-width letters do not, and a quote is bound as data, so it only matches itself.
    void likeKeepsItsMeaning_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("percent is a wildcard")
            << s(u"a%c") << QStringList{s(u"2024/01/01"), s(u"2024/01/02")};
        QTest::newRow("underscore is a wildcard") << s(u"a_c") << QStringList{s(u"2024/01/01")};
        QTest::newRow("quote is a character") << s(u"'") << QStringList{s(u"2024/01/03")};
        QTest::newRow("ASCII letters match either case")
            << s(u"ABC") << QStringList{s(u"2024/01/01")};
        QTest::newRow("full-width letters match exactly")
            << s(u"ａｂｃ") << QStringList{s(u"2024/01/04")};
        QTest::newRow("full-width case differs") << s(u"ＡＢＣ") << QStringList();
    }
    void likeKeepsItsMeaning()
    {
        QFETCH(QString, word);
        QFETCH(QStringList, found);
        addDay(s(u"2024/01/01"), s(u"abc"));
        addDay(s(u"2024/01/02"), s(u"a--c"));
        addDay(s(u"2024/01/03"), s(u"it's') OR 1=1 --"));
        addDay(s(u"2024/01/04"), s(u"ａｂｃ"));
        RecordedList list;
        // The count is not checked here, only which days came back.
        search(wordSearch(word), list);
        QStringList dates = list.column(&ResultRow::dateId);
        // The list holds the last fetched row first, so reversing it gives date order for
        // comparison with found.
        std::reverse(dates.begin(), dates.end());
        QCOMPARE(dates, found);
    }

    // Modes 2 and 3 keep only days that have a folder of that name: 01/02, whose folder is empty,
    // 01/04 and 01/06. 01/05 is left out because that name is a plain file.
    void attachmentModesListOnlyDaysWithAFolder()
    {
        const QStringList days = addDays(6);
        makeFolder(s(u"2024_01_02")); // empty still counts
        makeFolder(s(u"2024_01_04"));
        QFile file(m_folder.item(s(u"2024_01_04/photo.jpg")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QFile notAFolder(m_folder.item(s(u"2024_01_05")));
        QVERIFY(notAFolder.open(QIODevice::WriteOnly));
        notAFolder.close();
        makeFolder(s(u"2024_01_06"));

        // Mode 2 needs all words and mode 3 any word; with a single word, both give the same three
        // days.
        for (const int mode : {2, 3}) {
            RecordedList list;
            QCOMPARE(search(wordSearch(s(u"day"), mode), list), 3);
            QCOMPARE(list.column(&ResultRow::dateId), (QStringList{days[5], days[3], days[1]}));
            QCOMPARE(list.column(&ResultRow::number), (QStringList{s(u"3"), s(u"2"), s(u"1")}));
        }
        // Skipped rows use up no part of the limit.
        SearchRequest limited = wordSearch(s(u"day"), 2);
        // With a limit of 2, the days 01/02 and 01/04 fill it. 01/01 and 01/03 had no folder and
        // were passed over without counting, and 01/06 lies past the limit.
        limited.hitLimit = s(u"2");
        RecordedList list;
        QCOMPARE(search(limited, list), 2);
        QCOMPARE(list.column(&ResultRow::dateId), (QStringList{days[3], days[1]}));
        // Modes 0 and 1 look at no folder.
        QCOMPARE(search(wordSearch(s(u"day"), 1), list), 6);
    }

    // A date search ignores wordMode: although it is set to a files mode and no folder exists, all
    // three days of 2024 come back.
    void dateSearchIgnoresTheWordMode()
    {
        addDays(3);
        SearchRequest request = dateSearch(0, s(u"2024"));
        request.wordMode =
            WordMode::AllWordsWithFiles; // left over from an earlier word search; no folder exists
        RecordedList list;
        QCOMPARE(search(request, list), 3);
    }

    // Only folders count, underscores become slashes and the parts are not checked as numbers,
    // since 2024_05_3x passes. 2024_5_7 and 2024_05_077 are never listed.
    void attachmentDateListReadsFolderNames()
    {
        for (const char16_t* name : {u"2024_05_07", u"2024_06_01", u"2023_05_07", u"2024_05_3x",
                                     u"2024_5_7", u"2024_05_077", u"20240_5_07"})
            makeFolder(QString::fromUtf16(name));
        QFile file(m_folder.item(s(u"2024_07_07")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        // Sorted so that the comparison does not depend on the order of the directory listing.
        const auto sorted = [](QStringList list) {
            list.sort();
            return list;
        };
        // 20240_5_07 appears only when no year is given, so a name that merely begins with 2024
        // does not pass the year filter.
        QCOMPARE(sorted(BuildAttachmentDateList(m_folder.path(), s(u"2024"), QString(), QString())),
                 (QStringList{s(u"2024/05/07"), s(u"2024/05/3x"), s(u"2024/06/01")}));
        // An empty year with month 05 and day 07 matches the folders of both years.
        QCOMPARE(sorted(BuildAttachmentDateList(m_folder.path(), QString(), s(u"05"), s(u"07"))),
                 (QStringList{s(u"2023/05/07"), s(u"2024/05/07")}));
        QCOMPARE(sorted(BuildAttachmentDateList(m_folder.path(), QString(), QString(), QString())),
                 (QStringList{s(u"2023/05/07"), s(u"2024/05/07"), s(u"2024/05/3x"),
                              s(u"2024/06/01"), s(u"20240/5/07")}));
        QCOMPARE(BuildAttachmentDateList(m_folder.path(), s(u"2025"), QString(), QString()),
                 QStringList());
    }

    // Date mode 1 lists days that have both a database row and a folder in the chosen year.
    // 2024/07/07 has no folder, 2024_05_3x has no row and 2023 is another year.
    void dateModeOneListsDaysWithAFolder()
    {
        for (const char16_t* day : {u"2024/05/07", u"2024/06/01", u"2023/05/07", u"2024/07/07"})
            addDay(QString::fromUtf16(day), s(u"day"));
        for (const char16_t* name : {u"2024_05_07", u"2024_06_01", u"2023_05_07", u"2024_05_3x"})
            makeFolder(QString::fromUtf16(name));

        RecordedList list;
        QCOMPARE(search(dateSearch(1, s(u"2024")), list), 2);
        // Listed newest first, because the last fetched row comes first.
        QCOMPARE(list.column(&ResultRow::dateId),
                 (QStringList{s(u"2024/06/01"), s(u"2024/05/07")}));
        // No folder of that year: an empty IN list, nothing found.
        QCOMPARE(search(dateSearch(1, s(u"2022")), list), 0);
        // The previous two rows are gone although nothing matched, so even an empty result
        // replaces the list.
        QVERIFY(list.rows.isEmpty());
    }

    // A failed search is told as one and leaves the list as it was.
    void failuresAreToldAndLeaveTheList()
    {
        addDays(2);
        RecordedList list;
        QCOMPARE(search(wordSearch(s(u"day")), list), 2);

        // A statement SQLite refuses: no word left after the dialog's checks were bypassed.
        SearchRequest noWord = wordSearch(s(u"day"));
        noWord.words.clear();
        // run is called directly to see the error code that search would turn into -2.
        const DiaryRead<int> refused = run(noWord, list);
        QVERIFY(!refused.ok());
        QCOMPARE(refused.error().code, SQLITE_ERROR);
        // The two rows from the first search are still there.
        QCOMPARE(list.rows.size(), 2);

        const DataFolder missing(m_home->filePath(s(u"nowhere")));
        // Planning a word search works without the folder, so only the read below fails.
        const SearchStatement statement =
            PlanSearch(wordSearch(s(u"day")), missing.path())->statement;
        const DiaryRead<int> unread = Diary(missing).search(wordSearch(s(u"day")), statement, list);
        QVERIFY(!unread.ok());
        QCOMPARE(unread.error().failure, DiaryFailure::Missing);
        QCOMPARE(list.rows.size(), 2);
        // Only the first search cleared the list; neither failure did.
        QCOMPARE(list.clears, 1);
    }

    // Searching must leave every byte of the file unchanged.
    void searchOnlyReadsAndNeverCreatesTheDatabase()
    {
        addDays(2);
        const QByteArray before = fileBytes(m_folder.databaseFile());
        RecordedList list;
        QCOMPARE(search(wordSearch(s(u"day")), list), 2);
        QCOMPARE(fileBytes(m_folder.databaseFile()), before);

        QVERIFY(QFile::remove(m_folder.databaseFile()));
        // With the file removed, the read fails as -2, and afterwards the folder holds no entry at
        // all, neither a new database nor any other file.
        QCOMPARE(search(wordSearch(s(u"day")), list), -2);
        QVERIFY(!QFile::exists(m_folder.databaseFile()));
        QCOMPARE(QDir(m_folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
    }
};

// Uses a QCoreApplication, since nothing here needs widgets.
QTEST_GUILESS_MAIN(SearchRunTest)
#include "tst_search_run.moc"
