#include "app/CommandArguments.h"
#include "app/ExportCommand.h"
#include "app/PasswordPrompt.h"
#include "app/SingleInstance.h"
#include "app/Startup.h"
#include "common/DataFolder.h"
#include "common/PasswordVerifier.h"
#include "common/ProfileFile.h"
#include "export/CsvExport.h"
#include "export/ExportFixture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <sqlite3.h>

namespace {

QString s(const char16_t* text)
{
    return QString::fromUtf16(text);
}

class ScriptedPrompt final : public PasswordPrompt
{
public:
    std::optional<QString> answer;
    int asked = 0;
    std::optional<QString> askPassword() override
    {
        ++asked;
        return answer;
    }
};

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString csvOfFixture()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    WriteTextExport(CsvExport(), ExportFixture::Days(), buffer, {});
    return QString::fromUtf8(buffer.data());
}

const QString password = s(u"秘密 Pass");

} // namespace

class CommandLineTest : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_home;
    DataFolder m_folder;
    QString m_out;
    QString m_err;

    QString documents() const { return m_home.filePath(QStringLiteral("Documents")); }

    int run(const ExportRequest& request, PasswordPrompt& prompt)
    {
        m_out.clear();
        m_err.clear();
        QTextStream out(&m_out);
        QTextStream err(&m_err);
        return RunExportCommand(request, documents(), prompt, out, err);
    }

    ExportRequest csvTo(const QString& name) const
    {
        ExportRequest request;
        request.format = ExportFormat::Csv;
        request.output = m_home.filePath(name);
        return request;
    }

    void setPassword(const QString& word)
    {
        ProfileFile settings(m_folder.settingsFile());
        QVERIFY(settings.writeString(QStringLiteral("SETUP"), QStringLiteral("word"),
                                     word.isEmpty() ? QString() : *MakePasswordVerifier(word)));
    }

    // The real program, as a user runs it from a shell without a display.
    int runProgram(const QStringList& arguments, const QByteArray& input = QByteArray())
    {
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString& name :
             {QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY"),
              QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("XDG_RUNTIME_DIR")})
            env.remove(name);
        env.insert(QStringLiteral("HOME"), m_home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral(".config")));
        env.insert(QStringLiteral("TMPDIR"), m_home.path());
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(VELQUIST_BINARY), arguments);
        program.write(input);
        program.closeWriteChannel();
        if (!program.waitForFinished(120000)) {
            program.kill();
            program.waitForFinished();
            return -1;
        }
        m_out = QString::fromUtf8(program.readAllStandardOutput());
        m_err = QString::fromUtf8(program.readAllStandardError());
        return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    }

