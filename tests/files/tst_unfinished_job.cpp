/*
 * Tests the unfinished-job record. RecordUnfinishedJob writes it, the test checks its exact bytes,
 * and ReadUnfinishedJob reads it back, rejecting any kind letter it does not know. The last test
 * checks the permissions of the record and of the folder its writing creates. The first two tests
 * share one record path in the temporary folder kept by the test object, so each writes the record
 * before reading it.
 */
#include "files/UnfinishedJob.h"
#include "support/ShareableUmask.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

int ModeOf(const QString& path)
{
    struct stat status;
    // Keeps the permission bits, including setuid, setgid and sticky, so that an extra bit fails
    // the exact comparisons below; a failed stat gives -1, which never equals a mode.
    return stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : -1;
}

} // namespace

// The record keeps the kind of job as one letter; other programs' and damaged records are
// not taken for a job.
class UnfinishedJobTest : public QObject
{
    Q_OBJECT
private slots:
    // Each kind has one upper-case letter in the job line, which comes first in the record.
    void kindIsStoredAsItsLetter_data()
    {
        QTest::addColumn<JobKind>("kind");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("new backup") << JobKind::NewBackup << QByteArray("job=D\n");
        QTest::newRow("update") << JobKind::UpdateBackup << QByteArray("job=B\n");
        QTest::newRow("restore") << JobKind::Restore << QByteArray("job=R\n");
    }
    void kindIsStoredAsItsLetter()
    {
        QFETCH(JobKind, kind);
        QFETCH(QByteArray, line);
        const QString file = m_dir.filePath(QStringLiteral("unfinished-job"));
        QVERIFY(
            RecordUnfinishedJob(file, {kind, QStringLiteral("/d"), QStringLiteral("/b")}, nullptr));
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // Paths are percent-encoded, so "/d" is stored as "%2Fd"; with no settings given, the
        // record holds settings=0.
        QCOMPARE(written.readAll(), line + "data=%2Fd\nbackup=%2Fb\nsettings=0\n");
        const std::optional<UnfinishedJob> read = ReadUnfinishedJob(file);
        QVERIFY(read);
        QCOMPARE(read->kind, kind);
    }

    // The letter must be exactly one known upper-case letter; the last row shows that a later bad
    // job line spoils a record whose first job line was good.
    void unknownLetterIsNoRecord_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("other letter") << QByteArray("job=X\n");
        QTest::newRow("lower case") << QByteArray("job=d\n");
        QTest::newRow("two letters") << QByteArray("job=DB\n");
        QTest::newRow("empty") << QByteArray("job=\n");
        QTest::newRow("known, then unknown") << QByteArray("job=D\njob=Q\n");
    }
    void unknownLetterIsNoRecord()
    {
        QFETCH(QByteArray, line);
        const QString file = m_dir.filePath(QStringLiteral("unfinished-job"));
        QFile record(file);
        // Truncate matters because every row writes the same file in the shared folder, and a
        // longer earlier row must not leave its tail behind.
        QVERIFY(record.open(QIODevice::WriteOnly | QIODevice::Truncate));
        record.write(line + "data=%2Fd\nbackup=%2Fb\nsettings=0\n");
        record.close();
        QVERIFY(!ReadUnfinishedJob(file).has_value());
    }

    // The first backup of a fresh account makes the folder the record lives in.
    void recordAndItsFolderAreTheOwnersAlone()
    {
        const ShareableUmask umask;
        // Neither "share" nor "share/Velquist" exists yet, so recording must create both levels.
        const QString folder = m_dir.filePath(QStringLiteral("share/Velquist"));
        const QString file = folder + QStringLiteral("/unfinished-job");
        QVERIFY(RecordUnfinishedJob(
            file, {JobKind::NewBackup, QStringLiteral("/d"), QStringLiteral("/b")}, nullptr));
        // Owner-only modes, exact to all twelve bits that ModeOf keeps.
        QCOMPARE(ModeOf(folder), 0700);
        QCOMPARE(ModeOf(file), 0600);
    }

private:
    // Made once for the test object and shared by every test function and data row.
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(UnfinishedJobTest)
#include "tst_unfinished_job.moc"
