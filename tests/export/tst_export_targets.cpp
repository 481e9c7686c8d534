// Where an export's bytes go: files replaced only when complete, devices and pipes written
// into and left what they are, and the system's reason when the bytes cannot go there.
#include "export/DiaryExport.h"
#include "export/ExportFixture.h"
#include "export/MarkdownExport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>

namespace {

QString s(const char16_t* text)
{
    return QString::fromUtf16(text);
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns true only when the file opened and every byte was written.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Writes the Markdown export of `days` into memory with default options. This gives the exact
// bytes that a file or pipe target should receive.
QByteArray markdownOf(const QList<DiaryEntry>& days)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    WriteTextExport(MarkdownExport(), days, buffer, {});
    return buffer.data();
}

// lstat does not follow links, so a symbolic link is reported as a link. Only the file-type bits
// are kept, and 0 means nothing is at the path.
mode_t kindAt(const QString& path)
{
    struct stat status;
    return lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

// Exports the fixture as Markdown to `path` without a progress callback.
ExportOutcome markdownTo(const QString& path)
{
    return ExportDiary(ExportFormat::Markdown, ExportFixture::Days(), {path, QString(), {}});
}

} // namespace

class ExportTargetsTest : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Nothing of a cut-short export stays beside its target.
    void verifyNoLeftovers()
    {
        // Hidden files matching this pattern count as leftovers of an export, and the list must be
        // empty.
        const QStringList hidden =
            QDir(m_dir.path())
                .entryList({QStringLiteral(".velquist-export-*")}, QDir::Files | QDir::Hidden);
        QVERIFY2(hidden.isEmpty(), qPrintable(hidden.join(u' ')));
    }

private slots:
    void devicesStayDevices()
    {
        // As root, the export once renamed its file onto /dev/null.
        QCOMPARE(markdownTo(QStringLiteral("/dev/null")).end, ExportEnd::Done);
        // /dev/null must still be a character device afterwards, not a regular file put in its
        // place.
        QCOMPARE(kindAt(QStringLiteral("/dev/null")), mode_t(S_IFCHR));

        // Writes to /dev/full fail for lack of space. The export must report the no-space reason
        // and leave the device as it is.
        const ExportOutcome full = markdownTo(QStringLiteral("/dev/full"));
        QCOMPARE(full.end, ExportEnd::Failed);
        QCOMPARE(full.error, s(u"ディスクに空きがありません"));
        QCOMPARE(kindAt(QStringLiteral("/dev/full")), mode_t(S_IFCHR));
    }

    void pipeIsWrittenIntoAsAStream()
    {
        const QString fifo = path(QStringLiteral("pipe"));
        // Mode 0600 lets only the owner read and write the pipe.
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // The reader's output goes to a file: this thread is busy writing and cannot drain it.
        const QString received = path(QStringLiteral("received"));
        QProcess reader;
        reader.setStandardOutputFile(received);
        // The reader starts first, because opening a FIFO for writing waits until a reader has it
        // open.
        reader.start(QStringLiteral("cat"), {fifo});
        QVERIFY(reader.waitForStarted());
        QCOMPARE(markdownTo(fifo).end, ExportEnd::Done);
        QVERIFY(reader.waitForFinished(30000));
        // The pipe must receive exactly the in-memory Markdown and must still be a FIFO
        // afterwards: written into, not replaced.
        QCOMPARE(fileBytes(received), markdownOf(ExportFixture::Days()));
        QCOMPARE(kindAt(fifo), mode_t(S_IFIFO));
    }

