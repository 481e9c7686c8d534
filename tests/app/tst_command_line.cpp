/*
 * Tests the command line in two ways. In-process tests call ParseCommandArguments,
 * WithoutWindowOptions, ReadPasswordLine and RunExportCommand with a scripted prompt and string
 * streams. The built executable is also started under QProcess with a temporary HOME and no
 * display. initTestCase writes the fixture database into the Documents data folder once for all
 * tests, and init clears the stored password before each test function so one test's password
 * never reaches the next. Checks cover exit codes, exact standard output and error texts, the
 * files written, and, for refused exports, that listing() of the data folder is unchanged.
 */
#include "ScriptedPasswordPrompt.h"
#include "app/CommandArguments.h"
#include "app/ExportCommand.h"
#include "app/SingleInstance.h"
#include "app/Startup.h"
#include "app/WindowOptions.h"
#include "common/DataFolder.h"
#include "common/PasswordVerifier.h"
#include "common/ProfileFile.h"
#include "export/CsvExport.h"
#include "export/ExportFixture.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>
#include <sched.h>
#include <vector>

namespace {

// Builds the QString from a UTF-16 literal, so the Japanese expected texts do not depend on the
// source or local 8-bit encoding.
QString s(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// An empty array stands for a file that cannot be opened, so a missing output compares unequal to
// any non-empty expectation.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The expected text of a full CSV export, made by the same writer from the fixture days into a
// memory buffer, so the command's file is compared with it rather than with a literal.
QString csvOfFixture()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    WriteTextExport(CsvExport(), ExportFixture::Days(), buffer, {});
    return QString::fromUtf8(buffer.data());
}

// Mixes non-ASCII text, a space and upper case; the wrong answer tried in
// passwordIsAskedAndChecked differs from it only in the case of one letter.
const QString password = s(u"秘密 Pass");

// Every entry under `folder` and the folder itself, with kind, size and modification time to
// the nanosecond, links not followed: what "nothing in the folder changed" compares.
QStringList listing(const QString& folder)
{
    QStringList entries;
    // lstat describes a symbolic link itself rather than its target, and a failing lstat is
    // recorded rather than skipped, so an entry that becomes unreadable also changes the listing.
    const auto add = [&entries](const QString& path, const QString& name) {
        struct stat status;
        if (lstat(QFile::encodeName(path).constData(), &status) != 0) {
            entries.append(name + QStringLiteral(" (unreadable)"));
            return;
        }
        // The mode is printed in octal, the size in bytes and the mtime as seconds.nanoseconds, so
        // even a rewrite within the same second shows up as a difference.
        entries.append(QStringLiteral("%1 %2 %3 %4.%5")
                           .arg(name)
                           .arg(status.st_mode, 0, 8)
                           .arg(status.st_size)
                           .arg(status.st_mtim.tv_sec)
                           .arg(status.st_mtim.tv_nsec));
    };
    // The folder's own entry is listed, so adding or removing a name directly in it changes the
    // folder's mtime in the listing.
    add(folder, QStringLiteral("."));
    // Hidden and system entries are included and subfolders are walked, so a leftover journal or
    // dot-file is caught too.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Names are made relative to the folder, so two listings of the same folder taken at
        // different times compare line for line.
        add(path, QDir(folder).relativeFilePath(path));
    }
    // Sorted because the iteration order is not fixed between runs.
    entries.sort();
    return entries;
}

// Removes `path` and all it holds by the bytes of the names, which Qt would lose (QTemporaryDir
// cannot remove a name that is not UTF-8).
void removeTree(const QByteArray& path)
{
    struct stat status;
    // A path that cannot be examined is left alone; using lstat means a link to a folder is
    // removed as a link, never descended into.
    if (lstat(path.constData(), &status) != 0)
        return;
    if (S_ISDIR(status.st_mode)) {
        if (DIR* folder = opendir(path.constData())) {
            while (const dirent* entry = readdir(folder)) {
                const QByteArray name(entry->d_name);
                // Skipping "." and ".." keeps the recursion from revisiting the folder or climbing
                // to its parent.
                if (name != "." && name != "..")
                    removeTree(path + '/' + name);
            }
            closedir(folder);
        }
        // The folder is removed only after its contents, because rmdir refuses a non-empty folder.
        // Failures are ignored, since this only cleans up after the tests.
        rmdir(path.constData());
    } else {
        unlink(path.constData());
    }
}

// The arguments as main() has them, run through the window options filter.
QStringList withoutWindowOptions(const QStringList& arguments)
{
    // The byte arrays own the argument storage and must outlive argv, whose pointers point into
    // them.
    std::vector<QByteArray> bytes;
    for (const QString& argument : arguments)
        bytes.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& argument : bytes)
        argv.push_back(argument.data());
    // argv ends with a null pointer, as a real main() receives it.
    argv.push_back(nullptr);
    // Only the first `kept` entries of argv are read back afterwards, so the filter's result is
    // what it left at the front of the array.
    const int kept = WithoutWindowOptions(int(bytes.size()), argv.data());
    QStringList rest;
    for (int i = 0; i < kept; ++i)
        rest.append(QString::fromLocal8Bit(argv[size_t(i)]));
    return rest;
}

} // namespace

// The fixture state is shared by every test function: one temporary home with Documents as the
// data folder, and the captured output of the last run.
class CommandLineTest : public QObject
{
    Q_OBJECT
private:
    // Holds Documents, the export outputs, links and staged folders; cleanupTestCase removes it by
    // bytes because some names created in it are not UTF-8.
    QTemporaryDir m_home;
    // Set in initTestCase from documents(); its settings file is where setPassword stores the
    // password verifier.
    DataFolder m_folder;
    // The text written by the last run: from in-process runs through QTextStream, or the real
    // program's standard output and error decoded as UTF-8.
    QString m_out;
    QString m_err;
    QByteArray m_stdout; // the real program's, as bytes

