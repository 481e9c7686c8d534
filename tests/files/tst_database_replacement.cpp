/*
 * Tests replacing the live diary database with a backup in two calls: stage() checks and prepares
 * the backup without touching the live file, then putInPlace() swaps it in, keeps the old live
 * database in a timestamped folder under the safety location and emits the diary's replaced signal
 * once. The failure cases check that an unusable backup, or a place where the old database cannot
 * be kept, leaves the data folder as it was and reports a failure kind with the path at fault.
 * Each test starts from what init builds: a two-row live diary, a five-row backup and a fixed
 * clock, so the kept folder's name can be predicted.
 */
#include "TreeFixture.h"
#include "files/DatabaseReplacement.h"
#include "store/Diary.h"
#include "support/DiaryFile.h"
#include "support/FixedClock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <memory>

namespace {

// The number of rows, or -1 when the file is not a readable diary.
int RowCount(const QString& database)
{
    // The database is opened read-write without SQLITE_OPEN_CREATE, so a missing file fails to
    // open instead of being created empty; rows stays -1 when opening, preparing or stepping
    // fails, as for a non-database file or one without TBdiary.
    sqlite3* db = nullptr;
    int rows = -1;
    if (sqlite3_open_v2(QFile::encodeName(database).constData(), &db, SQLITE_OPEN_READWRITE,
                        nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM TBdiary", -1, &statement, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            rows = sqlite3_column_int(statement, 0);
        // sqlite3_finalize and sqlite3_close are reached on every path because a failed open can
        // still hand back a handle; both accept a null pointer.
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return rows;
}

// Rows get consecutive days of one month, padded to two digits, so day 5 becomes "05". A failed
// QVERIFY here returns from this helper only, though the test is still marked failed.
void MakeDiary(const QString& database, int rows)
{
    CreateDiaryDatabase(database);
    for (int day = 1; day <= rows; ++day) {
        DiaryEntry entry;
        entry.dateId = QStringLiteral("2024/01/%1").arg(day, 2, 10, QLatin1Char('0'));
        entry.title = QStringLiteral("日記 %1").arg(day);
        QVERIFY(InsertEntry(database, entry).ok);
    }
}

} // namespace

class DatabaseReplacementTest : public QObject
{
    Q_OBJECT
private:
    // A fresh temporary tree for each test; the next init's make_unique replaces it and removes
    // the old one.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FixedClock> m_clock;
    QString m_live;
    QString m_backup;
    // The safety folder is not made by init; the replacement has to create it, which the
    // blocked-path test relies on.
    QString m_keep;
    std::unique_ptr<Diary> m_diary;

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>(ScratchTemplate());
        QVERIFY(m_dir->isValid());
        m_clock = std::make_unique<FixedClock>(QDateTime(QDate(2024, 6, 1), QTime(9, 5, 7)));
        QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("data"))));
        QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("backup"))));
        m_live = m_dir->filePath(QStringLiteral("data/Velquist.db3"));
        m_backup = m_dir->filePath(QStringLiteral("backup/Velquist.db3"));
        m_keep = m_dir->filePath(QStringLiteral("share/Velquist/safety"));
        m_diary = std::make_unique<Diary>(DataFolder::at(m_dir->filePath(QStringLiteral("data"))));
        MakeDiary(m_live, 2);
        MakeDiary(m_backup, 5);
    }
    // Only the clock is reset here; the other members are replaced by the next init.
    void cleanup() { m_clock.reset(); }

    void soundBackupReplacesTheLiveDatabaseWhichIsKept()
    {
        const QByteArray liveBytes = ReadFile(m_live);
        QSignalSpy replaced(m_diary.get(), &Diary::replaced);
        DatabaseReplacement replacement(m_backup, *m_diary, m_keep);
        QVERIFY(replacement.stage());
        QCOMPARE(RowCount(m_live), 2); // staging changes nothing yet
        QCOMPARE(replaced.size(), 0);
        QVERIFY(replacement.putInPlace());
        QCOMPARE(RowCount(m_live), 5);
        QCOMPARE(replaced.size(), 1); // the diary's listeners read it afresh
        // Kept with the safety copies, in a folder the restore command takes back as it is; the
        // data folder holds nothing new.
        QCOMPARE(replacement.keptAs(),
                 m_keep + QStringLiteral("/2024-06-01-090507-before-restore/Velquist.db3"));
        // The kept copy must match the live bytes read before staging, so it is the old database
        // itself, not a rewritten one.
        QCOMPARE(ReadFile(replacement.keptAs()), liveBytes);
        // Only the database remains in the data folder, so staging leaves no files of its own
        // behind there.
        QCOMPARE(Names(m_dir->filePath(QStringLiteral("data"))),
                 QStringList({QStringLiteral("Velquist.db3")}));

        // A second restore within the same second keeps the first safety copy too.
        DatabaseReplacement again(m_backup, *m_diary, m_keep);
        // The clock is fixed, so this run falls in the same second and its folder name gets the
        // "-2" suffix instead of reusing the first one.
        QVERIFY(again.stage() && again.putInPlace());
        QCOMPARE(again.keptAs(),
                 m_keep + QStringLiteral("/2024-06-01-090507-before-restore-2/Velquist.db3"));
        QCOMPARE(ReadFile(replacement.keptAs()), liveBytes);
    }

    void placeToKeepItMissingLeavesTheLiveDatabase()
    {
        // A plain file at the parent's path means the safety folder beneath it cannot be created;
        // staging still succeeds because it does not need that place.
        WriteFile(m_dir->filePath(QStringLiteral("share/Velquist")), "a file in the way");
        const QByteArray liveBytes = ReadFile(m_live);
        QSignalSpy replaced(m_diary.get(), &Diary::replaced);
        DatabaseReplacement replacement(m_backup, *m_diary, m_keep);
        QVERIFY(replacement.stage());
        QVERIFY(!replacement.putInPlace());
        QCOMPARE(replaced.size(), 0);
        QCOMPARE(replacement.failure().kind, RestoreFailure::Kind::LiveNotKept);
        // The failure names the live database that could not be kept, not the safety folder.
        QCOMPARE(replacement.failure().path, m_live);
        QCOMPARE(ReadFile(m_live), liveBytes);
    }

    void nothingToKeepWhenTheLiveDatabaseIsGone()
    {
        // With no live database there is nothing to keep, so keptAs stays empty while putInPlace
        // still succeeds.
        QVERIFY(QFile::remove(m_live));
        DatabaseReplacement replacement(m_backup, *m_diary, m_keep);
        QVERIFY(replacement.stage() && replacement.putInPlace());
        QVERIFY(replacement.keptAs().isEmpty());
        QCOMPARE(RowCount(m_live), 5);
    }

    void unusableBackupLeavesTheDataFolderAsItWas_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: a folder stands at the backup's name
        QTest::addColumn<RestoreFailure::Kind>("failure");
        const RestoreFailure::Kind copyFailed = RestoreFailure::Kind::BackupNotCopied;
        const RestoreFailure::Kind unsound = RestoreFailure::Kind::BackupNotADiary;
        // Enough bytes that a reader does not stop at a short-file check, yet none of them is a
        // database header.
        QTest::newRow("garbage") << QByteArray(70000, 'x') << unsound;
        QTest::newRow("cut short") << QByteArray("cut") << unsound;
        // An empty value selects the row where a folder stands at the backup's path, so copying
        // fails before any soundness check.
        QTest::newRow("not a file") << QByteArray() << copyFailed;
    }
    void unusableBackupLeavesTheDataFolderAsItWas()
    {
        QFETCH(QByteArray, content);
        QFETCH(RestoreFailure::Kind, failure);
        if (content == "cut") {
            // A real database with its end lost, as a copy interrupted on a full disk leaves it.
            QFile file(m_backup);
            // The "cut" row keeps the real five-row backup and halves its size, leaving a file
            // that starts like a database but is incomplete.
            QVERIFY(file.resize(QFileInfo(m_backup).size() / 2));
        } else {
            QVERIFY(QFile::remove(m_backup));
            if (content.isEmpty())
                QVERIFY(QDir().mkpath(m_backup));
            else
                WriteFile(m_backup, content);
        }
        const auto before = Snapshot(m_dir->filePath(QStringLiteral("data")));
        {
            // The braces destroy the replacement before the second snapshot, so anything staging
            // made must be gone by then.
            DatabaseReplacement replacement(m_backup, *m_diary, m_keep);
            QVERIFY(!replacement.stage());
            QCOMPARE(replacement.failure().kind, failure);
            QCOMPARE(replacement.failure().path, m_backup);
        }
        QCOMPARE(Snapshot(m_dir->filePath(QStringLiteral("data"))), before);
    }

    void aHotJournalIsNeverRolledOntoTheRestoredDatabase()
    {
        // CrashDuringWrite leaves a hot journal beside the live database; the replacement must
        // remove it so it is never applied to the restored file.
        QVERIFY(CrashDuringWrite(m_live));
        QVERIFY(QFileInfo::exists(m_live + QStringLiteral("-journal")));
        DatabaseReplacement replacement(m_backup, *m_diary, m_keep);
        QVERIFY(replacement.stage() && replacement.putInPlace());
        QVERIFY(!QFileInfo::exists(m_live + QStringLiteral("-journal")));
        QCOMPARE(Names(m_dir->filePath(QStringLiteral("data"))),
                 QStringList({QStringLiteral("Velquist.db3")}));
        // Five rows means the journal was not rolled back onto the restored database.
        QCOMPARE(RowCount(m_live), 5);
        // The kept database is the committed one, without the half-written rows.
        QCOMPARE(RowCount(replacement.keptAs()), 2);
    }
};

QTEST_GUILESS_MAIN(DatabaseReplacementTest)
#include "tst_database_replacement.moc"