    void filesAreReplacedThroughLinksKeepingTheirMode()
    {
        const QString file = path(QStringLiteral("old.md"));
        QVERIFY(writeBytes(file, "old"));
        QVERIFY(
            QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        const QString link = path(QStringLiteral("link.md"));
        QVERIFY(QFile::link(file, link));
        QCOMPARE(markdownTo(link).end, ExportEnd::Done);
        // The link itself stays a link, while its target receives the new bytes and keeps mode
        // 0640; stat follows the target's own path.
        QCOMPARE(kindAt(link), mode_t(S_IFLNK));
        QCOMPARE(fileBytes(file), markdownOf(ExportFixture::Days()));
        struct stat status;
        QCOMPARE(stat(QFile::encodeName(file).constData(), &status), 0);
        QCOMPARE(status.st_mode & 0777, mode_t(0640));

        // A link to a file not there yet makes that file.
        const QString dangling = path(QStringLiteral("dangling.md"));
        // made.md does not exist yet, so this link dangles; exporting through it must create
        // made.md.
        QVERIFY(QFile::link(path(QStringLiteral("made.md")), dangling));
        QCOMPARE(markdownTo(dangling).end, ExportEnd::Done);
        QCOMPARE(kindAt(dangling), mode_t(S_IFLNK));
        QCOMPARE(fileBytes(path(QStringLiteral("made.md"))), markdownOf(ExportFixture::Days()));
        verifyNoLeftovers();
    }

    void refusedTargetsStayAsTheyWere()
    {
        const QString folder = path(QStringLiteral("folder"));
        QVERIFY(QDir().mkpath(folder));
        // An existing folder is refused with the folder reason.
        ExportOutcome outcome = markdownTo(folder);
        QCOMPARE(outcome.end, ExportEnd::Failed);
        QCOMPARE(outcome.error, s(u"フォルダです"));

        const QString socketPath = path(QStringLiteral("socket"));
        const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray native = QFile::encodeName(socketPath);
        // The path plus its terminating zero must fit in sun_path. The zero is already there
        // because `address{}` cleared the whole struct.
        QVERIFY(size_t(native.size()) < sizeof address.sun_path);
        std::copy(native.cbegin(), native.cend(), address.sun_path);
        // bind creates the socket file at the path.
        QCOMPARE(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        outcome = markdownTo(socketPath);
        // The listener is closed after the export, but the socket file stays behind, so the next
        // checks can confirm it is still a socket.
        close(listener);
        QCOMPARE(outcome.end, ExportEnd::Failed);
        QCOMPARE(outcome.error, s(u"ファイルでもパイプでもありません"));
        QCOMPARE(kindAt(socketPath), mode_t(S_IFSOCK));

        // A path inside a missing folder fails with the no-such-file reason.
        outcome = markdownTo(path(QStringLiteral("no/such/folder.md")));
        QCOMPARE(outcome.end, ExportEnd::Failed);
        QCOMPARE(outcome.error, s(u"ファイルまたはフォルダがありません"));
        verifyNoLeftovers();
    }

    // A disk that fills up while the file is written: here a file size limit, which the system
    // reports the same way at the same moment.
    void writeFailureGivesTheReasonAndKeepsTheOldFile()
    {
        const QString file = path(QStringLiteral("kept.csv"));
        QVERIFY(writeBytes(file, "old"));
        rlimit before;
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &before), 0);
        rlimit small = before;
        small.rlim_cur = 20000; // the fixture's CSV is over 300,000 bytes
        // Once past the limit, a write raises SIGXFSZ, which would end the process. With the
        // signal ignored, the write fails with EFBIG instead.
        const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        const ExportOutcome outcome =
            ExportDiary(ExportFormat::Csv, ExportFixture::Days(), {file, QString(), {}});
        // The limit and the handler are restored before any QCOMPARE. A failing QCOMPARE returns
        // from the slot and would otherwise leave them in place for later tests.
        setrlimit(RLIMIT_FSIZE, &before);
        signal(SIGXFSZ, oldHandler);
        QCOMPARE(outcome.end, ExportEnd::Failed);
        // The expected reason is the file-too-large one, and the old content must be intact.
        QCOMPARE(outcome.error, s(u"ファイルが大きすぎます"));
        QCOMPARE(fileBytes(file), QByteArray("old"));
        verifyNoLeftovers();
    }

    void stoppedExportLeavesNothingBehind()
    {
        const QString file = path(QStringLiteral("stopped.md"));
        // Cancelled at its first progress report, the export must not create the file at all.
        const ExportOutcome outcome =
            ExportDiary(ExportFormat::Markdown, ExportFixture::Days(), {file, QString(), {}},
                        [](qsizetype) { return false; });
        QCOMPARE(outcome.end, ExportEnd::Cancelled);
        QVERIFY(!QFile::exists(file));
        verifyNoLeftovers();
    }

    void nulCharactersAreLeftOut_data()
    {
        // The format column holds an int, which is cast back to ExportFormat before the export.
        QTest::addColumn<int>("format");
        QTest::newRow("markdown") << int(ExportFormat::Markdown);
        QTest::newRow("html") << int(ExportFormat::Html);
        QTest::newRow("csv") << int(ExportFormat::Csv);
    }
    void nulCharactersAreLeftOut()
    {
        QFETCH(int, format);
        const QString nul(QChar(0));
        DiaryEntry day;
        day.dateId = QStringLiteral("2024/05/05");
        day.title = QStringLiteral("ti") + nul + QStringLiteral("tle");
        day.diary = nul + QStringLiteral("bo") + nul + nul + QStringLiteral("dy") + nul;
        day.weather = QStringLiteral("sun") + nul;
        day.free = nul + QStringLiteral("free");
        day.feel = QStringLiteral("fe") + nul + QStringLiteral("el");
        // Each row of the table rewrites the same file.
        const QString file = path(QStringLiteral("nul"));
        QCOMPARE(ExportDiary(ExportFormat(format), {day}, {file, QString(), {}}).end,
                 ExportEnd::Done);
        const QByteArray bytes = fileBytes(file);
        QVERIFY(!bytes.contains('\0'));
        // With every NUL dropped, the pieces join up: "ti" + "tle" gives "title", and NUL, "bo",
        // two NULs, "dy", NUL gives "body".
        for (const char* text : {"title", "body", "sun", "free", "feel"})
            QVERIFY2(bytes.contains(text), text);
    }
};

// Runs under a QCoreApplication; none of these tests needs a display.
QTEST_GUILESS_MAIN(ExportTargetsTest)
#include "tst_export_targets.moc"
