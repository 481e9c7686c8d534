// velquist --import as a user runs it: the preview printed, nothing written over, the choice
// asked for, and every bad input told with its file and place, its exit code, and the diary
// exactly as it was.
#include "TestZip.h"
#include "app/CommandArguments.h"
#include "app/ExitCode.h"
#include "app/SingleInstance.h"
#include "common/DataFolder.h"
#include "common/PasswordVerifier.h"
#include "common/ProfileFile.h"
#include "store/Diary.h"
#include "store/DiaryEncryption.h"
#include "support/DiaryFile.h"
#include "support/SealedFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <functional>

namespace {

// Builds the text from a UTF-16 literal, so the Japanese messages compare exactly whatever narrow
// encoding the source would otherwise be read in.
QString s(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// A file that cannot be opened gives an empty array rather than a failure.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes the parent folders first, so a source such as data/2024-01.txt can be written into an
// empty folder.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // qFatal stops the whole run, because this helper is also called from const members and setup
    // lambdas where QVERIFY cannot return from the test.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write a fixture file");
}

// Every entry under `folder` with its size and content: what "nothing changed" compares.
QStringList listing(const QString& folder)
{
    QStringList entries;
    // Hidden and system entries are included and subfolders are walked, so a file unpacked or left
    // anywhere under the folder changes the listing.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        entries.append(QDir(folder).relativeFilePath(path) + u' ' +
                       QString::fromLatin1(fileBytes(path).toHex()));
    }
    // Sorted, so the order in which the iterator visits entries does not matter to the comparison.
    entries.sort();
    return entries;
}

// Makes the source in `folder`; returns its path relative to it.
using Setup = std::function<QString(const QString& folder)>;

// Name and bytes are captured by value, because the setup is stored as test data and runs later
// inside the test function.
Setup file(const QString& name, const QByteArray& bytes)
{
    return [name, bytes](const QString& folder) {
        writeFile(folder + u'/' + name, bytes);
        return name;
    };
}

// A UTF-8 byte order mark, then the heading row ending in CRLF, as the rows written after it also
// end.
const QByteArray csvHeading = "\xEF\xBB\xBF" + s(u"日付,タイトル,本文,天候,枠1,枠2\r\n").toUtf8();
// 32 hex digits: used as the photo's md5 in the journal and as the name of the photo file in the
// ZIP.
const QByteArray linkedPhoto = "0123456789abcdef0123456789abcdef";

QByteArray journalWithPhoto()
{
    return "{\n  \"metadata\" : {\"version\" : \"1.0\"},\n  \"entries\" : [\n"
           "    {\"uuid\" : \"AAAA\", \"creationDate\" : \"2024-01-01T00:00:00Z\", "
           "\"timeZone\" : \"UTC\", \"text\" : \"good\"},\n"
           "    {\"uuid\" : \"BBBB\", \"creationDate\" : \"2024-01-02T00:00:00Z\", "
           "\"timeZone\" : \"UTC\", \"text\" : \"photo\",\n"
           "     \"photos\" : [{\"identifier\" : \"P\", \"md5\" : \"" +
           linkedPhoto + "\", \"type\" : \"jpeg\"}]}\n  ]\n}\n";
}

} // namespace

// Needed so a Setup can be a QTest data column.
Q_DECLARE_METATYPE(Setup)

class ImportCommandTest : public QObject
{
    Q_OBJECT
private:
    // One home for the whole test object, not one per test: each test names its own data folder,
    // and the safety folder collects copies across tests, so tests compare against the kept
    // folders they found at their start.
    QTemporaryDir m_home;
    QString m_out;
    QString m_err;

    // The Velquist folder under here is the usual diary, the one the program uses when --data is
    // not given.
    QString documents() const { return m_home.filePath(QStringLiteral("Documents")); }
    QString safetyRoot() const
    {
        // HOME is set and XDG_DATA_HOME removed for the child, so .local/share under the home is
        // where it keeps the copies it makes before an import.
        return m_home.filePath(QStringLiteral(".local/share/Velquist/safety"));
    }