    // RunExportCommand gets this as the documents location. The real program, run with HOME set to
    // the temporary home, is expected to find the same data folder there.
    QString documents() const { return m_home.filePath(QStringLiteral("Documents")); }

    // Clears the captured texts first, so each check sees only this run's output. The streams are
    // flushed when they are destroyed at return, before the caller reads the strings.
    int run(const ExportRequest& request, PasswordPrompt& prompt)
    {
        m_out.clear();
        m_err.clear();
        QTextStream out(&m_out);
        QTextStream err(&m_err);
        return RunExportCommand(request, documents(), prompt, out, err);
    }

    // Only the format and output are set: there is no date range and no data folder, so the
    // command uses the folder under documents(). An empty name gives the home path itself, which
    // callers then overwrite.
    ExportRequest csvTo(const QString& name) const
    {
        ExportRequest request;
        request.format = ExportFormat::Csv;
        request.output = m_home.filePath(name);
        return request;
    }

    // An empty word writes an empty value, which the tests use as "no password". Otherwise the
    // stored value is the verifier made from the word, not the word itself.
    void setPassword(const QString& word)
    {
        ProfileFile settings(m_folder.settingsFile());
        QVERIFY(settings.writeString(QStringLiteral("SETUP"), QStringLiteral("word"),
                                     word.isEmpty() ? QString() : *MakePasswordVerifier(word)));
    }

    // The real program, as a user runs it from a shell without a display.
    void prepareProgram(QProcess& program) const
    {
        // The working directory is the temporary home, so relative outputs such as "x" or
        // "linked/x.md" resolve inside it.
        program.setWorkingDirectory(m_home.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The display variables are removed, so the program runs as from a shell with no display;
        // export must work without one.
        for (const QString& name :
             {QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY"),
              QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("XDG_RUNTIME_DIR")})
            env.remove(name);
        env.insert(QStringLiteral("HOME"), m_home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral(".config")));
        // TMPDIR points into the home, so temporary files the program creates stay in the test's
        // folder.
        env.insert(QStringLiteral("TMPDIR"), m_home.path());
        program.setProcessEnvironment(env);
    }

    // Closing standard input after writing lets a password read see end of file after the given
    // input. A run longer than two minutes is killed and returns -1, as does a crash, so neither
    // can match an expected exit code.
    int finishProgram(QProcess& program, const QByteArray& input)
    {
        program.write(input);
        program.closeWriteChannel();
        if (!program.waitForFinished(120000)) {
            program.kill();
            program.waitForFinished();
            return -1;
        }
        // Standard output is kept as raw bytes for byte-exact comparisons of markdown and PDF, and
        // also decoded for text checks.
        m_stdout = program.readAllStandardOutput();
        m_out = QString::fromUtf8(m_stdout);
        m_err = QString::fromUtf8(program.readAllStandardError());
        return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    }

    int runProgram(const QStringList& arguments, const QByteArray& input = QByteArray())
    {
        QProcess program;
        prepareProgram(program);
        program.start(QStringLiteral(VELQUIST_BINARY), arguments);
        return finishProgram(program, input);
    }

    // The same with arguments as bytes that need not be UTF-8, as a shell passes them (QProcess
    // would pass them as UTF-8): a shell prints each one from its octal escapes.
    int runProgramWithBytes(const QList<QByteArray>& arguments,
                            const QByteArray& input = QByteArray())
    {
        // `sh -c` sets "$0" from the argument after the script, here the binary, and exec replaces
        // the shell with the program, so the exit code and output are the program's own.
        QString script = QStringLiteral("exec \"$0\"");
        for (const QByteArray& argument : arguments) {
            QString escaped;
            for (const char byte : argument)
                escaped += QStringLiteral("\\%1").arg(uint(uchar(byte)), 3, 8, QLatin1Char('0'));
            script += QStringLiteral(" \"$(printf '%1')\"").arg(escaped);
        }
        QProcess program;
        prepareProgram(program);
        program.start(QStringLiteral("/bin/sh"),
                      {QStringLiteral("-c"), script, QStringLiteral(VELQUIST_BINARY)});
        return finishProgram(program, input);
    }

private slots:
    // The lowest password cost keeps making and checking verifiers fast; it is set before any
    // verifier is made.
    void initTestCase()
    {
        SetPasswordCost(PasswordCost::Lowest);
        m_folder = DataFolder(documents());
        QVERIFY(QDir().mkpath(m_folder.path()));
        // The fixture database is written once and shared by all tests.
        // programExportsPdfWithoutWindowOrInstanceCheck checks that its bytes stay unchanged after
        // an export.
        QVERIFY(ExportFixture::WriteDatabase(m_folder.databaseFile()));
    }

    // Each test starts with no password, so a test that sets one cannot make a later test ask for
    // it.
    void init() { setPassword(QString()); }

    // Empties the home by byte paths before the QTemporaryDir member is destroyed.
    void cleanupTestCase() { removeTree(QFile::encodeName(m_home.path())); }

    void arguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("detail"); // the error, or format|output|from|to|data

