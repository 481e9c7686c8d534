/*
 * Exercises the new-backup, update and restore jobs of BackupJob against a scratch data folder
 * that init rebuilds before every test under a fixed clock. The data folder holds a diary
 * database, a settings file, a search file and two day folders. Each test arranges that folder and
 * a backup on disk, then runs a job in one of three ways: through run(), in an unprivileged child
 * process, or in a child it kills. It then compares the job's completion flag, counts and result
 * text, the progress calls and clock pauses recorded, and snapshots of both folders. backedUp()
 * provides the existing backup that updates and restores start from, and tests needing a scratch
 * folder the unprivileged user can reach call makeFixture again, which replaces all the per-test
 * state.
 */
#include "TreeFixture.h"
#include "common/PathKind.h"
#include "common/SystemErrorText.h"
#include "files/ArchiveMark.h"
#include "files/BackupJob.h"
#include "files/FolderCopy.h"
#include "files/TreeWalks.h"
#include "store/Diary.h"
#include "support/BackupResultTexts.h"
#include "support/DiaryFile.h"
#include "support/FileSizeLimit.h"
#include "support/FixedClock.h"
#include "support/ShareableUmask.h"
#include "support/Unprivileged.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <memory>

namespace {

// Counts the rows of TBdiary in a database opened read-only, yielding -1 whenever the step
// produces no row, so a broken or unreadable file cannot pass as a count.
int RowCount(const QString& database)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(database).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM TBdiary", -1, &statement, nullptr);
    // The hot-journal test expects 2 here, the number of entries makeFixture inserts.
    const int rows = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

// Carries what a child process reports back across the process boundary; the defaults of -1 remain
// when nothing could be parsed, so a test comparing counts fails instead of seeing zeros.
struct ChildOutcome
{
    int completed = -1;
    // Holds whichever second count the caller chooses to send, the failure count in one test and
    // the deletion count in another.
    int deleted = -1;
    QString result;
};

// Runs `work` as an unprivileged user (root reads any folder) and brings back what the job
// reported.
ChildOutcome RunJobUnprivileged(const std::function<ChildOutcome()>& work)
{
    // The child writes both counts on the first line and the result text after the first newline;
    // the result may hold newlines of its own, so only the first one separates.
    const std::optional<QByteArray> report = RunUnprivileged([&work] {
        const ChildOutcome done = work();
        return QByteArray::number(done.completed) + ' ' + QByteArray::number(done.deleted) + '\n' +
               done.result.toUtf8();
    });
    ChildOutcome outcome;
    // With no report, or one lacking a newline, the outcome keeps its defaults of -1 and an empty
    // text.
    const qsizetype lineEnd = report ? report->indexOf('\n') : -1;
    if (lineEnd < 0)
        return outcome;
    // value() yields an empty array for a missing field, so a short first line gives 0 rather than
    // failing; for example "1 0\ntext" gives completed 1, deleted 0 and result "text".
    const QList<QByteArray> numbers = report->left(lineEnd).split(' ');
    outcome.completed = numbers.value(0).toInt();
    outcome.deleted = numbers.value(1).toInt();
    outcome.result = QString::fromUtf8(report->mid(lineEnd + 1));
    return outcome;
}

} // namespace

// Each slot is one test; the members below are rebuilt by makeFixture before each one, and helpers
// that cannot use QVERIFY because they return a value stop the run with qFatal instead.
class BackupJobTest : public QObject
{
    Q_OBJECT
private:
    // Owns the scratch folder; replacing it deletes the previous folder with everything in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Installed at 2024-06-01 while it lives, and records the pauses the job asks for, which
    // several tests compare.
    std::unique_ptr<FixedClock> m_clock;
    // Records each progress call as text, such as "range 8" or "text …", in the order the job
    // makes them.
    std::unique_ptr<RecordingProgress> m_progress;
    QString m_documents;
    QString m_data;
    // Built over the data folder, and handed to every BackupJob by reference, so it must outlive
    // the jobs a test creates.
    std::unique_ptr<Diary> m_diary;

    // Paths inside the data folder, e.g. data("2024_05_08/a.txt").
    QString data(const QString& relative) const { return m_data + QLatin1Char('/') + relative; }
    QString scratch(const QString& relative) const { return m_dir->filePath(relative); }