    // A data folder of its own for each test, with a diary that has text on 2024/01/01 and a
    // first year of 2020.
    DataFolder makeDataFolder(const QString& name)
    {
        const DataFolder folder = DataFolder::at(m_home.filePath(name));
        // Removed first, so a name already used in this run starts from a new diary.
        QDir(folder.path()).removeRecursively();
        if (!QDir().mkpath(folder.path()) ||
            CreateDiaryDatabase(folder.databaseFile()) != SQLITE_OK ||
            !InsertStoredTexts(folder.databaseFile(), QStringLiteral("2024/01/01"),
                               {s(u"元日"), s(u"初詣。"), s(u"晴れ"), QString(), QString()})
                 .ok)
            qFatal("cannot make the data folder");
        ProfileFile settings(folder.settingsFile());
        // The diary's first year, which the dry run compares 2019/12/31 against.
        if (!settings.writeString(QStringLiteral("SETUP"), QStringLiteral("year"),
                                  QStringLiteral("2020")))
            qFatal("cannot write the settings");
        return folder;
    }

    // A CSV as --export writes it: the day the diary has, a new one, one before the first year
    // and one after today.
    QString csvSource() const
    {
        // Written to the same path on each call, so every call gives the same four days in date
        // order.
        const QString path = m_home.filePath(QStringLiteral("source.csv"));
        writeFile(path, csvHeading + s(u"2019/12/31,大晦日,去年,,,\r\n"
                                       u"2024/01/01,旅行,京都へ。,雪,旅,\r\n"
                                       u"2024/01/02,二日,書き初め,,,\r\n"
                                       u"2099/01/01,予定,遠い先,,,\r\n")
                                         .toUtf8());
        return path;
    }

    // Each day as date|title|text|weather|free|feel, empty fields showing as adjacent bars. A
    // password that fails to unlock gives an empty list; an empty password skips the unlock.
    QStringList rows(const DataFolder& folder, const QString& password = QString()) const
    {
        QStringList rows;
        Diary diary(folder);
        if (!password.isEmpty() && !diary.unlock(password).ok())
            return rows;
        const DiaryRead<QList<DiaryEntry>> read = diary.daysInRange(QString(), QString());
        for (const DiaryEntry& day : read.value())
            rows.append(
                QStringList{day.dateId, day.title, day.diary, day.weather, day.free, day.feel}.join(
                    u'|'));
        return rows;
    }

    int run(const QStringList& arguments, const QByteArray& input = QByteArray())
    {
        QProcess program;
        program.setWorkingDirectory(m_home.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Removed so the child neither starts a window nor uses the tester's runtime or data
        // folders.
        for (const QString& name :
             {QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY"),
              QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("XDG_RUNTIME_DIR"),
              QStringLiteral("XDG_DATA_HOME")})
            env.remove(name);
        // Home, config, state and temporary files all land in the temporary home, and the test
        // process points XDG_STATE_HOME at the same place when it must share the child's state.
        env.insert(QStringLiteral("HOME"), m_home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral(".config")));
        env.insert(QStringLiteral("XDG_STATE_HOME"), m_home.path());
        env.insert(QStringLiteral("TMPDIR"), m_home.path());
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(VELQUIST_BINARY), arguments);
        program.write(input);
        program.closeWriteChannel();
        // After two minutes the child is killed and reaped, and -1 is returned.
        if (!program.waitForFinished(120000)) {
            program.kill();
            program.waitForFinished();
            return -1;
        }
        m_out = QString::fromUtf8(program.readAllStandardOutput());
        m_err = QString::fromUtf8(program.readAllStandardError());
        // A crash also gives -1, so it never matches an expected exit code.
        return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    }

    QStringList keptFolders() const
    {
        // The copies of a diary taken before an import, found by their name pattern.
        return QDir(safetyRoot()).entryList({QStringLiteral("*-before-import*")}, QDir::Dirs);
    }