        using Kind = CommandArguments::Kind;
        QTest::newRow("help") << QStringList{QStringLiteral("--help")} << int(Kind::Help)
                              << QString();
        // A help option anywhere on the line gives Help, whatever else stands there, even an
        // export with a value.
        QTest::newRow("help short, other options ignored")
            << QStringList{QStringLiteral("--export"), QStringLiteral("x"), QStringLiteral("-h")}
            << int(Kind::Help) << QString();
        QTest::newRow("version") << QStringList{QStringLiteral("--version")} << int(Kind::Version)
                                 << QString();
        QTest::newRow("export, defaults")
            << QStringList{QStringLiteral("--export"), QStringLiteral("pdf"),
                           QStringLiteral("--output"), QStringLiteral("a.pdf")}
            << int(Kind::Export) << QStringLiteral("pdf|a.pdf|||");
        // Covers the joined --export=MD form and an upper-case short name: the format comes back
        // named markdown, and non-ASCII output names pass through unchanged.
        QTest::newRow("export, everything")
            << QStringList{QStringLiteral("--export=MD"), QStringLiteral("--output"),
                           QStringLiteral("日記.md"),     QStringLiteral("--from"),
                           QStringLiteral("2024/01/01"),  QStringLiteral("--to"),
                           QStringLiteral("2024/12/31"),  QStringLiteral("--data"),
                           QStringLiteral("/x/Velquist")}
            << int(Kind::Export) << s(u"markdown|日記.md|2024/01/01|2024/12/31|/x/Velquist");
        // A one-day range is valid: from may equal to; only a from later than to is refused, as in
        // "from after to" below.
        QTest::newRow("same day both ends")
            << QStringList{QStringLiteral("--export"), QStringLiteral("csv"),
                           QStringLiteral("--output"), QStringLiteral("a"),
                           QStringLiteral("--from"),   QStringLiteral("2024/02/29"),
                           QStringLiteral("--to"),     QStringLiteral("2024/02/29")}
            << int(Kind::Export) << QStringLiteral("csv|a|2024/02/29|2024/02/29|");