    // A finished backup of the data folder as it is now, with every file marked as backed up.
    QString backedUp()
    {
        // ShellCopyFolder copies m_data, whose folder name is Velquist, into the scratch root
        // under the same name, so this path is where the copy lands.
        const QString backup = scratch(QStringLiteral("Velquist"));
        CopyNotes notes;
        if (!ShellCopyFolder(Native(m_data), Native(m_dir->path()), CopyPermissions::Source, notes))
            qFatal("cannot copy the fixture");
        // Clearing the archive mark on every file, hidden ones included, leaves the data folder
        // looking fully backed up, so a later update copies only what the test changes afterwards.
        QDirIterator it(m_data, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            ClearArchiveAttribute(Native(it.next()));
        return backup;
    }

    std::unique_ptr<BackupJob> run(const QString& backup, JobKind kind)
    {
        // The job keeps a reference to the diary and is given the backup path and the kind of job
        // to run.
        auto result = std::make_unique<BackupJob>(*m_diary, backup, kind);
        // RunJob's return value and completed() must agree; qFatal is used because QVERIFY cannot
        // return from a function that yields a value.
        const int completed = result->RunJob(*m_progress);
        if (completed != result->completed())
            qFatal("RunJob must return the completion flag");
        return result;
    }

    // The data folder of two days in `dir`, which becomes the scratch folder.
    void makeFixture(std::unique_ptr<QTemporaryDir> dir)
    {
        // Taking the new folder first drops the previous scratch folder, and its files, when a
        // test calls this a second time.
        m_dir = std::move(dir);
        // On failure QVERIFY returns from here, so callers check QTest::currentTestFailed before
        // going on.
        QVERIFY(m_dir && m_dir->isValid());
        m_clock.reset(); // the one it replaces would uninstall it
        m_clock = std::make_unique<FixedClock>(QDate(2024, 6, 1));
        m_progress = std::make_unique<RecordingProgress>();
        m_documents = scratch(QStringLiteral("Documents"));
        // The data folder sits inside Documents so tests can put a backup beside it or aim a job
        // at Documents itself.
        m_data = m_documents + QStringLiteral("/Velquist");
        m_diary = std::make_unique<Diary>(DataFolder::at(m_data));
        QVERIFY(QDir().mkpath(m_data));
        CreateDiaryDatabase(data(QStringLiteral("Velquist.db3")));
        // Two entries whose dates match the two day folders written below; RowCount later expects
        // exactly these 2 rows.
        for (const char* day : {"2024/05/07", "2024/05/08"}) {
            DiaryEntry entry;
            entry.dateId = QLatin1String(day);
            entry.title = QStringLiteral("晴れの日");
            QVERIFY(InsertEntry(data(QStringLiteral("Velquist.db3")), entry).ok);
        }
        // The fixture holds six files and two day folders, eight entries in all, which is why a
        // walk over a fresh backup sets its progress range to 8.
        WriteFile(data(QStringLiteral("Velquist.ini")), "[SETUP]\r\nyear=2020\r\n");
        WriteFile(data(QStringLiteral("searchCheck.sr")), QByteArray(40, '\1'));
        WriteFile(data(QStringLiteral("2024_05_07/photo.jpg")), QByteArray(5000, 'p'));
        WriteFile(data(QStringLiteral("2024_05_08/a.txt")), "a");
        WriteFile(data(QStringLiteral("2024_05_08/b.txt")), "b");
    }

private slots:
    // Every test starts from a fresh scratch folder made from ScratchTemplate.
    void init() { makeFixture(std::make_unique<QTemporaryDir>(ScratchTemplate())); }
    // Drops the fixed clock after each test; the remaining members go when the next init replaces
    // them.
    void cleanup() { m_clock.reset(); }

    // A new backup into an existing folder reports success after exactly one text call and one
    // abort call, never pauses the clock, and leaves nothing beside the copy.
    void newBackupCopiesTheDataFolderUnderItsNewName()
    {
        // Taken before the job, so the comparison afterwards proves the data folder was only read.
        const auto before = Snapshot(m_data);
        const QString backup = scratch(QStringLiteral("chosen/Velquist_BAK"));
        QVERIFY(QDir().mkpath(scratch(QStringLiteral("chosen"))));
        const auto job = run(backup, JobKind::NewBackup);
        QCOMPARE(job->result(), QStringLiteral("新規生成いたしました。"));
        QCOMPARE(job->completed(), 1);
        QCOMPARE(m_progress->calls, QStringList({QStringLiteral("text 処理中です、 お待ちください"),
                                                 QStringLiteral("abort off")}));
        QVERIFY(m_clock->pauses.isEmpty());
        QCOMPARE(ContentSnapshot(backup), ContentSnapshot(m_data));
        QCOMPARE(Snapshot(m_data), before);
        // A temporary folder left in "chosen" would show up here as a second name.
        QCOMPARE(Names(scratch(QStringLiteral("chosen"))),
                 QStringList{QStringLiteral("Velquist_BAK")});
    }

    void newBackupBesideTheDataFolderLeavesItUntouched()
    {
        // The folder that holds the data folder is chosen as the place for the backup.
        const auto before = Snapshot(m_data);
        // Documents is the parent of the data folder, so the backup lands beside the folder it
        // copies.
        const auto job = run(m_documents + QStringLiteral("/Velquist_BAK"), JobKind::NewBackup);
        QCOMPARE(job->completed(), 1);
        QCOMPARE(Snapshot(m_data), before);
        QCOMPARE(ContentSnapshot(m_documents + QStringLiteral("/Velquist_BAK")),
                 ContentSnapshot(m_data));
        // Exactly the data folder and the new backup: no temporary copy remains in the shared
        // parent.
        QCOMPARE(Names(m_documents),
                 QStringList({QStringLiteral("Velquist"), QStringLiteral("Velquist_BAK")}));
    }

    void newBackupFailures_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("text");
        // The target's parent path runs through the file mine.txt, so the copy cannot even start.
        QTest::newRow("copy failed")
            << QStringLiteral("chosen/Velquist_BAK/mine.txt/Velquist_BAK")
            << QStringLiteral("コピー失敗\nデータ保存に失敗しました！\u3000\u3000");
        // The target already exists and holds mine.txt, so the finished copy cannot take its name.
        QTest::newRow("target appeared meanwhile")
            << QStringLiteral("chosen/Velquist_BAK")
            << QStringLiteral("リネーム失敗\nデータ保存に失敗しました！\u3000\u3000");
    }
    void newBackupFailures()
    {
        QFETCH(QString, target);
        QFETCH(QString, text);
        // Written before the job in both rows, so a refused job must leave this file and its
        // folder as they were.
        const QString occupant = scratch(QStringLiteral("chosen/Velquist_BAK/mine.txt"));
        WriteFile(occupant, "not a backup");
        const auto before = Snapshot(m_data);
        const auto job = run(scratch(target), JobKind::NewBackup);
        QCOMPARE(job->result(), text);
        QCOMPARE(job->completed(), 0);
        QCOMPARE(Snapshot(m_data), before);
        QCOMPARE(Names(scratch(QStringLiteral("chosen"))),
                 QStringList{QStringLiteral("Velquist_BAK")});
        QCOMPARE(Names(scratch(QStringLiteral("chosen/Velquist_BAK"))),
                 QStringList{QStringLiteral("mine.txt")});
    }

