// A restore cut short by SIGTERM (the session's end) or SIGKILL at several points, then the
// program started again: it says so, runs the restore again on Yes, and the data folder ends up
// holding the backup, rows and attachments alike.
#include "app/Startup.h"
#include "common/DataFolder.h"
#include "files/SafetyCopyFolders.h"
#include "files/UnfinishedJob.h"
#include "support/DiaryFile.h"
#include "support/RoundTripEntries.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

namespace {

// Number of extra days the backup holds, each with its own attachment folder, so the restore walk
// has many steps in which it can be cut.
constexpr int kDays = 300;

void WriteFile(const QString& path, const QByteArray& content)
{
    // Parent folders are made first. A failed check here returns only from this helper, not from
    // the calling test.
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

QStringList Rows(const QString& database)
{
    // Reads every diary row in DateID order as "DateID|Title|Diary", so two databases can be
    // compared as plain string lists. The file is opened read-only.
    QStringList rows;
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(database).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT DateID, Title, Diary FROM TBdiary ORDER BY DateID", -1,
                       &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        QStringList row;
        for (int column = 0; column < 3; ++column)
            row.append(QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(statement, column))));
        rows.append(row.join(QLatin1Char('|')));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

// Every entry below `root` but the database and the settings file (which the program writes to
// as it runs), with its content for files.
QMap<QString, QByteArray> Content(const QString& root)
{
    // Maps each path relative to root to its content. With root "/t/Documents", the file
    // "/t/Documents/2024_05_07/photo.jpg" becomes the key "/2024_05_07/photo.jpg".
    QMap<QString, QByteArray> content;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Files are skipped by name at any depth, not only at the top of the tree.
        if (it.fileName() == QStringLiteral("Velquist.db3") ||
            it.fileName() == QStringLiteral("Velquist.ini"))
            continue;
        QFile file(path);
        // Folders get the value "folder", so an empty day folder still counts as an entry. A file
        // that cannot be opened gets "unreadable".
        content.insert(path.mid(root.size()), it.fileInfo().isDir() ? QByteArray("folder")
                                              : file.open(QIODevice::ReadOnly)
                                                  ? file.readAll()
                                                  : QByteArray("unreadable"));
    }
    return content;
}

// The entries in which two trees differ, for a readable failure.
QStringList Differences(const QMap<QString, QByteArray>& one,
                        const QMap<QString, QByteArray>& other)
{
    QStringList differ;
    for (auto it = one.cbegin(); it != one.cend(); ++it) {
        // The first loop finds keys whose content differs and keys missing from other, which
        // compare as "missing". The second loop adds keys only other has.
        if (other.value(it.key(), "missing") != it.value())
            differ.append(it.key());
    }
    for (auto it = other.cbegin(); it != other.cend(); ++it) {
        if (!one.contains(it.key()))
            differ.append(it.key());
    }
    return differ;
}

// The defaults, -1 and CrashExit, stay in place when the child timed out and was killed.
struct Run
{
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    // Title and text of every message shown.
    QList<QPair<QString, QString>> messages;
};

} // namespace

class RestoreInterruptedTest : public QObject
{
    Q_OBJECT
private:
    // init replaces this pointer for every data row, which deletes the previous temporary home and
    // makes a new empty one.
    std::unique_ptr<QTemporaryDir> m_home;
    DataFolder m_data;
    QString m_backup;

    // Runs the helper program in the temporary home and returns how it ended and which messages it
    // showed. HOME and the XDG folders point inside the temporary home, so settings, data, safety
    // copies and runtime files stay there. The offscreen platform needs no display.
    Run runChild(const QStringList& arguments)
    {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QString home = m_home->path();
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/run"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QStringLiteral(RESTORE_SESSION_CHILD), arguments);
        Run run;
        // After five minutes the child is killed and the default Run is returned.
        if (!child.waitForFinished(300000)) {
            child.kill();
            child.waitForFinished();
            return run;
        }
        run.exitCode = child.exitCode();
        run.status = child.exitStatus();
        // Messages are separated by the byte 0x1e, and each is split at its first 0x1f into title
        // and text. Pieces without 0x1f, such as an empty last piece, are dropped.
        for (const QByteArray& message : child.readAllStandardOutput().split('\x1e')) {
            const qsizetype split = message.indexOf('\x1f');
            if (split >= 0)
                run.messages.append({QString::fromUtf8(message.left(split)),
                                     QString::fromUtf8(message.mid(split + 1))});
        }
        return run;
    }