        // Each invalid row expects the Invalid kind and the exact error text.
        const auto invalid = [](const char* name, const QStringList& arguments,
                                const QString& error) {
            QTest::newRow(name) << arguments << int(Kind::Invalid) << error;
        };
        invalid("unknown option", {QStringLiteral("--bogus")}, s(u"知らないオプションです：bogus"));
        invalid("missing value",
                {QStringLiteral("--output"), QStringLiteral("a"), QStringLiteral("--export")},
                s(u"値がありません：--export"));
        invalid("value on a switch", {QStringLiteral("--version=2")},
                s(u"値は付けられません：--version"));
        invalid("no export", {QStringLiteral("--output"), QStringLiteral("a")},
                s(u"--export、--import、--encrypt、--decrypt "
                  u"のどれかで、することを指定してください。"));
        invalid("unknown format",
                {QStringLiteral("--export"), QStringLiteral("docx"), QStringLiteral("--output"),
                 QStringLiteral("a")},
                s(u"形式は markdown、html、pdf、csv のいずれかです：docx"));
        invalid("no output", {QStringLiteral("--export"), QStringLiteral("csv")},
                s(u"--output で書き出すファイルを指定してください。"));
        // Month and day need two digits each.
        invalid("day not padded",
                {QStringLiteral("--export"), QStringLiteral("csv"), QStringLiteral("--output"),
                 QStringLiteral("a"), QStringLiteral("--from"), QStringLiteral("2024/5/1")},
                s(u"日付は 年/月/日（例 2024/05/07）で指定してください：2024/5/1"));
        // The date must exist: 2023 is not a leap year, so 2023/02/29 fails, while 2024/02/29
        // passes in "same day both ends".
        invalid("no such day",
                {QStringLiteral("--export"), QStringLiteral("csv"), QStringLiteral("--output"),
                 QStringLiteral("a"), QStringLiteral("--to"), QStringLiteral("2023/02/29")},
                s(u"日付は 年/月/日（例 2024/05/07）で指定してください：2023/02/29"));
        // "$" alone would let a final line break through, and the range would lose its day.
        invalid("day with a final line break",
                {QStringLiteral("--export"), QStringLiteral("csv"), QStringLiteral("--output"),
                 QStringLiteral("a"), QStringLiteral("--from"), QStringLiteral("2015/01/01\n")},
                s(u"日付は 年/月/日（例 2024/05/07）で指定してください：2015/01/01\n"));
        invalid("from after to",
                {QStringLiteral("--export"), QStringLiteral("csv"), QStringLiteral("--output"),
                 QStringLiteral("a"), QStringLiteral("--from"), QStringLiteral("2024/05/02"),
                 QStringLiteral("--to"), QStringLiteral("2024/05/01")},
                s(u"--from の日付が --to の日付より後です。"));
        // No positional argument is accepted after the options.
        invalid("extra argument",
                {QStringLiteral("--export"), QStringLiteral("csv"), QStringLiteral("--output"),
                 QStringLiteral("a"), QStringLiteral("b")},
                s(u"余分な引数です：b"));
        // An empty --data value is refused, not taken as the default folder.
        invalid("empty data folder",
                {QStringLiteral("--export"), QStringLiteral("csv"), QStringLiteral("--output"),
                 QStringLiteral("a"), QStringLiteral("--data"), QString()},
                s(u"--data にデータフォルダを指定してください。"));
    }
    void arguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, kind);
        QFETCH(QString, detail);
        // A program name is placed first, as in a real argument list.
        arguments.prepend(QStringLiteral("Velquist"));
        const CommandArguments parsed = ParseCommandArguments(arguments);
        QCOMPARE(int(parsed.kind), kind);
        if (parsed.kind == CommandArguments::Kind::Invalid) {
            QCOMPARE(parsed.error, detail);
        } else if (parsed.kind == CommandArguments::Kind::Export) {
            const ExportRequest& r = parsed.request;
            // An export is checked as one string joined in the row's order,
            // format|output|from|to|data, so a single comparison covers all five fields.
            QCOMPARE(QStringList({ExportFormatName(r.format), r.output, r.from, r.to, r.dataFolder})
                         .join(u'|'),
                     detail);
        }
    }

    // Qt's standard options open the window; anything else is the command line's to judge.
    void windowOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("command"); // what the command line gets; empty: window
        const auto row = [](const char* name, const QStringList& arguments,
                            const QStringList& command) {
            QTest::newRow(name) << arguments << command;
        };
        row("none", {}, {});
        // Qt's options count in single-dash, double-dash and joined "=value" forms, and each is
        // dropped together with its value.
        row("style", {QStringLiteral("-style"), QStringLiteral("Fusion")}, {});
        row("style, two dashes", {QStringLiteral("--style"), QStringLiteral("Fusion")}, {});
        row("style joined", {QStringLiteral("-style=Fusion")}, {});
        // What Qt records with the session manager to restart the program.
        row("session restart",
            {QStringLiteral("-session"), QStringLiteral("1a2b_1700000000_42"),
             QStringLiteral("-name"), QStringLiteral("Velquist")},
            {});
        row("platform and friends",
            {QStringLiteral("-platform"), QStringLiteral("xcb"), QStringLiteral("-platformtheme"),
             QStringLiteral("qt6ct"), QStringLiteral("-reverse"), QStringLiteral("-display"),
             QStringLiteral(":0")},
            {});
        // Any option that is not Qt's is kept for the command line to judge, including help.
        row("unknown option", {QStringLiteral("--bogus")}, {QStringLiteral("--bogus")});
        row("help", {QStringLiteral("-h")}, {QStringLiteral("-h")});
        row("mixed: the window options are dropped",
            {QStringLiteral("-platform"), QStringLiteral("xcb"), QStringLiteral("--export"),
             QStringLiteral("md"), QStringLiteral("-reverse"), QStringLiteral("--output"),
             QStringLiteral("x")},
            {QStringLiteral("--export"), QStringLiteral("md"), QStringLiteral("--output"),
             QStringLiteral("x")});
        // "-style" is taken as Qt's option even where it stands after --output, so the command
        // line then sees --output with no value.
        row("a file named like a value", {QStringLiteral("--output"), QStringLiteral("-style")},
            {QStringLiteral("--output")});
    }
    void windowOptions()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, command);
        // The program name is always kept as the first entry, so both sides get it.
        arguments.prepend(QStringLiteral("velquist"));
        command.prepend(QStringLiteral("velquist"));
        QCOMPARE(withoutWindowOptions(arguments), command);
    }

    void exportsAndSumsUp()
    {
        ScriptedPasswordPrompt prompt;
        ExportRequest request = csvTo(QStringLiteral("all.csv"));
        QCOMPARE(run(request, prompt), int(ExitDone));
        QCOMPARE(prompt.asked, 0); // no password set: nothing asked
        // The summary gives the number of days and the character count, then the output path.
        QCOMPARE(m_out, s(u"4日分を書き出しました（文字数 100079）：") + request.output + u'\n');
        QCOMPARE(m_err, QString());
        QCOMPARE(QString::fromUtf8(fileBytes(request.output)), csvOfFixture());

        request = csvTo(QStringLiteral("some.csv"));
        request.from = QStringLiteral("2024/05/06");
        request.to = QStringLiteral("2024/05/07");
        request.dataFolder = m_folder.path() + u'/'; // a trailing "/" is fine
        QCOMPARE(run(request, prompt), int(ExitDone));
        // The range 2024/05/06–2024/05/07 yields two days, so both ends are included; those days
        // hold 100000 of the 100079 characters.
        QCOMPARE(m_out, s(u"2日分を書き出しました（文字数 100000）：") + request.output + u'\n');

        // A range past every entry is not an error: the result is zero days, and the file still
        // holds the UTF-8 byte order mark and the header row ending in CRLF.
        request = csvTo(QStringLiteral("none.csv"));
        request.from = QStringLiteral("2030/01/01");
        QCOMPARE(run(request, prompt), int(ExitDone));
        QCOMPARE(m_out, s(u"0日分を書き出しました（文字数 0）：") + request.output + u'\n');
        QCOMPARE(fileBytes(request.output),
                 QByteArray("\xEF\xBB\xBF") + s(u"日付,タイトル,本文,天候,枠1,枠2\r\n").toUtf8());
    }

    void unusableDataEndsWithTwo()
    {
        ScriptedPasswordPrompt prompt;
        ExportRequest request = csvTo(QStringLiteral("x.csv"));
        // A data folder that does not exist.
        request.dataFolder = m_home.filePath(QStringLiteral("nowhere"));
        QCOMPARE(run(request, prompt), int(ExitDataUnusable));
        QCOMPARE(m_err, s(u"データフォルダがありません：") + request.dataFolder + u'\n');

        // An existing folder with no database: the failed read does not create the database file.
        const QString empty = m_home.filePath(QStringLiteral("empty"));
        QVERIFY(QDir().mkpath(empty));
        request.dataFolder = empty;
        QCOMPARE(run(request, prompt), int(ExitDataUnusable));
        QCOMPARE(m_err,
                 s(u"データベースがありません：") + empty + QStringLiteral("/Velquist.db3\n"));
        QVERIFY(!QFile::exists(empty + QStringLiteral("/Velquist.db3")));

        // A SQLite file without the diary's tables: reading fails with error number 1 in the
        // message, and no output file is made.
        const QString foreign = m_home.filePath(QStringLiteral("foreign"));
        QVERIFY(QDir().mkpath(foreign));
        sqlite3* db = nullptr;
        sqlite3_open((foreign + QStringLiteral("/Velquist.db3")).toUtf8().constData(), &db);
        sqlite3_exec(db, "CREATE TABLE other(x)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        request.dataFolder = foreign;
        QCOMPARE(run(request, prompt), int(ExitDataUnusable));
        QCOMPARE(m_err, s(u"データベースを読めません。エラー番号： 1\n"));
        QVERIFY(!QFile::exists(request.output));

        // Opening a named pipe to read it waits for a writer that never comes.
        const QString piped = m_home.filePath(QStringLiteral("piped"));
        QVERIFY(QDir().mkpath(piped));
        const QString pipe = piped + QStringLiteral("/Velquist.db3");
        QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        // Run through the real program, so if opening the pipe blocked, finishProgram's time limit
        // would turn it into -1 instead of hanging the test.
        QCOMPARE(runProgram({QStringLiteral("--export"), QStringLiteral("md"),
                             QStringLiteral("--output"), QStringLiteral("piped.md"),
                             QStringLiteral("--data"), piped}),
                 int(ExitDataUnusable));
        // The refusal names the pipe's path and comes without any writer ever opening it.
        QCOMPARE(m_err, s(u"データベースが通常のファイルではありません：") + pipe + u'\n');
        QVERIFY(!QFile::exists(m_home.filePath(QStringLiteral("piped.md"))));
    }

    void passwordIsAskedAndChecked()
    {
        setPassword(password);
        ScriptedPasswordPrompt prompt;
        const ExportRequest request = csvTo(QStringLiteral("locked.csv"));
        // Three wrong answers: a different case, an empty string, and no answer at all; each must
        // end with ExitWrongPassword and no output file.
        for (const std::optional<QString>& wrong :
             {std::optional<QString>(s(u"秘密 pass")), std::optional<QString>(QString()),
              std::optional<QString>()}) {
            prompt.answer = wrong;
            QCOMPARE(run(request, prompt), int(ExitWrongPassword));
            QCOMPARE(m_err, s(u"パスワードが違います。\n"));
            QVERIFY(!QFile::exists(request.output));
        }
        prompt.answer = password;
        QCOMPARE(run(request, prompt), int(ExitDone));
        // Three wrong runs and one right one ask the prompt exactly once each, four times in all.
        QCOMPARE(prompt.asked, 4);
        QVERIFY(QFile::exists(request.output));

        // The Windows version's encoded password cannot be checked: the user is told how to
        // set a new one instead of being asked for one that can never match.
        ProfileFile settings(m_folder.settingsFile());
        QVERIFY(settings.writeString(QStringLiteral("SETUP"), QStringLiteral("word"),
                                     QStringLiteral("qZ7#")));
        QCOMPARE(run(csvTo(QStringLiteral("windows.csv")), prompt), int(ExitWrongPassword));
        QCOMPARE(prompt.asked, 4);
        QCOMPARE(m_err, OldFormPasswordText(m_folder.settingsFile()) + u'\n');
    }

    // Whatever its name and however the path gets there, nothing is written into the data
    // folder, and nothing in it changes.
    void targetsInsideTheDataFolderAreRefused()
    {
        ScriptedPasswordPrompt prompt;
        const QString data = m_folder.path();
        // A real subfolder of the data folder, so paths through it and through its ".." can be
        // tried.
        QVERIFY(QDir().mkpath(data + QStringLiteral("/2024_05_05")));
        // A link to the data folder itself, and a dangling link whose target would be a new file
        // inside it, so writing through the link would create that file.
        const QString linkedFolder = m_home.filePath(QStringLiteral("linked"));
        QVERIFY(QFile::link(data, linkedFolder));
        const QString dangling = m_home.filePath(QStringLiteral("dangling.md"));
        QVERIFY(QFile::link(data + QStringLiteral("/new.md"), dangling));
        // Taken after the setup, so only the export runs are compared.
        const QStringList before = listing(data);

        // Covers a path that leaves and re-enters by "..", files the program itself keeps, a file
        // not yet there, an existing and a missing subfolder, the folder itself, paths through
        // links, and the dangling link.
        const QStringList targets{
            data + QStringLiteral("/../Velquist/Velquist.db3"),
            data + QStringLiteral("/Velquist.db3-journal"),
            data + QStringLiteral("/Velquist.unsaved"),
            data + QStringLiteral("/Velquist.ini"),
            data + QStringLiteral("/searchCheck.sr"), // not there yet
            data + QStringLiteral("/2024_05_05/x.md"),
            data + QStringLiteral("/2024_05_06/x.md"),
            data,
            linkedFolder + QStringLiteral("/x.md"),
            m_home.filePath(QStringLiteral("linked/2024_05_05/../y.md")),
            dangling,
        };
        for (const QString& target : targets) {
            ExportRequest request = csvTo(QString());
            request.output = target;
            QCOMPARE(run(request, prompt), int(ExitBadArguments));
            QCOMPARE(m_err, s(u"データフォルダの中には書き出せません：") + target + u'\n');
        }
        // A name without a folder, from inside the data folder.
        const QString here = QDir::currentPath();
        QVERIFY(QDir::setCurrent(linkedFolder));
        ExportRequest request = csvTo(QString());
        request.output = QStringLiteral("diary.csv");
        const int code = run(request, prompt);
        QVERIFY(QDir::setCurrent(here));
        QCOMPARE(code, int(ExitBadArguments));

        // The real program, through the linked folder.
        QCOMPARE(runProgram({QStringLiteral("--export"), QStringLiteral("md"),
                             QStringLiteral("--output"), QStringLiteral("linked/x.md")}),
                 1);
        // The program reports the output path as typed, relative and unresolved.
        QCOMPARE(m_err, s(u"データフォルダの中には書き出せません：linked/x.md\n"));
        // Compared once, after all in-process and program runs.
        QCOMPARE(listing(data), before);
    }

    void writeFailuresGiveTheSystemsReason()
    {
        ScriptedPasswordPrompt prompt;
        // A missing folder is not created; the message gives the path, then the reason for the
        // failure.
        ExportRequest request = csvTo(QStringLiteral("no/such/folder/x.csv"));
        QCOMPARE(run(request, prompt), int(ExitWriteFailed));
        QCOMPARE(m_err, request.output +
                            s(u" に書き出せませんでした：ファイルまたはフォルダがありません\n"));
        // Standard output stays empty when writing fails: no summary is printed.
        QCOMPARE(m_out, QString());

        // /dev/full opens but every write to it fails for lack of space, so this covers a failure
        // after a successful open; the program exits with 4.
        QCOMPARE(runProgram({QStringLiteral("--export"), QStringLiteral("csv"),
                             QStringLiteral("--output"), QStringLiteral("/dev/full")}),
                 4);
        QCOMPARE(m_err, s(u"/dev/full に書き出せませんでした：ディスクに空きがありません\n"));
        QCOMPARE(m_out, QString());
    }

    void programWritesToStandardOutputDevicesAndRelativeNames()
    {
        ScriptedPasswordPrompt prompt;
        // An in-process markdown export, used as the reference bytes for the program's runs.
        ExportRequest request = csvTo(QStringLiteral("diary.md"));
        request.format = ExportFormat::Markdown;
        QCOMPARE(run(request, prompt), int(ExitDone));
        const QByteArray markdown = fileBytes(request.output);
        const QString summary = s(u"4日分を書き出しました（文字数 100079）：");

        // Standard output holds the diary alone; the closing line goes with the messages.
        QCOMPARE(runProgram({QStringLiteral("--export"), QStringLiteral("md"),
                             QStringLiteral("--output"), QStringLiteral("-")}),
                 0);
        QCOMPARE(m_stdout, markdown);
        // The summary goes to standard error instead, with the word for standard output in place
        // of a path.
        QCOMPARE(m_err, summary + s(u"標準出力\n"));
        QCOMPARE(runProgram({QStringLiteral("--export"), QStringLiteral("pdf"),
                             QStringLiteral("--output"), QStringLiteral("-")}),
                 0);
        // A PDF on standard output must begin with %PDF- and end with %%EOF once trailing white
        // space is trimmed.
        QVERIFY(m_stdout.startsWith("%PDF-"));
        QVERIFY(m_stdout.trimmed().endsWith("%%EOF"));

        // As root, this once replaced the device with a regular file.
        QCOMPARE(runProgram({QStringLiteral("--export"), QStringLiteral("md"),
                             QStringLiteral("--output"), QStringLiteral("/dev/null")}),
                 0);
        QCOMPARE(m_out, summary + QStringLiteral("/dev/null\n"));
        struct stat status;
        // After an export to /dev/null, the node must still be a character device, which a regular
        // file put in its place would not be.
        QCOMPARE(lstat("/dev/null", &status), 0);
        QVERIFY(S_ISCHR(status.st_mode));

        // A relative name resolves against the working directory, the temporary home, and is
        // printed as given.
        QCOMPARE(runProgram({QStringLiteral("--export"), QStringLiteral("md"),
                             QStringLiteral("--output"), QStringLiteral("x")}),
                 0);
        QCOMPARE(m_out, summary + QStringLiteral("x\n"));
        QCOMPARE(fileBytes(m_home.filePath(QStringLiteral("x"))), markdown);
    }

    // Names that are not UTF-8 (a Windows archive's Shift-JIS, a stray byte) are the bytes the
    // shell gave, and never a neighbour that Qt would show the same way.
    void pathsAreTakenAsTheirBytes_data()
    {
        QTest::addColumn<QList<QByteArray>>("arguments"); // after "--export md"
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("said");       // standard error
        QTest::addColumn<QByteArray>("made");    // relative to the home folder, empty for none
        QTest::addColumn<QByteArray>("notMade"); // the same

        const QByteArray replaced = "\xef\xbf\xbd"; // U+FFFD, as Qt decodes each stray byte
        // The file must appear under its own two stray bytes, and not under the name of three-byte
        // U+FFFD replacements that decoding and re-encoding would produce.
        QTest::newRow("output not UTF-8")
            << QList<QByteArray>{"--output", "\xff\xfe.md"} << int(ExitDone) << QString()
            << QByteArray("\xff\xfe.md") << replaced + replaced + ".md";
        // The link named by one stray byte leads into the data folder, so the export is refused.
        // The message shows the byte as U+FFFD, and the folder of that name beside the link
        // receives nothing.
        QTest::newRow("through a link not UTF-8 into the data folder")
            << QList<QByteArray>{"--output", "\xfe/x.md"} << int(ExitBadArguments)
            << s(u"データフォルダの中には書き出せません：\uFFFD/x.md\n") << QByteArray()
            << replaced + "/x.md";
        // An existing data folder under a non-UTF-8 name, with its own password. Exporting from it
        // shows that the --data path was used as bytes; standard error then holds only the
        // password prompt.
        QTest::newRow("data folder in Shift-JIS")
            << QList<QByteArray>{"--output", "sjis.md", "--data", "\x93\xfa\x8b\x4c"}
            << int(ExitDone) << s(u"パスワード：") << QByteArray("sjis.md") << QByteArray();
    }
    void pathsAreTakenAsTheirBytes()
    {
        QFETCH(QList<QByteArray>, arguments);
        QFETCH(int, code);
        QFETCH(QString, said);
        QFETCH(QByteArray, made);
        QFETCH(QByteArray, notMade);
        // The home as bytes with a trailing slash, so byte names can be appended to it.
        const QByteArray home = QFile::encodeName(m_home.path()) + '/';
        // A link "\xfe" into the data folder, and beside it the folder Qt takes it for.
        if (!QFileInfo::exists(m_home.filePath(QString(QChar(0xFFFD))))) {
            QVERIFY(QDir().mkpath(m_home.filePath(QString(QChar(0xFFFD)))));
            QCOMPARE(symlink(QFile::encodeName(m_folder.path()).constData(),
                             (home + "\xfe").constData()),
                     0);
        }
        // "日記" in Shift-JIS: a data folder with its own password.
        const QByteArray sjis = home + "\x93\xfa\x8b\x4c";
        // Built under a UTF-8 staging name with the usual helpers, then renamed to the byte name
        // with rename(), which takes the bytes as they are.
        if (access(sjis.constData(), F_OK) != 0) {
            const QString staging = m_home.filePath(QStringLiteral("sjis-staging"));
            const DataFolder staged = DataFolder::at(staging);
            QVERIFY(QDir().mkpath(staging));
            QVERIFY(ExportFixture::WriteDatabase(staged.databaseFile()));
            ProfileFile settings(staged.settingsFile());
            QVERIFY(settings.writeString(QStringLiteral("SETUP"), QStringLiteral("word"),
                                         *MakePasswordVerifier(password)));
            QCOMPARE(rename(QFile::encodeName(staging).constData(), sjis.constData()), 0);
        }
        const QStringList before = listing(m_folder.path());

        // The password line is always sent; rows whose folder has no password never read it.
        QCOMPARE(runProgramWithBytes(QList<QByteArray>{"--export", "md"} + arguments,
                                     (password + u'\n').toUtf8()),
                 code);
        QCOMPARE(m_err, said);
        if (!made.isEmpty())
            QVERIFY2(access((home + made).constData(), F_OK) == 0, made.constData());
        if (!notMade.isEmpty())
            QVERIFY2(access((home + notMade).constData(), F_OK) != 0, notMade.constData());
        // The main data folder must be untouched in every row, including the refused one.
        QCOMPARE(listing(m_folder.path()), before);
    }

    // The data folder seen through a bind mount has another path but is the same folder.
    // Mounting needs root (in a mount namespace of the program's own, so nothing outlives it).
    void dataFolderReachedThroughABindMountIsRefused()
    {
        const QString mountPoint = m_home.filePath(QStringLiteral("mounted"));
        QVERIFY(QDir().mkpath(mountPoint));
        const QByteArray data = QFile::encodeName(m_folder.path());
        const QByteArray point = QFile::encodeName(mountPoint);
        constexpr int CannotMount = 77;
        QProcess program;
        prepareProgram(program);
        // Runs in the child before the program starts: it makes a new mount namespace, marks all
        // mounts private so the bind does not reach the parent's namespace, then binds the data
        // folder onto "mounted". Any failure exits with 77 instead of starting the program.
        program.setChildProcessModifier([data, point] {
            if (unshare(CLONE_NEWNS) != 0 ||
                mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                mount(data.constData(), point.constData(), nullptr, MS_BIND, nullptr) != 0)
                _exit(CannotMount);
        });
        const QStringList before = listing(m_folder.path());
        program.start(QStringLiteral(VELQUIST_BINARY),
                      {QStringLiteral("--export"), QStringLiteral("md"), QStringLiteral("--output"),
                       QStringLiteral("mounted/x.md")});
        const int code = finishProgram(program, QByteArray());
        if (code == CannotMount)
            QSKIP("no bind mount allowed here (it needs root)");
        QCOMPARE(code, int(ExitBadArguments));
        QCOMPARE(m_err, s(u"データフォルダの中には書き出せません：mounted/x.md\n"));
        QCOMPARE(listing(m_folder.path()), before);
    }

    // A named pipe that nothing reads yet: the program waits for a reader, and says so, or a
    // user at a terminal would not know why nothing happens.
    void pipeWithoutAReaderIsWaitedForAloud()
    {
        ScriptedPasswordPrompt prompt;
        ExportRequest request = csvTo(QStringLiteral("pipe-expected.md"));
        request.format = ExportFormat::Markdown;
        // An in-process run gives the reference bytes for what the pipe should carry.
        QCOMPARE(run(request, prompt), int(ExitDone));
        const QString pipe = m_home.filePath(QStringLiteral("pipe.md"));
        QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const QString waiting = s(u"名前付きパイプ %1 を読むプログラムを待っています…").arg(pipe);

        QProcess program;
        prepareProgram(program);
        // Standard error is the read channel, so waitForReadyRead wakes when the waiting notice is
        // written.
        program.setReadChannel(QProcess::StandardError);
        program.start(
            QStringLiteral(VELQUIST_BINARY),
            {QStringLiteral("--export"), QStringLiteral("md"), QStringLiteral("--output"), pipe});
        QVERIFY(program.waitForStarted());
        QString said;
        QDeadlineTimer deadline(60000);
        // The notice may arrive in pieces, so text is accumulated until it appears, the program
        // ends, or 60 seconds pass.
        while (!said.contains(waiting) && program.state() == QProcess::Running &&
               program.waitForReadyRead(int(deadline.remainingTime())))
            said += QString::fromUtf8(program.readAllStandardError());
        QVERIFY2(said.contains(waiting), qPrintable(said));

        // Opening the pipe for reading lets the program's open return. readAll then reads until
        // end of file, which comes when the program closes its end.
        QFile reader(pipe);
        QVERIFY(reader.open(QIODevice::ReadOnly));
        const QByteArray received = reader.readAll();
        QCOMPARE(finishProgram(program, QByteArray()), int(ExitDone));
        QCOMPARE(received, fileBytes(request.output));
        // The summary names the pipe's path as the output.
        QCOMPARE(m_out, s(u"4日分を書き出しました（文字数 100079）：") + pipe + u'\n');
    }

    void passwordLineIsReadAtMostToItsLimit()
    {
        QTemporaryDir dir;
        // Writes the input to a file, reads one password line from its raw descriptor, and can
        // report the descriptor's offset afterwards to show how many bytes were consumed.
        const auto lineOf = [&dir](const QByteArray& input, off_t* consumed = nullptr) {
            const QString path = dir.filePath(QStringLiteral("input"));
            QFile file(path);
            // Setup failures return marker values that no check expects, so the comparison fails
            // visibly.
            if (!file.open(QIODevice::WriteOnly) || file.write(input) != input.size())
                return std::optional<QByteArray>(QByteArrayLiteral("(not written)"));
            file.close();
            QFile reader(path);
            if (!reader.open(QIODevice::ReadOnly))
                return std::optional<QByteArray>(QByteArrayLiteral("(not opened)"));
            const std::optional<QByteArray> line = ReadPasswordLine(reader.handle());
            if (consumed)
                *consumed = lseek(reader.handle(), 0, SEEK_CUR);
            return line;
        };
        // A CRLF ending is stripped whole, and reading stops at the first line.
        QCOMPARE(lineOf(s(u"秘密 Pass\r\nnext line\n").toUtf8()),
                 std::optional<QByteArray>(s(u"秘密 Pass").toUtf8()));
        QCOMPARE(lineOf("last line without a break"),
                 std::optional<QByteArray>("last line without a break"));
        // An empty line is an empty password, but empty input is no line at all.
        QCOMPARE(lineOf("\n"), std::optional<QByteArray>(QByteArray()));
        QCOMPARE(lineOf(QByteArray()), std::nullopt);
        // A line of exactly MaxPasswordBytes is still accepted.
        QCOMPARE(lineOf(QByteArray(MaxPasswordBytes, 'x') + '\n'),
                 std::optional<QByteArray>(QByteArray(MaxPasswordBytes, 'x')));
        // A piped line of megabytes was once read a byte at a time to its end.
        off_t consumed = 0;
        // A 1 MiB line (1048576 bytes) is refused, and the offset shows the reader stopped within
        // twice the limit instead of reading on to the line's end.
        QCOMPARE(lineOf(QByteArray(1 << 20, 'x') + '\n', &consumed), std::nullopt);
        QVERIFY2(consumed < 2 * MaxPasswordBytes, qPrintable(QString::number(consumed)));
    }

    void programAnswersHelpVersionAndBadArguments()
    {
        QCOMPARE(runProgram({QStringLiteral("--help")}), 0);
        // The help text is built with the executable's file name.
        QCOMPARE(m_out, CommandUsage(QFileInfo(QStringLiteral(VELQUIST_BINARY)).fileName()));
        QCOMPARE(runProgram({QStringLiteral("--version")}), 0);
        QCOMPARE(m_out, QStringLiteral("Velquist %1\n").arg(QStringLiteral(VELQUIST_VERSION)));
        // A wrong command line is told in one line and a pointer to --help.
        const QString moreHelp =
            MoreHelpText(QFileInfo(QStringLiteral(VELQUIST_BINARY)).fileName()) + u'\n';
        // A bad command line exits with 1 and writes nothing to standard output.
        QCOMPARE(runProgram({QStringLiteral("--export"), QStringLiteral("pdf")}), 1);
        QCOMPARE(m_err, s(u"--output で書き出すファイルを指定してください。\n") + moreHelp);
        QCOMPARE(m_out, QString());
        // Qt's -style option is filtered out first, so the error names only bogus.
        QCOMPARE(runProgram({QStringLiteral("--bogus"), QStringLiteral("-style"),
                             QStringLiteral("Fusion")}),
                 1);
        QCOMPARE(m_err, s(u"知らないオプションです：bogus\n") + moreHelp);
        // --export at the very end, with no value after it.
        QCOMPARE(runProgram({QStringLiteral("--export")}), 1);
        QCOMPARE(m_err, s(u"値がありません：--export\n") + moreHelp);
        QCOMPARE(MoreHelpText(QStringLiteral("velquist")), s(u"詳しくは velquist --help"));
    }

    // Without a display, while a copy of the program holds the single-instance lock, with the
    // password typed into a pipe.
    void programExportsPdfWithoutWindowOrInstanceCheck()
    {
        // Set before prepareProgram, because systemEnvironment copies this process's environment,
        // so the child sees the same state folder and therefore the same lock.
        qputenv("XDG_STATE_HOME", QFile::encodeName(m_home.path()));
        qunsetenv("XDG_RUNTIME_DIR");
        SingleInstance running(QStringLiteral("Velquist"));
        // The lock is held for the whole function, so the exports below must succeed without it.
        QCOMPARE(running.acquire(), SingleInstance::Acquired::Yes);
        setPassword(password);
        const QByteArray database = fileBytes(m_folder.databaseFile());
        const QString pdf = m_home.filePath(QStringLiteral("diary.pdf"));
        const QStringList arguments{QStringLiteral("--export"), QStringLiteral("pdf"),
                                    QStringLiteral("--output"), pdf};

        // A wrong password exits with 3 and writes no file. The prompt goes to standard error
        // without a line break, and the error follows it.
        QCOMPARE(runProgram(arguments, s(u"違う\n").toUtf8()), 3);
        QCOMPARE(m_err, s(u"パスワード：パスワードが違います。\n"));
        QVERIFY(!QFile::exists(pdf));

        QCOMPARE(runProgram(arguments, (password + u'\n').toUtf8()), 0);
        QCOMPARE(m_out, s(u"4日分を書き出しました（文字数 100079）：") + pdf + u'\n');
        QVERIFY(fileBytes(pdf).startsWith("%PDF-"));
        // The export leaves the database file's bytes unchanged.
        QCOMPARE(fileBytes(m_folder.databaseFile()), database);
    }
};

// No GUI application object is made: the in-process code needs none, and the real program runs
// without a display.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_command_line.moc"