    // One odd or unreadable file does not cost the user every new backup; the database does.
    void newBackupCopiesWhatItCanAndNamesTheRest_data()
    {
        // True makes the database itself unreadable to the child, which turns the whole job into a
        // failure.
        QTest::addColumn<bool>("databaseLocked");
        QTest::newRow("odd files") << false;
        QTest::newRow("database unreadable") << true;
    }
    void newBackupCopiesWhatItCanAndNamesTheRest()
    {
        QFETCH(bool, databaseLocked);
        // The unprivileged child must reach the fixture, wherever the build lies.
        makeFixture(MakeSharedScratch());
        // makeFixture reports failure through QVERIFY, which only returns from makeFixture itself.
        if (QTest::currentTestFailed())
            return;
        // A FIFO cannot be copied, and the job must name it rather than block reading it.
        const QString fifo = data(QStringLiteral("2024_05_08/pipe"));
        QCOMPARE(mkfifo(Native(fifo).constData(), 0600), 0);
        const QString locked = data(QStringLiteral("2024_05_07/locked.txt"));
        WriteFile(locked, "mine alone");
        const QString database = data(QStringLiteral("Velquist.db3"));
        const QString chosen = scratch(QStringLiteral("chosen"));
        QVERIFY(QDir().mkpath(chosen));
        // The child runs as another user, so the scratch tree is handed over before the
        // permissions are cut, leaving the locked file unreadable to it.
        QVERIFY(HandToUnprivilegedUser(m_dir->path()));
        QVERIFY(QFile::setPermissions(locked, QFileDevice::Permissions()));
        if (databaseLocked)
            QVERIFY(QFile::setPermissions(database, QFileDevice::Permissions()));
        const QString backup = chosen + QStringLiteral("/Velquist_BAK");

        // The job runs in the child so that cleared permissions actually stop it from reading; the
        // root test process would read anything.
        const ChildOutcome outcome = RunJobUnprivileged([&] {
            BackupJob job(*m_diary, backup, JobKind::NewBackup);
            RecordingProgress progress;
            job.RunJob(progress);
            return ChildOutcome{job.completed(), job.failures(), job.result()};
        });
        // Readable again, so the parent can remove, snapshot and clean up the fixture.
        QVERIFY(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        if (databaseLocked) {
            QVERIFY(
                QFile::setPermissions(database, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
            // A database that cannot be read leaves no backup at all, and the text lists the FIFO
            // apart from the two failures, the database first with its reason and the locked file
            // after it.
            QCOMPARE(outcome.completed, 0);
            // The database first, with the reason.
            QCOMPARE(outcome.result,
                     QStringLiteral("コピー失敗\nデータ保存に失敗しました！\u3000\u3000\n"
                                    "FIFO・ソケット・デバイスはコピーしませんでした： 1 件\n%1\n"
                                    "失敗： 2 件\n%2：許可がありません\n%3")
                         .arg(fifo, database, locked));
            QVERIFY(Names(chosen).isEmpty());
            return;
        }
        // With only the locked file unreadable the backup is made, and the text names the FIFO and
        // the one failure.
        QCOMPARE(outcome.completed, 1);
        QCOMPARE(outcome.deleted, 1); // the failures
        QCOMPARE(outcome.result,
                 QStringLiteral("新規生成いたしました。\nFIFO・ソケット・デバイスはコピーしません"
                                "でした： 1 件\n%1\n失敗： 1 件\n%2")
                     .arg(fifo, locked));
        // Every other file is in the backup (a snapshot would block reading the FIFO).
        QVERIFY(QFile::remove(fifo));
        // The locked file is missing from the backup, so removing it from the data folder lets the
        // two snapshots match.
        QVERIFY(QFile::remove(locked));
        QCOMPARE(ContentSnapshot(backup), ContentSnapshot(m_data));
        QCOMPARE(Names(chosen), QStringList{QStringLiteral("Velquist_BAK")});
    }

    // Whatever the umask, the backup's folders are its owner's alone; its files keep the data
    // folder's modes.
    void newBackupFoldersAreTheOwnersAlone()
    {
        // Held for the whole test, so the umask in force while the job makes its folders is the
        // one it provides.
        const ShareableUmask umask;
        const QString backup = scratch(QStringLiteral("chosen/Velquist_BAK"));
        QCOMPARE(run(backup, JobKind::NewBackup)->completed(), 1);
        QCOMPARE(ContentSnapshot(backup), ContentSnapshot(m_data));
        // The backup root and both day folders must carry the owner's read, write and execute bits
        // alone, whatever the umask grants.
        for (const QString& folder :
             {QString(), QStringLiteral("/2024_05_07"), QStringLiteral("/2024_05_08")})
            QCOMPARE(QFileInfo(backup + folder).permissions(),
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                         QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    }

    // Without its database a backup is none, whatever else it holds: the job has failed, and
    // the database is named first among the failures, with the reason.
    void backupWithoutItsDatabaseHasFailed_data()
    {
        // The same database failure must fail both a new backup and an update.
        QTest::addColumn<JobKind>("job");
        QTest::newRow("new backup") << JobKind::NewBackup;
        QTest::newRow("update") << JobKind::UpdateBackup;
    }
    void backupWithoutItsDatabaseHasFailed()
    {
        QFETCH(JobKind, job);
        // Updates rely on user extended attributes for archive marks, so a file system without
        // them cannot run this row.
        if (job == JobKind::UpdateBackup && !KeepsExtendedAttributes(m_dir->path()))
            QSKIP("the scratch file system refuses user extended attributes");
        const QString chosen = scratch(QStringLiteral("chosen"));
        QVERIFY(QDir().mkpath(chosen));
        // An update needs an existing backup; a new backup goes into an empty "chosen" folder.
        const QString backup =
            job == JobKind::UpdateBackup ? backedUp() : chosen + QStringLiteral("/Velquist_BAK");
        const QByteArray backedUpDatabase = ReadFile(backup + QStringLiteral("/Velquist.db3"));
        // A long day since, and some large attachments: more than the disk can take.
        DiaryEntry day;
        // A diary body of 100000 characters makes the database larger than the 64 KiB limit below.
        day.dateId = QStringLiteral("2024/05/09");
        day.diary = QString(100000, QLatin1Char('x'));
        QVERIFY(InsertEntry(data(QStringLiteral("Velquist.db3")), day).ok);
        // Seven attachments of 80000 bytes each also exceed the limit, giving seven failures
        // besides the database.
        for (int i = 0; i < 7; ++i)
            WriteFile(data(QStringLiteral("2024_05_08/large%1.bin").arg(i)),
                      QByteArray(80000, 'l'));

        // Declared outside the block so the job outlives the size limit, which ends when the block
        // does.
        std::unique_ptr<BackupJob> result;
        {
            // Every file written past 65536 bytes fails while this object lives, so the database
            // and the seven attachments all fail: 8 failures.
            const FileSizeLimit full(64 * 1024);
            result = run(backup, job);
        }
        QCOMPARE(result->completed(), 0);
        // The text names the database and five files, six of the eight, and counts the other two
        // at its end.
        QCOMPARE(result->failures(), 8);
        // A new backup names what it could not take from the data folder, an update what it
        // could not write into the backup.
        const QString database =
            (job == JobKind::NewBackup ? m_data : backup) + QStringLiteral("/Velquist.db3");
        // An update still reports its counts first, all zero here, before the failures.
        const QString head =
            job == JobKind::NewBackup
                ? QStringLiteral("コピー失敗\nデータ保存に失敗しました！\u3000\u3000")
                : BackupUpdateText(0, 0, 0, 0);
        const QString& text = result->result();
        // The database heads the failure list, with the error that writing past the file size
        // limit gives.
        QVERIFY2(text.startsWith(head + QStringLiteral("\n失敗： 8 件\n") + database +
                                 QStringLiteral("：") + SystemErrorText(EFBIG) + QLatin1Char('\n')),
                 qPrintable(text));
        QVERIFY2(text.endsWith(QStringLiteral("\n…ほか 2 件")), qPrintable(text));
        // The database appears once only, so it is not named a second time among the five files.
        QCOMPARE(text.count(QStringLiteral("Velquist.db3")), 1);
        // The backup still holds the diary as it was; a new one was not made.
        QCOMPARE(ReadFile(backup + QStringLiteral("/Velquist.db3")), backedUpDatabase);
        if (job == JobKind::NewBackup)
            QVERIFY(Names(chosen).isEmpty());
    }

    // FIFOs, sockets and devices hold nothing to copy: every job skips and names them, and none
    // counts as a failure.
    void specialFilesAreSkippedAndNamed_data()
    {
        QTest::addColumn<JobKind>("job");
        QTest::newRow("update") << JobKind::UpdateBackup;
        QTest::newRow("restore") << JobKind::Restore;
    }
    // Both jobs run from a backup made by backedUp(); an update copies from the data folder to it
    // and a restore the other way.
    void specialFilesAreSkippedAndNamed()
    {
        QFETCH(JobKind, job);
        if (job == JobKind::UpdateBackup && !KeepsExtendedAttributes(m_dir->path()))
            QSKIP("the scratch file system refuses user extended attributes");
        const QString backup = backedUp();
        const QString from = job == JobKind::UpdateBackup ? m_data : backup;
        const QString to = job == JobKind::UpdateBackup ? backup : m_data;
        // One beside files the other side has, one in a day it lacks, which is copied whole.
        WriteFile(from + QStringLiteral("/2024_06_01/note.txt"), "n");
        // One FIFO sits in a day folder both sides hold, the other in 2024_06_01, which only the
        // source side has and which is copied whole.
        const QStringList fifos{from + QStringLiteral("/2024_05_08/pipe"),
                                from + QStringLiteral("/2024_06_01/pipe")};
        for (const QString& fifo : fifos)
            QCOMPARE(mkfifo(Native(fifo).constData(), 0600), 0);

        // Skipping both FIFOs is not a failure: the job completes with zero failures.
        const auto result = run(backup, job);
        QCOMPARE(result->completed(), 1);
        QCOMPARE(result->failures(), 0);
        // The one folder counted as copied is 2024_06_01, and the FIFO line follows the counts in
        // both kinds of text.
        const QString counts = job == JobKind::UpdateBackup
                                   ? BackupUpdateText(1, 0, 0, 0) + QLatin1Char('\n')
                                   : BackupRestoreText(1, 0);
        const QString& text = result->result();
        QVERIFY2(
            text.startsWith(
                counts + QStringLiteral("FIFO・ソケット・デバイスはコピーしませんでした： 2 件")),
            qPrintable(text));
        // Each FIFO is named on its own line with its full source path.
        for (const QString& fifo : fifos) {
            QVERIFY2(text.contains(QLatin1Char('\n') + fifo), qPrintable(fifo));
            // The same relative path on the target side is checked, without following links, for
            // kind 0.
            QCOMPARE(GetPathKindNoFollow(Native(to + fifo.mid(from.size()))), 0);
        }
        // The new day folder still arrives with its ordinary file, though it held a FIFO too.
        QCOMPARE(ReadFile(to + QStringLiteral("/2024_06_01/note.txt")), QByteArray("n"));
    }

    // The update first prunes from the backup what the data folder no longer has, then copies what
    // is new or changed.
    void updateDeletesWhatIsGoneThenCopiesWhatChanged()
    {
        if (!KeepsExtendedAttributes(m_dir->path()))
            QSKIP("the scratch file system refuses user extended attributes");
        // Every file starts marked as backed up, so only the changes below are copied.
        const QString backup = backedUp();
        // One day folder and one file go, one new day with two files comes, and the settings file
        // changes: one of each count in the result.
        QVERIFY(QDir(data(QStringLiteral("2024_05_07"))).removeRecursively());
        QVERIFY(QFile::remove(data(QStringLiteral("2024_05_08/b.txt"))));
        WriteFile(data(QStringLiteral("2024_06_01/new.txt")), "n");
        WriteFile(data(QStringLiteral("2024_06_01/new2.txt")), "n");
        WriteFile(data(QStringLiteral("Velquist.ini")), "[SETUP]\r\nyear=2021\r\n");

        const auto job = run(backup, JobKind::UpdateBackup);
        QCOMPARE(job->result(), BackupUpdateText(1, 1, 1, 1));
        QCOMPARE(job->completed(), 1);
        // An update asks the clock for two pauses, 500 then 1000, in that order.
        QCOMPARE(m_clock->pauses, QList<int>({500, 1000}));
        QCOMPARE(ContentSnapshot(backup), ContentSnapshot(m_data));
        // Bar over the backup (8 entries) for pruning, then over the data folder for copying.
        QCOMPARE(m_progress->calls.first(), QStringLiteral("range 8"));
        // The data folder also has 8 entries after the changes: 8 minus the removed folder, its
        // photo and b.txt, plus the new folder and its two files.
        const qsizetype copyStart = m_progress->calls.lastIndexOf(QStringLiteral("range 8"));
        QVERIFY(copyStart > 0);
        // Each walk starts with a range call followed by an empty text call.
        QCOMPARE(m_progress->calls.at(copyStart + 1), QStringLiteral("text "));
        // The new folder was copied whole: one entry of the three counted, so short of 100.
        QCOMPARE(m_progress->texts().last(), QStringLiteral("進捗： 75%"));

        // A folder copied whole keeps its files' marks, so they go once more; after that,
        // with nothing changed, nothing is copied.
        QCOMPARE(run(backup, JobKind::UpdateBackup)->result(), BackupUpdateText(0, 2, 0, 0));
        // The second run copies new.txt and new2.txt again, since a whole-folder copy kept their
        // marks; the third finds nothing left to copy.
        QCOMPARE(run(backup, JobKind::UpdateBackup)->result(), BackupUpdateText(0, 0, 0, 0));
    }

    // Aborting at the first progress position stops the job before its copy walk does anything.
    void updateStoppedDuringPruningCopiesNothing()
    {
        const QString backup = backedUp();
        // The stray file gives the pruning walk something to report, and the new day gives the
        // copy walk something it must not copy.
        WriteFile(backup + QStringLiteral("/stray.txt"), "s");
        WriteFile(data(QStringLiteral("2024_06_01/new.txt")), "n");
        auto job = std::make_unique<BackupJob>(*m_diary, backup, JobKind::UpdateBackup);
        // The first position reported, during pruning, aborts the job.
        m_progress->onPosition = [&](int) { job->abort(); };
        QCOMPARE(job->RunJob(*m_progress), 0);
        QCOMPARE(job->copiedFolders() + job->copiedFiles(), 0);
        QVERIFY(
            job->result().startsWith(QStringLiteral(" コピー: フォルダ 0  \u3000ファイル 0\n")));
        // Both pauses happen even though the job was stopped.
        QCOMPARE(m_clock->pauses, QList<int>({500, 1000}));
        const qsizetype copyStart = m_progress->calls.lastIndexOf(QStringLiteral("text "));
        // The empty text call that opens the copy walk is the last recorded call: no range or
        // position followed it.
        QCOMPARE(m_progress->calls.size(), copyStart + 1); // the copy walk reported nothing
        QVERIFY(!QFileInfo::exists(backup + QStringLiteral("/2024_06_01")));
    }

    // A restore copies back what the data folder lacks and any file whose backup copy is newer,
    // and never overwrites a newer data file.
    void restoreCopiesWhatIsMissingOrNewer()
    {
        const QString backup = backedUp();
        QVERIFY(QDir(data(QStringLiteral("2024_05_08"))).removeRecursively());
        // The backup's Velquist.ini is one second newer than the data folder's, so it is restored;
        // for searchCheck.sr it is one second older, so it stays.
        SetModified(data(QStringLiteral("Velquist.ini")), 1700000000);
        SetModified(backup + QStringLiteral("/Velquist.ini"), 1700000001);
        SetModified(data(QStringLiteral("searchCheck.sr")), 1700000001);
        SetModified(backup + QStringLiteral("/searchCheck.sr"), 1700000000);

        const auto job = run(backup, JobKind::Restore);
        // One folder, 2024_05_08, copied whole, and one file, Velquist.ini.
        QCOMPARE(job->result(), BackupRestoreText(1, 1));
        QCOMPARE(job->completed(), 1);
        // A restore asks for a single pause of 1000.
        QCOMPARE(m_clock->pauses, QList<int>({1000}));
        QCOMPARE(m_progress->calls.first(), QStringLiteral("range 8"));
        QCOMPARE(ReadFile(data(QStringLiteral("2024_05_08/b.txt"))), QByteArray("b"));
        // Still the data folder's own time, so the older backup copy did not replace it.
        QCOMPARE(ModifiedNanoseconds(data(QStringLiteral("searchCheck.sr"))), 1700000001000000000);
    }

    // A Velquist_BAK copied from a Windows disk: CP932 file names, times in whole or even
    // seconds, no extended attributes.
    void windowsBackupRestoresAndBacksUpWithNothingLost()
    {
        if (!KeepsExtendedAttributes(m_dir->path()))
            QSKIP("the scratch file system refuses user extended attributes");
        // The backup is built byte by byte through native paths, so its file names keep their raw
        // encoding.
        const QString backup = scratch(QStringLiteral("usb/Velquist_BAK"));
        const QByteArray windows = Native(backup);
        const QByteArray day = windows + "/2009_04_01/";
        WriteFile(windows + "/Velquist.db3", ReadFile(data(QStringLiteral("Velquist.db3"))));
        WriteFile(windows + "/Velquist.ini", "[SETUP]\r\nyear=2009\r\n");
        WriteFile(day + Cp932FileName, "sheet");
        WriteFile(day + Cp932FolderName + '/' + Cp932FileName, "inner sheet");
        WriteFile(day + "photo.jpg", "photo");
        // Each file gets a time two seconds past the one before, starting from an even count, so
        // every time is a whole and even second.
        qint64 seconds = 1238544000;
        for (const QByteArray& file :
             {windows + "/Velquist.db3", windows + "/Velquist.ini", day + Cp932FileName,
              day + "photo.jpg", day + Cp932FolderName + '/' + Cp932FileName})
            SetModified(file, seconds += 2);
        // An empty data folder makes the restore bring everything back.
        QVERIFY(QDir(m_data).removeRecursively());
        QVERIFY(QDir().mkpath(m_data));

        const auto restored = run(backup, JobKind::Restore);
        // One folder, 2009_04_01, copied whole, plus the database and settings file: 1 folder and
        // 2 files.
        QCOMPARE(restored->result(), BackupRestoreText(1, 2));
        QCOMPARE(restored->completed(), 1);
        // RestoredSnapshot is compared on both sides; the restored data folder must match the
        // backup it came from.
        QCOMPARE(RestoredSnapshot(m_data), RestoredSnapshot(backup));

        // Backing the restored folder up onto the same backup changes nothing in it.
        const auto before = Snapshot(backup);
        // Right after a restore, an update must find nothing to copy and nothing to delete.
        const auto update = run(backup, JobKind::UpdateBackup);
        QCOMPARE(update->result(), BackupUpdateText(0, 0, 0, 0));
        QCOMPARE(update->completed(), 1);
        // Nothing in the backup changed, not even file times.
        QCOMPARE(Snapshot(backup), before);

        // A change, a removal and a new backup elsewhere, names and all.
        const QByteArray restoredDay = Native(data(QStringLiteral("2009_04_01/")));
        WriteFile(restoredDay + Cp932FileName, "sheet, edited");
        QVERIFY(DeleteTree(restoredDay + Cp932FolderName));
        const auto changed = run(backup, JobKind::UpdateBackup);
        // The edited file is copied and the removed folder is deleted from the backup, with no
        // failures.
        QCOMPARE(changed->result(), BackupUpdateText(0, 1, 1, 0));
        QCOMPARE(changed->failures(), 0);
        QCOMPARE(RestoredSnapshot(backup), RestoredSnapshot(m_data));
        const QString copy = scratch(QStringLiteral("chosen/Velquist_BAK"));
        // A new backup from the restored folder succeeds too, with the file names carried along.
        QCOMPARE(run(copy, JobKind::NewBackup)->result(), QStringLiteral("新規生成いたしました。"));
        QCOMPARE(ContentSnapshot(copy), ContentSnapshot(m_data));
        QVERIFY(ContentSnapshot(copy).contains(QStringLiteral("2009_04_01/表計算シート.txt")));
    }

    // Each row sets the job, the number of name clashes to make, and the expected result text.
    void failuresAreReportedWithTheirPaths_data()
    {
        QTest::addColumn<JobKind>("job");
        QTest::addColumn<int>("clashes");
        QTest::addColumn<QString>("text");
        // %1 stands for the folder being copied to.
        QTest::newRow("update") << JobKind::UpdateBackup << 1
                                << BackupUpdateText(0, 0, 0, 1) +
                                       QStringLiteral("\n失敗： 1 件\n%1/clash0");
        QTest::newRow("restore") << JobKind::Restore << 1
                                 << BackupRestoreText(0, 0) +
                                        QStringLiteral("失敗： 1 件\n%1/clash0");
        // The first five are named, in the order they failed; the rest are counted.
        QTest::newRow("many") << JobKind::Restore << 7
                              << BackupRestoreText(0, 0) +
                                     QStringLiteral("失敗： 7 件\n%1\n%1\n%1\n%1\n%1"
                                                    "\n…ほか 2 件");
    }
    // A file that cannot be copied because a folder of the same name is in its way is a failure,
    // named with its target path, and the job goes on to the end.
    void failuresAreReportedWithTheirPaths()
    {
        QFETCH(JobKind, job);
        QFETCH(int, clashes);
        QFETCH(QString, text);
        if (job == JobKind::UpdateBackup && !KeepsExtendedAttributes(m_dir->path()))
            QSKIP("the scratch file system refuses user extended attributes");
        const QString backup = backedUp();
        // The same name is a file on the side being copied from and a folder on the other.
        const QString from = job == JobKind::UpdateBackup ? m_data : backup;
        const QString to = job == JobKind::UpdateBackup ? backup : m_data;
        // Each clash is a file on the source side and a folder holding one file on the target
        // side.
        for (int i = 0; i < clashes; ++i) {
            const QString name = QStringLiteral("/clash%1").arg(i);
            WriteFile(from + name, "file");
            // A fixed modification time is given to the source file of each clash.
            SetModified(from + name, 2000000000);
            WriteFile(to + name + QStringLiteral("/inner"), "in a folder");
            // In a restore the target folder is left empty.
            if (job == JobKind::Restore)
                QVERIFY(QFile::remove(to + name + QStringLiteral("/inner")));
        }
        const auto result = run(backup, job);
        // The job ran to its end: done, with the failures named.
        QCOMPARE(result->completed(), 1);
        QCOMPARE(result->failures(), clashes);
        // With one clash the exact text is compared, the target folder filling %1.
        if (clashes == 1) {
            QCOMPARE(result->result(), text.arg(to));
        } else {
            // Listing order decides which five are named.
            QString named = result->result();
            // With several clashes the named paths depend on listing order, so each is replaced by
            // %1 before comparing: 7 failures, five named, and the remaining 2 counted.
            static const QRegularExpression clashPath(QRegularExpression::escape(to) +
                                                      QStringLiteral("/clash[0-9]"));
            named.replace(clashPath, QStringLiteral("%1"));
            QCOMPARE(named, text);
        }
    }

    // Each row aims a job at a folder that is the data folder, lies inside it, contains it, or
    // reaches it through a link.
    void foldersInsideOneAnotherAreRefusedUntouched_data()
    {
        QTest::addColumn<JobKind>("job");
        QTest::addColumn<QString>("target");
        QTest::newRow("update of the data folder")
            << JobKind::UpdateBackup << QStringLiteral("Documents/Velquist");
        QTest::newRow("new backup inside it")
            << JobKind::NewBackup << QStringLiteral("Documents/Velquist/Velquist_BAK");
        QTest::newRow("update of a day folder")
            << JobKind::UpdateBackup << QStringLiteral("Documents/Velquist/2024_05_08");
        // Documents holds a database only when a backup was once made straight into it; as the
        // target of an update it would lose everything but the diary's own names.
        QTest::newRow("update of Documents")
            << JobKind::UpdateBackup << QStringLiteral("Documents");
        // The link in the scratch folder points at the data folder, so the update would write into
        // the data folder itself.
        QTest::newRow("update through a link") << JobKind::UpdateBackup << QStringLiteral("link");
        QTest::newRow("restore from Documents") << JobKind::Restore << QStringLiteral("Documents");
    }
    // The job must refuse before walking anything and leave the whole scratch tree as it was.
    void foldersInsideOneAnotherAreRefusedUntouched()
    {
        QFETCH(JobKind, job);
        QFETCH(QString, target);
        // A database and an unrelated file in Documents make it look like an old backup folder.
        WriteFile(m_documents + QStringLiteral("/Velquist.db3"), "an old backup's database");
        WriteFile(m_documents + QStringLiteral("/letter.txt"), "not the diary's");
        QVERIFY(QFile::link(m_data, scratch(QStringLiteral("link"))));
        // Taken over the whole scratch tree, covering the data folder, Documents and the link
        // alike.
        const auto before = Snapshot(m_dir->path());
        const auto result = run(scratch(target), job);
        QCOMPARE(result->completed(), 0);
        QCOMPARE(result->result(), BackupJob::OverlapText(job, scratch(target), m_data));
        // No progress call at all: the refusal comes before any walk starts.
        QVERIFY(m_progress->calls.isEmpty());
        QCOMPARE(Snapshot(m_dir->path()), before);
    }

    // Each row hides part of the data folder from the job: one day folder made unreadable, or the
    // whole folder moved away.
    void updateDeletesNothingUnlessTheDataFolderIsReadWhole_data()
    {
        QTest::addColumn<QString>("unknown");
        QTest::newRow("day folder unreadable") << QStringLiteral("2024_05_07");
        QTest::newRow("data folder gone") << QString();
    }
    // Pruning removes from the backup what the data folder lacks, so the job must delete nothing
    // when it could not read the data folder whole.
    void updateDeletesNothingUnlessTheDataFolderIsReadWhole()
    {
        QFETCH(QString, unknown);
        // The unprivileged child must reach the fixture, wherever the build lies.
        makeFixture(MakeSharedScratch());
        if (QTest::currentTestFailed())
            return;
        const QString backup = backedUp();
        WriteFile(backup + QStringLiteral("/2024_04_01/gone from the diary.txt"), "g");
        // With no unknown folder given, the data folder itself is renamed away, so the update
        // finds it gone.
        const QString moved = scratch(QStringLiteral("moved away"));
        if (unknown.isEmpty())
            QVERIFY(QDir().rename(m_data, moved));
        QVERIFY(HandToUnprivilegedUser(m_dir->path()));
        // The child runs as another user, so clearing the permissions keeps it out of this day
        // folder.
        if (!unknown.isEmpty())
            QVERIFY(QFile::setPermissions(data(unknown), QFileDevice::Permissions()));
        const auto before = Snapshot(backup);

        // The second count sent back is the number of deletions, files and folders together.
        const ChildOutcome outcome = RunJobUnprivileged([&] {
            BackupJob job(*m_diary, backup, JobKind::UpdateBackup);
            RecordingProgress progress;
            job.RunJob(progress);
            return ChildOutcome{job.completed(), job.deletedFiles() + job.deletedFolders(),
                                job.result()};
        });
        // The day folder is made readable again for the snapshots and cleanup that follow.
        if (!unknown.isEmpty())
            QVERIFY(QFile::setPermissions(data(unknown), QFileDevice::ReadOwner |
                                                             QFileDevice::WriteOwner |
                                                             QFileDevice::ExeOwner));
        QCOMPARE(outcome.completed, 1); // ran to its end, with the folder named as a failure
        // Neither the stray folder nor the unread day's files were deleted.
        QCOMPARE(outcome.deleted, 0);
        // The backup keeps everything, the unread day's files and the stray alike.
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QVERIFY2(Snapshot(backup).contains(it.key()), qPrintable(it.key()));
        // The result says why nothing was deleted, and lists the unreadable folder, or the missing
        // data folder, as the single failure.
        QVERIFY(outcome.result.contains(QStringLiteral(
            "データフォルダに読めないフォルダがあるため、削除は行いませんでした。")));
        // The folder that could not be read is named, so the user knows where to look.
        QVERIFY2(outcome.result.contains(QStringLiteral("失敗： 1 件\n") +
                                         (unknown.isEmpty() ? m_data : data(unknown))),
                 qPrintable(outcome.result));
    }

    // Temporary names left by a killed job are removed by the next job, while names that only look
    // alike are kept.
    void leftoversOfAKilledJobAreRemovedByTheNext()
    {
        const QString chosen = scratch(QStringLiteral("chosen"));
        // Leftovers of a killed copy: a temporary file inside a day folder and a half-made backup
        // beside the target.
        WriteFile(data(QStringLiteral("2024_05_08/.velquist-copy-3k9x")), "half a copy");
        WriteFile(chosen + QStringLiteral("/.Velquist_BAK-aB3dE9/Velquist/Velquist.db3"), "half");
        // Names alike but not made by a job stay.
        WriteFile(data(QStringLiteral(".velquist-copyright")), "mine");
        WriteFile(chosen + QStringLiteral("/.Velquist_BAK-mine/keep"), "mine");

        // The new backup completes despite the leftovers and removes both.
        QCOMPARE(run(chosen + QStringLiteral("/Velquist_BAK"), JobKind::NewBackup)->completed(), 1);
        QVERIFY(!QFileInfo::exists(data(QStringLiteral("2024_05_08/.velquist-copy-3k9x"))));
        QCOMPARE(Names(chosen), QStringList({QStringLiteral(".Velquist_BAK-mine"),
                                             QStringLiteral("Velquist_BAK")}));
        QCOMPARE(ContentSnapshot(chosen + QStringLiteral("/Velquist_BAK")),
                 ContentSnapshot(m_data));
        // Only the leftover forms are removed; these two similar names stay.
        QVERIFY(QFileInfo::exists(data(QStringLiteral(".velquist-copyright"))));

        // A killed update or restore leaves temporary copies in the backup as well.
        WriteFile(chosen + QStringLiteral("/Velquist_BAK/2024_05_07/.velquist-copy-77"), "half");
        // A restore also clears a leftover inside the backup, and does not carry it into the data
        // folder.
        QCOMPARE(run(chosen + QStringLiteral("/Velquist_BAK"), JobKind::Restore)->completed(), 1);
        QVERIFY(!QFileInfo::exists(chosen +
                                   QStringLiteral("/Velquist_BAK/2024_05_07/.velquist-copy-77")));
        QVERIFY(!QFileInfo::exists(data(QStringLiteral("2024_05_07/.velquist-copy-77"))));

        // An update removes them on both sides before it walks either, so none is copied.
        WriteFile(chosen + QStringLiteral("/Velquist_BAK/.velquist-copy-b1"), "half");
        // One leftover on each side before an update.
        WriteFile(data(QStringLiteral("2024_05_08/.velquist-copy-d1")), "half");
        const auto update = run(chosen + QStringLiteral("/Velquist_BAK"), JobKind::UpdateBackup);
        QCOMPARE(update->completed(), 1);
        // Removing leftovers is not counted as a deletion.
        QCOMPARE(update->deletedFiles() + update->deletedFolders(), 0);
        QVERIFY(!QFileInfo::exists(chosen + QStringLiteral("/Velquist_BAK/.velquist-copy-b1")));
        QVERIFY(!QFileInfo::exists(data(QStringLiteral("2024_05_08/.velquist-copy-d1"))));
        // The data folder's leftover was removed before copying, so it never reached the backup.
        QVERIFY(!QFileInfo::exists(chosen +
                                   QStringLiteral("/Velquist_BAK/2024_05_08/.velquist-copy-d1")));
    }

    // A database left with a hot journal is rolled back before it is copied, so neither side keeps
    // the uncommitted write.
    void hotJournalIsRolledBackBeforeTheCopy()
    {
        const QString database = data(QStringLiteral("Velquist.db3"));
        // Leaves the database with a journal beside it, as a crash in the middle of a write would.
        QVERIFY(CrashDuringWrite(database));
        QVERIFY(QFileInfo::exists(database + QStringLiteral("-journal")));
        const auto job = run(scratch(QStringLiteral("Velquist_BAK")), JobKind::NewBackup);
        QCOMPARE(job->completed(), 1);
        QVERIFY(!QFileInfo::exists(scratch(QStringLiteral("Velquist_BAK/Velquist.db3-journal"))));
        // Both databases hold the 2 entries the fixture inserted; the interrupted write is gone
        // from both.
        QCOMPARE(RowCount(scratch(QStringLiteral("Velquist_BAK/Velquist.db3"))), 2);
        QCOMPARE(RowCount(database), 2);
    }

    // Killing a new backup midway leaves the data folder untouched and no target folder, and the
    // next job clears what the killed one left.
    void killedNewBackupLeavesTheDataFolderUnchanged()
    {
        // 1500 day folders of 32 KiB each, about 48 MB in all, so the copy runs long enough to be
        // killed midway.
        const QByteArray content(32 * 1024, 'd');
        for (int day = 0; day < 1500; ++day)
            WriteFile(data(QStringLiteral("2023_%1/note.txt").arg(day, 4, 10, QLatin1Char('0'))),
                      content);
        const auto before = Snapshot(m_data);
        const QString chosen = scratch(QStringLiteral("chosen"));
        QVERIFY(QDir().mkpath(chosen));

        // The job runs in a separate executable so it can be killed without ending the test.
        QProcess child;
        // The child is given the data folder, the target path and a job argument.
        child.start(QStringLiteral(BACKUP_JOB_CHILD),
                    {m_data, chosen + QStringLiteral("/Velquist_BAK"), QStringLiteral("D")});
        QVERIFY(child.waitForStarted());
        // Kill it once the copy is well under way.
        int copied = 0;
        QElapsedTimer waited;
        waited.start();
        // Polls "chosen", hidden files included so temporary names count, until 100 files are
        // there, the child ends, or 60 seconds pass.
        while (copied < 100 && child.state() == QProcess::Running && waited.elapsed() < 60000) {
            copied = 0;
            QDirIterator it(chosen, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext() && copied < 100) {
                it.next();
                ++copied;
            }
        }
        // If the child finished first, the kill would prove nothing.
        QVERIFY2(child.state() == QProcess::Running, "the job ended before it could be killed");
        child.kill();
        QVERIFY(child.waitForFinished());
        // A killed process reports CrashExit, confirming it did not finish on its own.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        // Nothing in the data folder was changed by the killed copy.
        QCOMPARE(Snapshot(m_data), before);
        // The target name does not exist yet, so a half copy never sits under it.
        QVERIFY(!QFileInfo::exists(chosen + QStringLiteral("/Velquist_BAK")));
        // What the killed job left behind is gone after the next one.
        QCOMPARE(run(chosen + QStringLiteral("/Velquist_BAK"), JobKind::NewBackup)->completed(), 1);
        // The next new backup ends with a full copy, whatever the killed one left.
        QCOMPARE(ContentSnapshot(chosen + QStringLiteral("/Velquist_BAK")),
                 ContentSnapshot(m_data));
        // The only name left in "chosen" is the finished backup: the killed job's leftovers are
        // gone.
        QCOMPARE(Names(chosen), QStringList{QStringLiteral("Velquist_BAK")});
    }
};

// Runs the test slots with a core application and no GUI.
QTEST_GUILESS_MAIN(BackupJobTest)
#include "tst_backup_job.moc"