private slots:
    void arguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // Parsed requests are shown as five fields joined by bars, empty where nothing was given;
        // invalid ones are shown as their error text.
        QTest::addColumn<QString>("parsed"); // source|format|data|choice|dry run, or the error
        QTest::newRow("import, defaults")
            << QStringList{QStringLiteral("--import"), QStringLiteral("日記")} << s(u"日記||||");
        // The --import=value form is accepted, and the format name comes back lowercased.
        QTest::newRow("import, everything") << QStringList{QStringLiteral("--import=/x/data"),
                                                           QStringLiteral("--format"),
                                                           QStringLiteral("RedNotebook"),
                                                           QStringLiteral("--skip"),
                                                           QStringLiteral("--dry-run"),
                                                           QStringLiteral("--data"),
                                                           QStringLiteral("/d")}
                                            << s(u"/x/data|rednotebook|/d|skip|dry run");
        // The choice may come before the command.
        QTest::newRow("join") << QStringList{QStringLiteral("--join"), QStringLiteral("--import"),
                                             QStringLiteral("a")}
                              << s(u"a|||join|");
        QTest::newRow("both choices")
            << QStringList{QStringLiteral("--import"), QStringLiteral("a"),
                           QStringLiteral("--join"), QStringLiteral("--skip")}
            << s(u"--join と --skip は、どちらか一つを指定してください。");
        QTest::newRow("unknown format")
            << QStringList{QStringLiteral("--import"), QStringLiteral("a"),
                           QStringLiteral("--format"), QStringLiteral("docx")}
            << s(u"形式は markdown、csv、rednotebook、lifeograph、almanah、dayone、notes の"
                 u"いずれかです：docx");
        QTest::newRow("empty source")
            << QStringList{QStringLiteral("--import"), QString()}
            << s(u"--import に取り込む日記のファイルかフォルダを指定してください。");
        QTest::newRow("an export's option")
            << QStringList{QStringLiteral("--import"), QStringLiteral("a"),
                           QStringLiteral("--output"), QStringLiteral("b")}
            << s(u"--output は --export のオプションです。");
        QTest::newRow("an import's option")
            << QStringList{QStringLiteral("--export"), QStringLiteral("csv"),
                           QStringLiteral("--output"), QStringLiteral("b"),
                           QStringLiteral("--dry-run")}
            << s(u"--dry-run は --import のオプションです。");
        QTest::newRow("both commands")
            << QStringList{QStringLiteral("--export"), QStringLiteral("csv"),
                           QStringLiteral("--import"), QStringLiteral("a")}
            << s(u"--export、--import、--encrypt、--decrypt は、どれか一つを指定してください。");
        QTest::newRow("no command") << QStringList{QStringLiteral("--join")}
                                    << s(u"--export、--import、--encrypt、--decrypt "
                                         u"のどれかで、することを指定してください。");
    }
    void arguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, parsed);
        // The parser gets an argument list with the program name first, as in argv.
        arguments.prepend(QStringLiteral("velquist"));
        const CommandArguments result = ParseCommandArguments(arguments);
        if (result.kind == CommandArguments::Kind::Invalid) {
            QCOMPARE(result.error, parsed);
            return;
        }
        QCOMPARE(result.kind, CommandArguments::Kind::Import);
        const ImportRequest& r = result.importRequest;
        // No choice is shown as empty; otherwise join or skip.
        const QString choice = !r.choice                        ? QString()
                               : r.choice == ImportChoice::Join ? QStringLiteral("join")
                                                                : QStringLiteral("skip");
        QCOMPARE(
            QStringList({r.source, r.format ? ImportFormatName(*r.format) : QString(), r.dataFolder,
                         choice, r.dryRun ? QStringLiteral("dry run") : QString()})
                .join(u'|'),
            parsed);
    }

    // The preview, then nothing written: the days named that lie outside the diary's years, and
    // the choice the real run will need.
    void dryRunShowsWhatItWouldDo()
    {
        // Four days come in: three the diary lacks and 2024/01/01, which it already has; one lies
        // before the first year of 2020 and one after today.
        const DataFolder folder = makeDataFolder(QStringLiteral("dry"));
        const QStringList before = listing(folder.path());
        QCOMPARE(run({QStringLiteral("--import"), csvSource(), QStringLiteral("--dry-run"),
                      QStringLiteral("--data"), folder.path()}),
                 int(ExitDone));
        QCOMPARE(m_out,
                 s(u"形式：Velquist の CSV 書き出し\n"
                   u"取り込める日：4日（2019/12/31～2099/01/01）\n"
                   u"  日記に書いていない日：3日\n"
                   u"  日記に書いてある日：1日\n"
                   u"日記の開始年度（2020年）より前の日：1日（2019/12/31）\n"
                   u"今日より後の日：1日（2099/01/01）。予定として表示されます\n"
                   u"日記に書いてある 1日を、--join で書き足すか、--skip でそのままにするかを"
                   u"指定してください。\n"));
        QCOMPARE(m_err, QString());
        // A dry run changes no file and keeps no copy of the diary.
        QCOMPARE(listing(folder.path()), before);
        QVERIFY(keptFolders().isEmpty());
    }

    void importJoinsOrSkipsAndKeepsTheDiaryAsItWas()
    {
        const DataFolder folder = makeDataFolder(QStringLiteral("write"));
        const QStringList before = listing(folder.path());
        const QStringList rowsBefore = rows(folder);

        // Days with text met without a choice: nothing is written.
        QCOMPARE(
            run({QStringLiteral("--import"), csvSource(), QStringLiteral("--data"), folder.path()}),
            int(ExitBadArguments));
        QCOMPARE(m_err,
                 s(u"日記に書いてある 1日を、--join で書き足すか、--skip でそのままにするかを"
                   u"指定してください。日記は変わっていません。\n"));
        QCOMPARE(listing(folder.path()), before);

        // --skip writes the three new days, leaves 2024/01/01 alone, and keeps one copy of the
        // diary as it was.
        QCOMPARE(run({QStringLiteral("--import"), csvSource(), QStringLiteral("--skip"),
                      QStringLiteral("--data"), folder.path()}),
                 int(ExitDone));
        QVERIFY2(m_out.contains(s(u"日記に書いてある 1日は、そのままにします。\n取り込みました："
                                  u"日記に書いていなかった日 3日、飛ばした日 1日。\n")),
                 qPrintable(m_out));
        QCOMPARE(keptFolders().size(), 1);
        // The copy's database file, inside the one folder kept in the safety folder.
        const QString kept =
            safetyRoot() + u'/' + keptFolders().first() + QStringLiteral("/Velquist.db3");
        QVERIFY2(m_out.endsWith(s(u"取り込む前の日記は、次の場所に残してあります（設定の復元実行で"
                                  u"戻せます）：\n") +
                                kept + u'\n'),
                 qPrintable(m_out));
        // The kept copy reads back exactly the rows from before the import.
        QCOMPARE(rows(DataFolder::at(QFileInfo(kept).path())), rowsBefore);
        // Rows come back in date order; 2024/01/01 is the original day, unchanged by --skip.
        QCOMPARE(rows(folder),
                 (QStringList{s(u"2019/12/31|大晦日|去年|||"), rowsBefore.first(),
                              s(u"2024/01/02|二日|書き初め|||"), s(u"2099/01/01|予定|遠い先|||")}));

        // Run again with --join: the three days the --skip run wrote count as already there, and
        // only 2024/01/01 gets text added.
        QCOMPARE(run({QStringLiteral("--import"), csvSource(), QStringLiteral("--join"),
                      QStringLiteral("--data"), folder.path()}),
                 int(ExitDone));
        QVERIFY2(
            m_out.contains(s(u"取り込みました：日記に書いていなかった日 0日、書き足した日 1日、"
                             u"すでに書いてあった日 3日。")),
            qPrintable(m_out));
        // Joining 元日 and 旅行 gives 元日、旅行, 晴れ and 雪 give 晴れ、雪, the text gets a separator line naming
        // the source before 京都へ。, and the empty free field simply takes 旅.
        QCOMPARE(rows(folder).at(1),
                 s(u"2024/01/01|元日、旅行|初詣。\r\n──────── 取り込み：Velquist の CSV 書き出し "
                   u"────────\r\n京都へ。|晴れ、雪|旅|"));
    }

    // Each bad input of a source: its file and place named, the exit code, and the diary, its
    // folder and the safety folder exactly as they were.
    void badInputChangesNothing_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("format");
        // The named place is also checked with the source folder written as <dir>, since that
        // folder's name changes on every run.
        QTest::addColumn<QString>("place"); // the line naming the place, the folder as "<dir>"
        QTest::addColumn<QString>("error");

        // An empty format means no --format is passed and the program detects the format itself.
        const QString none;
        // nothing is the error when no day could be read at all; partly is the error when some
        // days were read but one place failed.
        const QString nothing = s(u"取り込める日がありません。日記は変わっていません。\n");
        const QString partly =
            s(u"読めなかった所があるため、何も取り込みません。日記は変わっていません。\n");
        // The setup creates nothing, so the path it names does not exist.
        QTest::newRow("nothing there") << Setup([](const QString&) { return s(u"なし"); }) << none
                                       << s(u"  <dir>/なし: ありません") << nothing;
        QTest::newRow("no diary at all")
            << file(s(u"x.bin"), "\x01\x02") << none
            << s(u"  <dir>/x.bin: 取り込める日記の形式として認識できません") << nothing;
        QTest::newRow("not what it claims")
            << file(s(u"x.diary"), "hello\n") << s(u"lifeograph")
            << s(u"  <dir>/x.diary:1: Lifeograph の日記ではありません") << nothing;
        QTest::newRow("broken YAML")
            << file(s(u"data/2024-01.txt"), "5:\n  text: \"open\n  x: [\n") << none
            << s(u"  <dir>/data/2024-01.txt:4:1: YAML として読めません（") << nothing;
        QTest::newRow("broken JSON")
            << file(s(u"Journal.json"), "{\"entries\" : [\n  {\"text\" : 1\n]}") << none
            << s(u"  <dir>/Journal.json:3:2: JSON として読めません（") << nothing;
        QTest::newRow("bad date") << file(s(u"a.csv"), csvHeading + "2024/02/30,a,b,,,\r\n") << none
                                  << s(u"  <dir>/a.csv:2:1: 日付が読めません（2024/02/30）")
                                  << nothing;
        QTest::newRow("bad date among good days")
            << file(s(u"a.csv"), csvHeading + "2024/03/01,a,b,,,\r\n2023/02/29,c,d,,,\r\n") << none
            << s(u"  <dir>/a.csv:3:1: 日付が読めません（2023/02/29）") << partly;
        // The ZIP holds a journal, a link where its photo should be, and an entry named with ..
        // that reaches outside the archive; the expected message names the photo found to be a
        // link.
        QTest::newRow("zip with .. and a link")
            << Setup([](const QString& folder) {
                   TestZip zip(folder + QStringLiteral("/Export.zip"));
                   zip.addFile("Journal.json", journalWithPhoto());
                   zip.addLink("photos/" + linkedPhoto + ".jpeg", "/etc/passwd");
                   zip.addFile("../evil.json", "{}");
                   zip.close();
                   return s(u"Export.zip");
               })
            << none
            << s(u"  <dir>/Export.zip/Journal.json:5:15: 写真 ") +
                   QString::fromLatin1(linkedPhoto) +
                   s(u".jpeg：ファイルではありません（リンクかフォルダです）")
            << partly;
        // big.json is only resized, not filled, so it takes no disk space; the 200 MB is over the
        // 100 MB limit the message gives.
        QTest::newRow("200 MB") << Setup([](const QString& folder) {
            QFile big(folder + QStringLiteral("/big.json"));
            big.open(QIODevice::WriteOnly);
            big.resize(qint64(200) * 1024 * 1024); // sparse: no disk space taken
            return s(u"big.json");
        }) << none << s(u"  <dir>/big.json: 大きすぎます（200 MB。読めるのは 100 MB までです）")
                                << nothing;
        // "  text: " is eight characters, so column 9 is the first byte that is not UTF-8.
        QTest::newRow("CP932 where UTF-8 must be")
            << file(s(u"data/2024-01.txt"), "1:\n  text: \x93\xfa\x96\x7b\x8c\xea\n") << none
            << s(u"  <dir>/data/2024-01.txt:2:9: UTF-8 ではありません（Shift_JIS（CP932）のよう"
                 u"です）。UTF-8 で保存し直してください")
            << nothing;
    }
    void badInputChangesNothing()
    {
        QFETCH(Setup, setup);
        QFETCH(QString, format);
        QFETCH(QString, place);
        QFETCH(QString, error);
        const DataFolder folder = makeDataFolder(QStringLiteral("bad"));
        // A new source folder under the home for each row; the XXXXXX is replaced by
        // QTemporaryDir.
        const QTemporaryDir source(m_home.filePath(QStringLiteral("source-XXXXXX")));
        // For the nothing-there row this path does not exist.
        const QString path = source.path() + u'/' + setup(source.path());
        const QStringList before = listing(folder.path());
        const QStringList sourceBefore = listing(source.path());
        const QStringList keptBefore = keptFolders();

        // --join is passed every time, so the days already in the diary are never the reason for a
        // refusal.
        QStringList arguments{QStringLiteral("--import"), path, QStringLiteral("--join"),
                              QStringLiteral("--data"), folder.path()};
        if (!format.isEmpty())
            arguments << QStringLiteral("--format") << format;
        // Each row ends with ExitSourceUnreadable, and the general error goes to standard error
        // while the places go to standard output.
        QCOMPARE(run(arguments), int(ExitSourceUnreadable));
        QCOMPARE(m_err, error);
        // A copy is made, so the test data itself keeps the <dir> marker.
        const QString named = QString(place).replace(QStringLiteral("<dir>"), source.path());
        QVERIFY2(m_out.contains(s(u"読めなかった所（取り込みません）：")), qPrintable(m_out));
        QVERIFY2(m_out.contains(named), qPrintable(m_out));
        QCOMPARE(listing(folder.path()), before);
        QCOMPARE(listing(source.path()), sourceBefore); // nothing unpacked, nothing written
        QCOMPARE(keptFolders(), keptBefore);
    }

    // Text that is not UTF-8 in a plain text file is read as CP932, and said so.
    void cp932NoteIsReadAndToldSo()
    {
        const DataFolder folder = makeDataFolder(QStringLiteral("cp932"));
        const QString notes = m_home.filePath(QStringLiteral("notes"));
        // A plain text file in a notes folder, named by its date, holding bytes that are not UTF-8
        // and ending in CRLF.
        writeFile(notes + QStringLiteral("/2024-01-05.txt"), "\x93\xfa\x96\x7b\x8c\xea\r\n");
        QCOMPARE(run({QStringLiteral("--import"), notes, QStringLiteral("--data"), folder.path()}),
                 int(ExitDone));
        QVERIFY2(m_out.contains(s(u"お知らせ：1件\n  ") + notes +
                                s(u"/2024-01-05.txt: UTF-8 ではないため、Shift_JIS（CP932）として"
                                  u"読みました")),
                 qPrintable(m_out));
        // The expected row shows the decoded line used as the title and the text kept with its
        // CRLF.
        QCOMPARE(rows(folder).last(), s(u"2024/01/05|日本語|日本語\r\n|||"));
    }

    void dataFolderAndPasswordAreCheckedFirst()
    {
        const QString source = csvSource();
        const QString empty = m_home.filePath(QStringLiteral("empty"));
        QVERIFY(QDir().mkpath(empty));
        // A folder with no database is refused with ExitDataUnusable, and the import creates none.
        QCOMPARE(run({QStringLiteral("--import"), source, QStringLiteral("--data"), empty}),
                 int(ExitDataUnusable));
        QCOMPARE(m_err,
                 s(u"データベースがありません：") + empty + QStringLiteral("/Velquist.db3\n"));
        QVERIFY(!QFile::exists(empty + QStringLiteral("/Velquist.db3")));

        // This test object has no initTestCase, so the cost is lowered here, before the verifier
        // is made.
        SetPasswordCost(PasswordCost::Lowest);
        const DataFolder folder = makeDataFolder(QStringLiteral("locked"));
        ProfileFile settings(folder.settingsFile());
        // Stores the verifier directly as the word in SETUP, which makes the diary ask for the
        // password.
        QVERIFY(settings.writeString(QStringLiteral("SETUP"), QStringLiteral("word"),
                                     *MakePasswordVerifier(s(u"秘密"))));
        const QStringList before = listing(folder.path());
        const QStringList arguments{QStringLiteral("--import"), source, QStringLiteral("--skip"),
                                    QStringLiteral("--data"), folder.path()};
        // A wrong password prints only the prompt and the error, nothing on standard output, and
        // changes no file.
        QCOMPARE(run(arguments, s(u"違う\n").toUtf8()), int(ExitWrongPassword));
        QCOMPARE(m_err, s(u"パスワード：パスワードが違います。\n"));
        QCOMPARE(m_out, QString());
        QCOMPARE(listing(folder.path()), before);
        QCOMPARE(run(arguments, s(u"秘密\n").toUtf8()), int(ExitDone));
        // With the right password, --skip adds the three new days to the one already there.
        QCOMPARE(rows(folder).size(), 4);
    }

    // An encrypted diary's password opens it for the import, whose days are sealed into its file
    // like a save's; the diary as it was is kept in its sealed form.
    void encryptedDiaryTakesTheImportSealed()
    {
        // Set before the seal is made, so sealing here and opening in the child stay fast.
        SetKeyDerivationCost(KeyDerivationCost::Lowest);
        const DataFolder folder = makeDataFolder(QStringLiteral("sealed"));
        {
            Diary diary(folder);
            ProfileFile settings(folder.settingsFile());
            QVERIFY(TurnEncryptionOn(diary, settings, *DiarySeal::make(s(u"鍵の言葉"))).ok());
        }
        const QStringList before = listing(folder.path());
        const QStringList arguments{QStringLiteral("--import"), csvSource(),
                                    QStringLiteral("--join"), QStringLiteral("--data"),
                                    folder.path()};
        QCOMPARE(run(arguments, s(u"違う\n").toUtf8()), int(ExitWrongPassword));
        QCOMPARE(m_err, s(u"パスワード：パスワードが違います。\n"));
        QCOMPARE(listing(folder.path()), before);

        // The safety folder is shared across tests, so the folders already there are subtracted
        // later to find the one this import made.
        const QStringList keptBefore =
            QDir(safetyRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(run(arguments, s(u"鍵の言葉\n").toUtf8()), int(ExitDone));
        const QStringList imported = rows(folder, s(u"鍵の言葉"));
        QCOMPARE(imported.size(), 4);
        QVERIFY(imported.contains(s(u"2024/01/02|二日|書き初め|||")));
        // These words are in the source or the original day, and must be found in clear text
        // neither in the data folder nor in the kept copy.
        const QStringList phrases{s(u"書き初め"), s(u"初詣"), s(u"京都へ")};
        QCOMPARE(FilesHoldingAnyOf(folder.path(), phrases), QStringList());
        QStringList kept = QDir(safetyRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString& old : keptBefore)
            kept.removeOne(old);
        QCOMPARE(kept.size(), 1);
        const QString keptFolder = safetyRoot() + u'/' + kept.first();
        QCOMPARE(FilesHoldingAnyOf(keptFolder, phrases), QStringList());
        // The kept copy opens with the same password and holds only the one day from before the
        // import.
        QCOMPARE(rows(DataFolder::at(keptFolder), s(u"鍵の言葉")).size(), 1);
        // The database itself still opens with the password after the import.
        QVERIFY(!UnsealedImageOf(folder.databaseFile(), s(u"鍵の言葉")).isEmpty());
    }

    // While the window runs on the usual diary, nothing is written into it; another diary may
    // be imported into meanwhile.
    void windowOnTheSameDiaryIsWaitedFor()
    {
        // Built on the documents folder, it gives the same path as the Documents/Velquist folder
        // made next, as the comparison after it shows.
        const DataFolder usual(documents());
        QDir().mkpath(QFileInfo(usual.path()).path());
        const DataFolder made = makeDataFolder(QStringLiteral("Documents/Velquist"));
        QCOMPARE(made.path(), usual.path());
        const QStringList before = listing(usual.path());
        // The test process uses the same state folder as the child and no runtime folder, so the
        // lock taken here is one the child can find.
        qputenv("XDG_STATE_HOME", QFile::encodeName(m_home.path()));
        qunsetenv("XDG_RUNTIME_DIR");
        {
            // Takes the name the program uses for its window, so the child's import into the usual
            // diary sees the window running.
            SingleInstance window(QStringLiteral("Velquist"));
            QCOMPARE(window.acquire(), SingleInstance::Acquired::Yes);
            QCOMPARE(run({QStringLiteral("--import"), csvSource(), QStringLiteral("--skip")}),
                     int(ExitDataUnusable));
            QCOMPARE(m_err, s(u"Velquist の画面で日記を開いています。画面を閉じてから取り込んで"
                              u"ください。日記は変わっていません。\n"));
            QCOMPARE(listing(usual.path()), before);

            // A different data folder is not blocked by the window on the usual diary.
            const DataFolder other = makeDataFolder(QStringLiteral("other"));
            QCOMPARE(run({QStringLiteral("--import"), csvSource(), QStringLiteral("--skip"),
                          QStringLiteral("--data"), other.path()}),
                     int(ExitDone));
        }
        // Once the block ends and the lock is released, the same import into the usual diary
        // succeeds and brings its three new days.
        QCOMPARE(run({QStringLiteral("--import"), csvSource(), QStringLiteral("--skip")}),
                 int(ExitDone));
        QCOMPARE(rows(usual).size(), 4);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(ImportCommandTest)
#include "tst_import_command.moc"
