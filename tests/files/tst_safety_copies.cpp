/*
 * Tests the daily safety copies of the diary database and how those copies are rotated. Before
 * each test, init gives a fresh temporary folder holding a data folder with a 40-row diary
 * database and a copy root under "share". The helpers in the anonymous namespace run SQL on fresh
 * connections, build bulk inserts and overwrite database pages so that a check fails. The tests
 * cover copy-folder names, the layout of one copy, failed copies, copying while another connection
 * writes, rotation over a simulated year, damaged and kept copies, stopping, failure signals, and
 * destroying SafetyCopies during a copy. Each SafetyCopies copy finishes later, so the tests wait
 * on its finished(bool) signal.
 */
#include "TreeFixture.h"
#include "common/DataFolder.h"
#include "files/SafetyCopies.h"
#include "files/SafetyCopy.h"
#include "files/SafetyCopyFolders.h"
#include "files/SafetyRotation.h"
#include "store/DatabaseCheck.h"
#include "store/Diary.h"
#include "store/SqliteHandles.h"
#include "support/DiaryFile.h"
#include "support/FixedClock.h"
#include "support/ScriptedMessages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

// Runs `sql` on its own connection, as every operation of the program does; the code of the
// first failure, else SQLITE_OK.
int Exec(const QString& database, const QString& sql)
{
    // A new connection for each call, so no statement or transaction carries over from one Exec to
    // the next. A failed open is returned as its own code.
    const SqliteConnection db(database);
    if (db.openResult() != SQLITE_OK)
        return db.openResult();
    // sqlite3_exec runs every statement in `sql` in turn and stops at the first error. No row
    // callback and no error message are asked for, so callers only see the code.
    return sqlite3_exec(db.handle(), sql.toUtf8().constData(), nullptr, nullptr, nullptr);
}

// First column of the first row, as text. A prepare failure or a query with no row gives the
// marker "(failed)" instead of an empty string.
QString Scalar(const QString& database, const QString& sql)
{
    const SqliteConnection db(database);
    SqliteStatement statement(db, sql);
    return statement.prepareResult() == SQLITE_OK && statement.step() == SQLITE_ROW
               ? statement.columnText(0)
               : QStringLiteral("(failed)");
}

// `count` rows of about 2 KB each, from the DateID number `first` on, in one transaction.
QString InsertRows(int first, int count)
{
    // The recursive CTE counts i from `first` to `first + count - 1`. For example, InsertRows(41,
    // 10) adds DateIDs "000041" to "000050". printf('%.1000c', '日') repeats the character 1000
    // times to give each row its bulk. BEGIN and COMMIT make the whole batch one transaction, so
    // another connection sees all of its rows or none.
    return QStringLiteral("BEGIN; WITH RECURSIVE n(i) AS (SELECT %1 UNION ALL SELECT i+1 FROM n "
                          "WHERE i<%2) INSERT INTO TBdiary(DateID,Title,Diary,Weather,Free,Feel) "
                          "SELECT printf('%06d', i), '題' || i, printf('%.1000c', '日'), '晴れ', "
                          "'', '' FROM n; COMMIT;")
        .arg(first)
        .arg(first + count - 1);
}

// Overwrites 12 KB with the byte 0xA5, from offset 4096 (bytes 4096 to 16383), and leaves the
// first 4096 bytes as they were. Any failure to open, seek or write the full 12 KB stops the whole
// test run through qFatal.
void Damage(const QString& database)
{
    QFile file(database);
    if (!file.open(QIODevice::ReadWrite) || !file.seek(4096) ||
        file.write(QByteArray(4096 * 3, '\xA5')) != 4096 * 3)
        qFatal("cannot damage the fixture database");
}

} // namespace

// Needed so that KeptReason can be a QTest data column and a QFETCH type.
Q_DECLARE_METATYPE(KeptReason)