    QString safetyRoot() const
    {
        // Computed from the same data home the child is given, so the test looks where the child
        // wrote.
        return SafetyCopyRoot(m_home->path() + QStringLiteral("/.local/share"));
    }

private slots:
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid());
        // The XDG base directory rules require the runtime folder to be accessible by its owner
        // only.
        QVERIFY(QDir().mkpath(m_home->path() + QStringLiteral("/run")));
        QVERIFY(QFile::setPermissions(m_home->path() + QStringLiteral("/run"),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner));
        // The current data folder holds two days, settings with year 2020 and one attachment.
        m_data = DataFolder(m_home->path() + QStringLiteral("/Documents"));
        m_backup = m_home->path() + QStringLiteral("/usb/Velquist_BAK");
        QVERIFY(QDir().mkpath(m_data.path()));
        CreateDiaryDatabase(m_data.databaseFile());
        for (const char* day : {"2024/05/07", "2024/05/08"}) {
            DiaryEntry entry;
            entry.dateId = QLatin1String(day);
            entry.title = QStringLiteral("今の日記");
            QVERIFY(InsertEntry(m_data.databaseFile(), entry).ok);
        }
        WriteFile(m_data.settingsFile(), "[SETUP]\nyear=2020\n");
        WriteFile(m_data.item(QStringLiteral("2024_05_07/photo.jpg")), "old photo");

        // The backup: more days, and an attachment folder for each.
        QVERIFY(QDir().mkpath(m_backup));
        // The backup starts as a copy of the current database, so it also holds the two current
        // days.
        QVERIFY(QFile::copy(m_data.databaseFile(), m_backup + QStringLiteral("/Velquist.db3")));
        const QDate first(2023, 1, 1);
        const QByteArray picture(32 * 1024, 'p');
        QList<RoundTripRow> days;
        for (int i = 0; i < kDays; ++i) {
            // The 300 days run from 2023-01-01 to 2023-10-27, so none of them meets the two 2024
            // days.
            const QDate day = first.addDays(i);
            days.append({QStringLiteral("バックアップの日 %1").arg(i), QString(), QString(),
                         QString(), QString()});
            // Gives paths such as "/2023_01_01/photo.jpg". Appending the index makes each day's
            // content different.
            WriteFile(m_backup + day.toString(QStringLiteral("/yyyy_MM_dd/photo.jpg")),
                      picture + QByteArray::number(i));
        }
        QVERIFY(InsertConsecutiveDays(m_backup + QStringLiteral("/Velquist.db3"), first, days));
        // On the day both folders hold, the backup's photo differs from the current one.
        WriteFile(m_backup + QStringLiteral("/2024_05_07/photo.jpg"), "new photo");
        WriteFile(m_backup + QStringLiteral("/Velquist.ini"), "[SETUP]\nyear=2019\n");
        // The backup's photo of a day both hold is the newer one, so the restore takes it.
        QFile photo(m_backup + QStringLiteral("/2024_05_07/photo.jpg"));
        // setFileTime works only on an open file. Moving the time a day ahead makes the backup's
        // copy the newer one.
        QVERIFY(photo.open(QIODevice::ReadWrite));
        QVERIFY(photo.setFileTime(QDateTime::currentDateTime().addDays(1),
                                  QFileDevice::FileModificationTime));
    }

    void cutShortThenRunAgain_data()
    {
        QTest::addColumn<QString>("signal");
        QTest::addColumn<int>("percent");
        QTest::newRow("SIGKILL as the walk starts") << QStringLiteral("KILL") << 0;
        // Day folders the data folder lacks are copied whole, each counted once of its two
        // entries: the walk ends near half of the bar.
        QTest::newRow("SIGKILL a quarter of the way") << QStringLiteral("KILL") << 25;
        QTest::newRow("SIGTERM as the walk starts") << QStringLiteral("TERM") << 0;
        QTest::newRow("SIGTERM a quarter of the way") << QStringLiteral("TERM") << 25;
        QTest::newRow("SIGTERM near the end") << QStringLiteral("TERM") << 40;
    }
    void cutShortThenRunAgain()
    {
        QFETCH(QString, signal);
        QFETCH(int, percent);
        // Both row lists are read before anything runs, to compare against later.
        const QStringList backupRows = Rows(m_backup + QStringLiteral("/Velquist.db3"));
        const QString ownDatabase = m_data.databaseFile();
        const QStringList ownRows = Rows(ownDatabase);

        // The child's arguments are the command, the percent at which to stop, the signal name and
        // the backup folder.
        const Run cut =
            runChild({QStringLiteral("restore"), QString::number(percent), signal, m_backup});
        if (signal == QStringLiteral("KILL")) {
            QCOMPARE(cut.status, QProcess::CrashExit);
        } else {
            // The session's end stops the walk; the program ends as asked, saying so.
            QCOMPARE(cut.status, QProcess::NormalExit);
            QCOMPARE(cut.exitCode, 0);
            QVERIFY(!cut.messages.isEmpty());
            QCOMPARE(cut.messages.last().first, QStringLiteral("Velquist 中断"));
            QVERIFY2(cut.messages.last().second.startsWith(
                         QStringLiteral("復元を中止しました、最後まで復元されていません。")),
                     qPrintable(cut.messages.last().second));
        }
        // Cut short indeed: the database is the backup's, the attachments are not all there.
        QCOMPARE(Rows(m_data.databaseFile()), backupRows);
        // Only the SIGKILL rows check that the trees still differ.
        if (signal == QStringLiteral("KILL"))
            QVERIFY(Content(m_data.path()) != Content(m_backup));
        // The record of the unfinished job left in the safety copies is what the next start finds.
        QVERIFY(ReadUnfinishedJob(UnfinishedJobFile(safetyRoot())).has_value());

        const Run again = runChild({QStringLiteral("start")});
        QCOMPARE(again.status, QProcess::NormalExit);
        QCOMPARE(again.exitCode, 0);
        // The first message names the unfinished restore of this backup, and the second reports
        // that the restore is done.
        QVERIFY(again.messages.size() >= 2);
        QCOMPARE(again.messages[0].first, QStringLiteral("Velquist"));
        QCOMPARE(again.messages[0].second, UnfinishedRestoreText(m_backup));
        QCOMPARE(again.messages[1].first, QStringLiteral("Velquist 完了"));
        QVERIFY2(again.messages[1].second.startsWith(QStringLiteral("復元を完了致しました。")),
                 qPrintable(again.messages[1].second));

        QCOMPARE(Rows(m_data.databaseFile()), backupRows);
        const QStringList differ = Differences(Content(m_data.path()), Content(m_backup));
        QVERIFY2(differ.isEmpty(), qPrintable(differ.join(QLatin1Char(' '))));
        QFile settings(m_data.settingsFile());
        QVERIFY(settings.open(QIODevice::ReadOnly));
        // The settings file now comes from the backup, whose year is 2019.
        QVERIFY(settings.readAll().contains("year=2019"));
        // A finished restore removes the record of the unfinished job.
        QVERIFY(!ReadUnfinishedJob(UnfinishedJobFile(safetyRoot())).has_value());
        // The database the first run replaced is kept with the safety copies.
        const QMap<QString, QDate> kept = ListKeptDatabases(safetyRoot());
        QVERIFY(!kept.isEmpty());
        // QMap keys are sorted, and the first kept folder holds the rows the data folder had
        // before the restore.
        QCOMPARE(Rows(kept.firstKey() + QStringLiteral("/Velquist.db3")), ownRows);

        // Done: the next start says nothing of it.
        const Run third = runChild({QStringLiteral("start")});
        // A third start must mention no earlier restore, which shows the record is gone.
        QCOMPARE(third.exitCode, 0);
        for (const auto& message : third.messages)
            QVERIFY(!message.second.contains(QStringLiteral("前回の復元")));
    }
};

// The test needs no widgets itself; only the child process shows messages, and on the offscreen
// platform.
QTEST_GUILESS_MAIN(RestoreInterruptedTest)
#include "tst_restore_interrupted.moc"