private slots:
    void initTestCase()
    {
        SetPasswordCost(PasswordCost::Lowest);
        m_folder = DataFolder(documents());
        QVERIFY(QDir().mkpath(m_folder.path()));
        QVERIFY(ExportFixture::WriteDatabase(m_folder.databaseFile()));
    }

    void init() { setPassword(QString()); }

    void arguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("detail"); // the error, or format|output|from|to|data

        using Kind = CommandArguments::Kind;
        QTest::newRow("help") << QStringList{QStringLiteral("--help")} << int(Kind::Help)
                              << QString();
        QTest::newRow("help short, other options ignored")
            << QStringList{QStringLiteral("--export"), QStringLiteral("x"), QStringLiteral("-h")}
            << int(Kind::Help) << QString();
        QTest::newRow("version") << QStringList{QStringLiteral("--version")} << int(Kind::Version)
                                 << QString();
        QTest::newRow("export, defaults")
            << QStringList{QStringLiteral("--export"), QStringLiteral("pdf"),
                           QStringLiteral("--output"), QStringLiteral("a.pdf")}
            << int(Kind::Export) << QStringLiteral("pdf|a.pdf|||");
        QTest::newRow("export, everything")
            << QStringList{QStringLiteral("--export=MD"), QStringLiteral("--output"),
                           QStringLiteral("日記.md"),     QStringLiteral("--from"),
                           QStringLiteral("2024/01/01"),  QStringLiteral("--to"),
                           QStringLiteral("2024/12/31"),  QStringLiteral("--data"),
                           QStringLiteral("/x/Velquist")}
            << int(Kind::Export) << s(u"markdown|日記.md|2024/01/01|2024/12/31|/x/Velquist");
        QTest::newRow("same day both ends")
            << QStringList{QStringLiteral("--export"), QStringLiteral("csv"),
                           QStringLiteral("--output"), QStringLiteral("a"),
                           QStringLiteral("--from"),   QStringLiteral("2024/02/29"),
                           QStringLiteral("--to"),     QStringLiteral("2024/02/29")}
            << int(Kind::Export) << QStringLiteral("csv|a|2024/02/29|2024/02/29|");

        const auto invalid = [](const char* name, const QStringList& arguments,
                                const QString& error) {
            QTest::newRow(name) << arguments << int(Kind::Invalid) << error;
        };
        invalid("unknown option", {QStringLiteral("--bogus")}, s(u"知らないオプションです：bogus"));
        invalid("no export", {QStringLiteral("--output"), QStringLiteral("a")},
                s(u"--export で形式を指定してください。"));
        invalid("unknown format",
                {QStringLiteral("--export"), QStringLiteral("docx"), QStringLiteral("--output"),
                 QStringLiteral("a")},
                s(u"形式は markdown、html、pdf、csv のいずれかです：docx"));
        invalid("no output", {QStringLiteral("--export"), QStringLiteral("csv")},
                s(u"--output で書き出すファイルを指定してください。"));
        invalid("day not padded",
                {QStringLiteral("--export"), QStringLiteral("csv"), QStringLiteral("--output"),
                 QStringLiteral("a"), QStringLiteral("--from"), QStringLiteral("2024/5/1")},
                s(u"日付は 年/月/日（例 2024/05/07）で指定してください：2024/5/1"));
        invalid("no such day",
                {QStringLiteral("--export"), QStringLiteral("csv"), QStringLiteral("--output"),
                 QStringLiteral("a"), QStringLiteral("--to"), QStringLiteral("2023/02/29")},
                s(u"日付は 年/月/日（例 2024/05/07）で指定してください：2023/02/29"));
        invalid("from after to",
                {QStringLiteral("--export"), QStringLiteral("csv"), QStringLiteral("--output"),
                 QStringLiteral("a"), QStringLiteral("--from"), QStringLiteral("2024/05/02"),
                 QStringLiteral("--to"), QStringLiteral("2024/05/01")},
                s(u"--from の日付が --to の日付より後です。"));
        invalid("extra argument",
                {QStringLiteral("--export"), QStringLiteral("csv"), QStringLiteral("--output"),
                 QStringLiteral("a"), QStringLiteral("b")},
                s(u"余分な引数です：b"));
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
        arguments.prepend(QStringLiteral("Velquist"));
        const CommandArguments parsed = ParseCommandArguments(arguments);
        QCOMPARE(int(parsed.kind), kind);
        if (parsed.kind == CommandArguments::Kind::Invalid) {
            QCOMPARE(parsed.error, detail);
        } else if (parsed.kind == CommandArguments::Kind::Export) {
            const ExportRequest& r = parsed.request;
            QCOMPARE(QStringList({ExportFormatName(r.format), r.output, r.from, r.to, r.dataFolder})
                         .join(u'|'),
                     detail);
        }
    }

    void exportsAndSumsUp()
    {
        ScriptedPrompt prompt;
        ExportRequest request = csvTo(QStringLiteral("all.csv"));
        QCOMPARE(run(request, prompt), int(ExitDone));
        QCOMPARE(prompt.asked, 0); // no password set: nothing asked
        QCOMPARE(m_out, s(u"4日分を書き出しました（文字数 100079）：") + request.output + u'\n');
        QCOMPARE(m_err, QString());
        QCOMPARE(QString::fromUtf8(fileBytes(request.output)), csvOfFixture());

        request = csvTo(QStringLiteral("some.csv"));
        request.from = QStringLiteral("2024/05/06");
        request.to = QStringLiteral("2024/05/07");
        request.dataFolder = m_folder.path() + u'/'; // a trailing "/" is fine
        QCOMPARE(run(request, prompt), int(ExitDone));
        QCOMPARE(m_out, s(u"2日分を書き出しました（文字数 100000）：") + request.output + u'\n');

        request = csvTo(QStringLiteral("none.csv"));
        request.from = QStringLiteral("2030/01/01");
        QCOMPARE(run(request, prompt), int(ExitDone));
        QCOMPARE(m_out, s(u"0日分を書き出しました（文字数 0）：") + request.output + u'\n');
        QCOMPARE(fileBytes(request.output),
                 QByteArray("\xEF\xBB\xBF") + s(u"日付,タイトル,本文,天候,枠1,枠2\r\n").toUtf8());
    }

    void unusableDataEndsWithTwo()
    {
        ScriptedPrompt prompt;
        ExportRequest request = csvTo(QStringLiteral("x.csv"));
        request.dataFolder = m_home.filePath(QStringLiteral("nowhere"));
        QCOMPARE(run(request, prompt), int(ExitDataUnusable));
        QCOMPARE(m_err, s(u"データフォルダがありません：") + request.dataFolder + u'\n');

        const QString empty = m_home.filePath(QStringLiteral("empty"));
        QVERIFY(QDir().mkpath(empty));
        request.dataFolder = empty;
        QCOMPARE(run(request, prompt), int(ExitDataUnusable));
        QCOMPARE(m_err,
                 s(u"データベースがありません：") + empty + QStringLiteral("/Velquist.db3\n"));
        QVERIFY(!QFile::exists(empty + QStringLiteral("/Velquist.db3")));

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
    }

    void passwordIsAskedAndChecked()
    {
        setPassword(password);
        ScriptedPrompt prompt;
        const ExportRequest request = csvTo(QStringLiteral("locked.csv"));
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

    void outputProblems()
    {
        ScriptedPrompt prompt;
        const QByteArray database = fileBytes(m_folder.databaseFile());
        ExportRequest request = csvTo(QString());
        // Through another path to the same file: the diary is never written over.
        request.output = m_folder.path() + QStringLiteral("/../Velquist/Velquist.db3");
        QCOMPARE(run(request, prompt), int(ExitBadArguments));
        QCOMPARE(m_err, s(u"日記のファイルには書き出せません：") + request.output + u'\n');
        QCOMPARE(fileBytes(m_folder.databaseFile()), database);

        request.output = m_home.filePath(QStringLiteral("no/such/folder/x.csv"));
        QCOMPARE(run(request, prompt), int(ExitWriteFailed));
        QVERIFY2(m_err.startsWith(s(u"書き出せませんでした：") + request.output + u'\n'),
                 qPrintable(m_err));
        QCOMPARE(m_out, QString());
    }

    void programAnswersHelpVersionAndBadArguments()
    {
        QCOMPARE(runProgram({QStringLiteral("--help")}), 0);
        QCOMPARE(m_out, CommandUsage(QFileInfo(QStringLiteral(VELQUIST_BINARY)).fileName()));
        QCOMPARE(runProgram({QStringLiteral("--version")}), 0);
        QCOMPARE(m_out, QStringLiteral("Velquist %1\n").arg(QStringLiteral(VELQUIST_VERSION)));
        QCOMPARE(runProgram({QStringLiteral("--export"), QStringLiteral("pdf")}), 1);
        QCOMPARE(m_err, s(u"--output で書き出すファイルを指定してください。\n\n") +
                            CommandUsage(QFileInfo(QStringLiteral(VELQUIST_BINARY)).fileName()));
        QCOMPARE(m_out, QString());
    }

    // Without a display, while a copy of the program holds the single-instance lock, with the
    // password typed into a pipe.
    void programExportsPdfWithoutWindowOrInstanceCheck()
    {
        qputenv("TMPDIR", m_home.path().toLocal8Bit());
        qunsetenv("XDG_RUNTIME_DIR");
        SingleInstance running(QStringLiteral("Velquist"));
        QCOMPARE(running.acquire(), SingleInstance::Acquired::Yes);
        setPassword(password);
        const QByteArray database = fileBytes(m_folder.databaseFile());
        const QString pdf = m_home.filePath(QStringLiteral("diary.pdf"));
        const QStringList arguments{QStringLiteral("--export"), QStringLiteral("pdf"),
                                    QStringLiteral("--output"), pdf};

        QCOMPARE(runProgram(arguments, s(u"違う\n").toUtf8()), 3);
        QCOMPARE(m_err, s(u"パスワード：パスワードが違います。\n"));
        QVERIFY(!QFile::exists(pdf));

        QCOMPARE(runProgram(arguments, (password + u'\n').toUtf8()), 0);
        QCOMPARE(m_out, s(u"4日分を書き出しました（文字数 100079）：") + pdf + u'\n');
        QVERIFY(fileBytes(pdf).startsWith("%PDF-"));
        QCOMPARE(fileBytes(m_folder.databaseFile()), database);
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_command_line.moc"