class SafetyCopiesTest : public QObject
{
    Q_OBJECT
private:
    // Recreated by init for each test. Replacing the old one deletes the previous scratch folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    DataFolder m_data;
    std::unique_ptr<Diary> m_diary;
    QString m_root;
    // A stop flag that stays false, passed wherever an operation takes a cancellation flag.
    std::atomic<bool> m_noStop{false};

    // A copy folder for `day` under the root holding a database that is sound or damaged.
    void plantCopy(QDate day, bool sound)
    {
        // Places a copy directly, without TakeSafetyCopy, so that rotation tests can lay out any
        // set of days and choose which copies pass their checks. The database copied is the
        // current fixture database.
        const QString folder = m_root + QLatin1Char('/') + SafetyCopyFolderName(day);
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::copy(m_data.databaseFile(), folder + QStringLiteral("/Velquist.db3")));
        if (!sound)
            Damage(folder + QStringLiteral("/Velquist.db3"));
    }
    // The day of each copy folder under the root. The rotation test reads first() as the oldest
    // copy left.
    QList<QDate> copyDays() const { return ListSafetyCopies(m_root).keys(); }

private slots:
    // Runs before each test function. The data folder must exist before CreateDiaryDatabase writes
    // into it. Every test starts with rows 1 to 40.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>(ScratchTemplate());
        QVERIFY(m_dir->isValid());
        m_data = DataFolder(m_dir->filePath(QStringLiteral("Documents")));
        m_root = SafetyCopyRoot(m_dir->filePath(QStringLiteral("share")));
        m_diary = std::make_unique<Diary>(m_data);
        QVERIFY(QDir().mkpath(m_data.path()));
        CreateDiaryDatabase(m_data.databaseFile());
        QCOMPARE(Exec(m_data.databaseFile(), InsertRows(1, 40)), SQLITE_OK);
    }

    // Only an exact yyyy-MM-dd form of a real calendar day names a copy. Invalid dates, the short
    // form, hidden incoming folders and suffixed duplicates all give an invalid QDate.
    void folderNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QDate>("day");
        QTest::newRow("day") << QStringLiteral("2024-05-07") << QDate(2024, 5, 7);
        QTest::newRow("leap day") << QStringLiteral("2024-02-29") << QDate(2024, 2, 29);
        QTest::newRow("no such day") << QStringLiteral("2023-02-29") << QDate();
        QTest::newRow("short form") << QStringLiteral("2024-5-7") << QDate();
        QTest::newRow("unfinished copy") << QStringLiteral(".incoming-Ab12Cd") << QDate();
        QTest::newRow("with a suffix") << QStringLiteral("2024-05-07 (2)") << QDate();
    }
    void folderNames()
    {
        QFETCH(QString, name);
        QFETCH(QDate, day);
        QCOMPARE(SafetyCopyDayOf(name), day);
    }

    void copyHasTheLayoutOfABackupFolder()
    {
        // Besides the database, this plants a settings file, the search-check file, an attachment
        // in a day folder, and a leftover ".incoming-" folder like the one a killed copy would
        // leave.
        WriteFile(m_data.settingsFile(), "[SETUP]\r\nyear=2020\r\n");
        WriteFile(m_data.searchCheckFile(), QByteArray(40, '\1'));
        WriteFile(m_data.item(QStringLiteral("2024_05_07/photo.jpg")), "attachment");
        WriteFile(m_root + QStringLiteral("/.incoming-Xy12Zw/Velquist.db3"), "killed half-way");
        // Taken so that the end of the test can prove the copy changed nothing in the data folder.
        const auto before = Snapshot(m_data.path());

        const SafetyCopyOutcome outcome =
            TakeSafetyCopy(*m_diary, m_root, QDate(2024, 5, 7), m_noStop);
        QCOMPARE(outcome.result, SafetyCopyOutcome::Result::Taken);
        // The root holds only the day's folder, so the leftover incoming folder has been removed.
        QCOMPARE(Names(m_root), QStringList{QStringLiteral("2024-05-07")});
        const DataFolder copy = DataFolder::at(m_root + QStringLiteral("/2024-05-07"));
        // The database, the settings file and the state file there is; no attachments.
        QCOMPARE(Names(copy.path()),
                 QStringList({QStringLiteral("Velquist.db3"), QStringLiteral("Velquist.ini"),
                              QStringLiteral("searchCheck.sr")}));
        QCOMPARE(ReadFile(copy.settingsFile()), ReadFile(m_data.settingsFile()));
        QCOMPARE(ReadFile(copy.searchCheckFile()), ReadFile(m_data.searchCheckFile()));
        QVERIFY(PassesQuickCheck(copy.databaseFile()));
        // group_concat joins every title into one string, so one comparison covers the content of
        // all 40 rows.
        QCOMPARE(Scalar(copy.databaseFile(), QStringLiteral("SELECT group_concat(Title) FROM "
                                                            "TBdiary")),
                 Scalar(m_data.databaseFile(), QStringLiteral("SELECT group_concat(Title) FROM "
                                                              "TBdiary")));
        QCOMPARE(Snapshot(m_data.path()), before);

        // A day has one copy: a second is refused and the first stays as it was.
        const auto first = Snapshot(copy.path());
        QCOMPARE(TakeSafetyCopy(*m_diary, m_root, QDate(2024, 5, 7), m_noStop).result,
                 SafetyCopyOutcome::Result::Failed);
        QCOMPARE(Snapshot(copy.path()), first);
        QCOMPARE(Names(m_root), QStringList{QStringLiteral("2024-05-07")});
    }

    // Three ways the source can be unusable: a database that fails its check, no database at all,
    // and a settings file that cannot be read.
    void failedCopyLeavesNothingAndTouchesNothing_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("damaged database") << QStringLiteral("damage");
        QTest::newRow("no database") << QStringLiteral("remove");
        QTest::newRow("unreadable settings file") << QStringLiteral("settings");
    }
    void failedCopyLeavesNothingAndTouchesNothing()
    {
        QFETCH(QString, damage);
        if (damage == QStringLiteral("damage"))
            Damage(m_data.databaseFile());
        else if (damage == QStringLiteral("remove"))
            QVERIFY(QFile::remove(m_data.databaseFile()));
        else
            QVERIFY(QDir().mkpath(m_data.settingsFile())); // a folder where the file should be
        const auto before = Snapshot(m_data.path());

        const SafetyCopyOutcome outcome =
            TakeSafetyCopy(*m_diary, m_root, QDate(2024, 5, 7), m_noStop);
        QCOMPARE(outcome.result, SafetyCopyOutcome::Result::Failed);
        QVERIFY(!outcome.failure.isEmpty());
        // Neither a day folder nor a hidden incoming folder is left behind.
        QCOMPARE(Names(m_root), QStringList());
        QCOMPARE(Snapshot(m_data.path()), before);
    }

    // With 2000 rows and small copy steps, the online copy takes many steps while another
    // connection commits batches. The copy must still end as one committed state.
    void copyWhileAnotherConnectionWritesIsConsistent()
    {
        // Large enough for many small steps, so the writes land in the middle of the copy.
        QCOMPARE(Exec(m_data.databaseFile(), InsertRows(41, 1960)), SQLITE_OK);
        const QString target = m_dir->filePath(QStringLiteral("copy.db3"));
        std::atomic<bool> copying{true};
        std::atomic<int> commits{0};
        std::atomic<int> failedWrite{SQLITE_OK};
        // Another connection saves ten rows at a time, each batch one transaction.
        std::thread writer([&] {
            // The writer goes on numbering from 2001, ten rows per batch. The row count therefore
            // stays a multiple of ten, which is checked below.
            for (int next = 2001; copying.load(); next += 10) {
                const int result = Exec(m_data.databaseFile(), InsertRows(next, 10));
                if (result != SQLITE_OK) {
                    // The writer keeps only its first failure and stops, so the main thread can
                    // assert that no save failed.
                    failedWrite.store(result);
                    return;
                }
                commits.fetch_add(1);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
        // Waiting for at least one commit makes sure the writer is running before the copy starts.
        while (commits.load() == 0)
            std::this_thread::yield();
        const int commitsBefore = commits.load();
        const OnlineDatabaseCopy::Outcome copied = m_diary->copyTo(target, m_noStop, {16, 2, 5});
        const int result = copied.code;
        // Commits made during the copy must be more than zero, or the test would not have
        // overlapped writes with copying.
        const int commitsDuring = commits.load() - commitsBefore;
        // The writer is stopped only after the copy returns, so writes go on through every copy
        // step.
        copying.store(false);
        writer.join();

        QCOMPARE(result, SQLITE_OK);
        QCOMPARE(failedWrite.load(), SQLITE_OK); // no save failed for the copy's sake
        QVERIFY(commitsDuring > 0);
        // At least one restart shows that the copy had to begin again after a write changed the
        // database.
        QVERIFY(copied.restarts > 0);
        QCOMPARE(Scalar(target, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        // A committed state: whole batches only, each row as the writer left it.
        const int rows = Scalar(target, QStringLiteral("SELECT count(*) FROM TBdiary")).toInt();
        // At least 2000 rows plus the one batch committed before the copy started, which gives
        // 2010 or more.
        QVERIFY(rows >= 2010);
        QCOMPARE(rows % 10, 0);
        // Attaches the live database to the copy's connection so that rows can be compared by
        // DateID in one query.
        const SqliteConnection db(target);
        QCOMPARE(sqlite3_exec(db.handle(),
                              QStringLiteral("ATTACH '%1' AS live")
                                  .arg(m_data.databaseFile())
                                  .toUtf8()
                                  .constData(),
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        // With the LEFT JOIN, a copied row missing from the live table gets NULL columns. IS NOT
        // treats NULL as a value, so such a row also counts as differing. The writer only inserts,
        // so every copied row must still match.
        SqliteStatement differing(
            db, QStringLiteral("SELECT count(*) FROM main.TBdiary c LEFT JOIN live.TBdiary l "
                               "USING(DateID) WHERE l.Diary IS NOT c.Diary OR l.Title IS NOT "
                               "c.Title"));
        QCOMPARE(differing.step(), SQLITE_ROW);
        QCOMPARE(differing.columnText(0), QStringLiteral("0"));
    }

    // Simulates 430 days from 2023-12-20 with a fixed clock. It skips every day where day % 7 ==
    // 3, and days 100 to 149 (2024-03-29 to 2024-05-17).
    void rotationKeepsItsPromisesThroughAYear()
    {
        FixedClock clock(QDate(2023, 12, 20));
        ScriptedMessages messages;
        SafetyCopies copies(*m_diary, m_root);
        QSignalSpy ended(&copies, &SafetyCopies::finished);
        QList<QDate> taken;
        for (int day = 0; day < 430; ++day, clock.advanceDays(1)) {
            // Days without writing, and a long break in the spring.
            if (day % 7 == 3 || (day >= 100 && day < 150))
                continue;
            const QDate today = clock.now().date();
            // The first save of a day starts that day's copy.
            copies.afterSave();
            QVERIFY(copies.running());
            copies.afterSave(); // later saves of the day start nothing
            // Up to ten seconds are allowed for the copy. finished(true) means the copy was taken.
            QVERIFY(ended.wait(10000));
            QCOMPARE(ended.takeFirst().at(0).toBool(), true);
            taken.append(today);
            // Once the day's copy is done, another save starts no second one.
            copies.afterSave();
            QVERIFY(!copies.running());

            const QList<QDate> kept = copyDays();
            // The newest fourteen copies are all there.
            for (int i = qMax(0, taken.size() - kDailySafetyCopies); i < taken.size(); ++i)
                QVERIFY2(kept.contains(taken[i]), qPrintable(taken[i].toString()));
            // Each of the twelve latest months with a copy keeps its newest one.
            QList<int> months;
            // Walks from newest to oldest. year * 12 + month gives each month one key, so the
            // first date seen in a month is that month's newest, up to twelve distinct months.
            for (auto it = taken.crbegin(); it != taken.crend() && months.size() < 12; ++it) {
                const int month = it->year() * 12 + it->month();
                if (months.contains(month))
                    continue;
                months.append(month);
                QVERIFY2(kept.contains(*it), qPrintable(it->toString()));
            }
            // And nothing more: outside the newest fourteen, one copy a month.
            QVERIFY(kept.size() <= kDailySafetyCopies + kMonthlySafetyCopies);
            // The kept count must equal the count from SafetyCopyDaysToKeep for the same days
            // taken.
            QCOMPARE(kept.size(), SafetyCopyDaysToKeep(taken).size());
        }
        // Across the whole year, no message was shown.
        QCOMPARE(messages.shown().size(), 0);
        // The oldest copy left is the newest of February 2024: twelve months with copies back,
        // April, lost in the break, not counting.
        QCOMPARE(copyDays().first(), QDate(2024, 2, 29));
    }

    void damagedCopiesNeverCostTheLastGoodOne_data()
    {
        // Forty days from 2024-03-01, that is, March 1 to April 9.
        QTest::addColumn<QString>("sound"); // one letter per day, oldest first: g good, d damaged
        QTest::addColumn<QString>("left");  // what remains, in the same form; - for deleted
        // Forty consecutive days in one month: the newest fourteen are kept.
        QTest::newRow("newest good")
            << QStringLiteral("g").repeated(40)
            << QStringLiteral("-").repeated(26) + QStringLiteral("g").repeated(14);
        // Only day 0 is good, and it survives although 25 copies between it and the newest 14 are
        // deleted.
        QTest::newRow("all kept damaged, one good before them")
            << QStringLiteral("g") + QStringLiteral("d").repeated(39)
            << QStringLiteral("g") + QStringLiteral("-").repeated(25) +
                   QStringLiteral("d").repeated(14);
        // Of the five good copies outside the newest 14, only the newest (index 4) is kept.
        QTest::newRow("the newest good one of those dropped stays")
            << QStringLiteral("ggggg") + QStringLiteral("d").repeated(35)
            << QStringLiteral("----g") + QStringLiteral("-").repeated(21) +
                   QStringLiteral("d").repeated(14);
        // A good copy already sits among the newest 14 (index 26), so no older good copy is kept
        // beyond them.
        QTest::newRow("one good among the kept")
            << QStringLiteral("g").repeated(27) + QStringLiteral("d").repeated(13)
            << QStringLiteral("-").repeated(26) + QStringLiteral("g") +
                   QStringLiteral("d").repeated(13);
        // With no good copy anywhere, only the newest 14 remain.
        QTest::newRow("none good at all")
            << QStringLiteral("d").repeated(40)
            << QStringLiteral("-").repeated(26) + QStringLiteral("d").repeated(14);
    }
    void damagedCopiesNeverCostTheLastGoodOne()
    {
        QFETCH(QString, sound);
        QFETCH(QString, left);
        const QDate first(2024, 3, 1);
        for (int i = 0; i < sound.size(); ++i)
            plantCopy(first.addDays(i), sound[i] == QLatin1Char('g'));
        // Rotation with an invalid date and no stop request.
        RotateSafetyCopies(m_root, QDate(), m_noStop);
        QString remains;
        const QList<QDate> kept = copyDays();
        for (int i = 0; i < sound.size(); ++i)
            remains += kept.contains(first.addDays(i)) ? sound[i] : QLatin1Char('-');
        QCOMPARE(remains, left);
    }

    void keptDatabaseNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QDate>("day");
        QTest::newRow("first") << KeptDatabaseFolderName(
                                      QDateTime(QDate(2024, 5, 7), QTime(9, 5, 7)), 1)
                               << QDate(2024, 5, 7);
        // The literal shows the name's form: day, time as HHmmss, the reason, and a numeric
        // suffix.
        QTest::newRow("second in the same second")
            << QStringLiteral("2024-05-07-090507-before-restore-2") << QDate(2024, 5, 7);
        QTest::newRow("before an import")
            << KeptDatabaseFolderName(QDateTime(QDate(2024, 5, 7), QTime(9, 5, 7)), 3,
                                      KeptReason::Import)
            << QDate(2024, 5, 7);
        QTest::newRow("daily copy") << QStringLiteral("2024-05-07") << QDate();
        // Hour 25 is no time, so the whole name is rejected.
        QTest::newRow("no such time")
            << QStringLiteral("2024-05-07-250507-before-restore") << QDate();
        // Only a numeric suffix is accepted.
        QTest::newRow("other suffix")
            << QStringLiteral("2024-05-07-090507-before-restore-x") << QDate();
    }
    void keptDatabaseNames()
    {
        QFETCH(QString, name);
        QFETCH(QDate, day);
        QCOMPARE(KeptDatabaseDayOf(name), day);
        if (day.isValid())
            QVERIFY(!SafetyCopyDayOf(name).isValid()); // never taken for a daily copy
    }

    // The database a restore replaced stays until 14 daily copies are newer, as the daily copy of
    // its day would; the daily copies rotate as before.
    void keptDatabaseStaysAsLongAsADailyCopy_data()
    {
        QTest::addColumn<int>("laterCopies");
        QTest::addColumn<KeptReason>("reason");
        QTest::addColumn<bool>("stays");
        QTest::newRow("13 newer copies") << 13 << KeptReason::Restore << true;
        QTest::newRow("14 newer copies") << 14 << KeptReason::Restore << false;
        QTest::newRow("before an import, 14 newer") << 14 << KeptReason::Import << false;
    }
    void keptDatabaseStaysAsLongAsADailyCopy()
    {
        QFETCH(int, laterCopies);
        QFETCH(KeptReason, reason);
        QFETCH(bool, stays);
        const QDate restoredOn(2024, 3, 1);
        // The kept folder is dated 23:00 on the restore day.
        const QString kept = m_root + QLatin1Char('/') +
                             KeptDatabaseFolderName(QDateTime(restoredOn, QTime(23, 0)), 1, reason);
        QVERIFY(QDir().mkpath(kept));
        QVERIFY(QFile::copy(m_data.databaseFile(), kept + QStringLiteral("/Velquist.db3")));
        // A copy of the same day is not newer than the kept database, so it does not count toward
        // the 14.
        plantCopy(restoredOn, true); // same day: not newer
        for (int i = 1; i <= laterCopies; ++i)
            plantCopy(restoredOn.addDays(i), true);
        RotateSafetyCopies(m_root, QDate(), m_noStop);
        QCOMPARE(QFileInfo::exists(kept), stays);
        // The restore day plus the later copies, capped at kDailySafetyCopies. For example, 14
        // later copies give 15 planted and 14 kept.
        QCOMPARE(copyDays().size(), std::min(laterCopies + 1, kDailySafetyCopies));
    }

    // Twenty copies with only the oldest good. A stop flag that is already true must leave all
    // twenty.
    void stoppedRotationDeletesNothing()
    {
        const QDate first(2024, 3, 1);
        for (int i = 0; i < 20; ++i)
            plantCopy(first.addDays(i), i == 0);
        const std::atomic<bool> stop{true};
        // The return value of a rotation that was stopped before it began is zero.
        QCOMPARE(RotateSafetyCopies(m_root, QDate(), stop), 0);
        QCOMPARE(copyDays().size(), 20);
    }

    void failureIsToldOnceAndTheDiaryStaysAsItWas()
    {
        FixedClock clock(QDate(2024, 5, 7));
        ScriptedMessages messages;
        const auto before = Snapshot(m_data.path());
        // Where the safety folder should go, a file stands in the way.
        WriteFile(m_root, "in the way");
        SafetyCopies copies(*m_diary, m_root);
        QSignalSpy ended(&copies, &SafetyCopies::finished);
        QSignalSpy toTell(&copies, &SafetyCopies::failedToCopy);
        // Two failing days, each tried once and ended with finished(false).
        for (int day = 0; day < 2; ++day, clock.advanceDays(1)) {
            copies.afterSave();
            QVERIFY(ended.wait(10000));
            QCOMPARE(ended.takeFirst().at(0).toBool(), false);
            copies.afterSave(); // tried once a day, not at every save
            QVERIFY(!copies.running());
        }
        // Two failed days give only one failedToCopy signal.
        QCOMPARE(toTell.size(), 1);
        // The message's first line is the folder-creation failure text, followed by further
        // detail.
        QVERIFY(toTell.first().at(0).toString().startsWith(
            QStringLiteral("保存先のフォルダを作れませんでした。\n")));
        QVERIFY(messages.shown().isEmpty()); // the window words it
        QCOMPARE(Snapshot(m_data.path()), before);

        // Once a copy succeeded, a new failure is told again.
        QVERIFY(QFile::remove(m_root));
        clock.advanceDays(1);
        copies.afterSave();
        QVERIFY(ended.wait(10000));
        QCOMPARE(ended.takeFirst().at(0).toBool(), true);
        // A damaged database makes the following day's copy fail its check.
        Damage(m_data.databaseFile());
        clock.advanceDays(1);
        copies.afterSave();
        QVERIFY(ended.wait(10000));
        QCOMPARE(toTell.size(), 2);
        QVERIFY(toTell.last().at(0).toString().contains(QStringLiteral("検査を通りませんでした")));
        // Only May 10's copy exists. May 7 and 8 failed, May 9 moved the clock on, and the failed
        // May 11 attempt left no folder.
        QCOMPARE(copyDays(), QList<QDate>{QDate(2024, 5, 10)});
    }

    void closingDuringACopyLeavesNoHalfCopy()
    {
        // 540 rows in all, so the copy has real work to do.
        QCOMPARE(Exec(m_data.databaseFile(), InsertRows(41, 500)), SQLITE_OK);
        FixedClock clock(QDate(2024, 5, 7));
        ScriptedMessages messages;
        // A save in progress holds the database, so the copy is caught in its first step.
        std::atomic<bool> locked{false};
        std::atomic<bool> closing{false};
        // The saver holds an EXCLUSIVE transaction so that the copy cannot get past its first
        // step. It commits only 100 ms after the closing flag is set, so the lock outlasts the
        // SafetyCopies object.
        std::thread saver([&] {
            const SqliteConnection db(m_data.databaseFile());
            sqlite3_exec(db.handle(), "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
            locked.store(true);
            while (!closing.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            sqlite3_exec(db.handle(), "COMMIT", nullptr, nullptr, nullptr);
        });
        while (!locked.load())
            std::this_thread::yield();
        {
            SafetyCopies copies(*m_diary, m_root);
            copies.afterSave();
            // QTRY_VERIFY polls until the copy's hidden folder appears under the root.
            QTRY_VERIFY(!Names(m_root).isEmpty()); // under way in its hidden folder
            closing.store(true);
        }
        saver.join();
        // After destruction, nothing is left under the root: neither a day folder nor a hidden
        // one.
        QCOMPARE(Names(m_root), QStringList());
        QCOMPARE(messages.shown().size(), 0);
        // The next save of the day takes the copy after all.
        SafetyCopies copies(*m_diary, m_root);
        QSignalSpy ended(&copies, &SafetyCopies::finished);
        copies.afterSave();
        QVERIFY(ended.wait(10000));
        QCOMPARE(Names(m_root), QStringList{QStringLiteral("2024-05-07")});
    }
};

// QTEST_GUILESS_MAIN provides the core application whose event loop QSignalSpy::wait needs.
QTEST_GUILESS_MAIN(SafetyCopiesTest)
#include "tst_safety_copies.moc"
