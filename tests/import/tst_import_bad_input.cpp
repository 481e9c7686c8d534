// Bad input of every source: a clear Japanese reason at the file and place it concerns, and
// nothing read from it that it does not hold.
#include "TestZip.h"
#include "export/DiaryImport.h"
#include "import/AttachmentCopy.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace {

// Turns a char16_t literal into a QString, so that Japanese text is written once, in source form.
QString s(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// Makes the source in the folder it is given; returns its path relative to that folder.
using Setup = std::function<QString(const QString& folder)>;

// Parent folders are made first, so names such as "data/2024-01.txt" work; failures go unchecked
// and surface only as a different import result.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

Setup file(const QString& name, const QByteArray& bytes)
{
    return [name, bytes](const QString& folder) {
        writeFile(folder + u'/' + name, bytes);
        return name;
    };
}

// `make`, with `path` given to the import instead of what `make` made (its folder).
Setup given(const Setup& make, const QString& path)
{
    return [make, path](const QString& folder) {
        make(folder);
        return path;
    };
}

// Copies from the fixtures folder under the file's base name, so "lifeograph/locked.diary" arrives
// as "locked.diary", which is the place its row expects.
Setup fixture(const QString& name)
{
    return [name](const QString& folder) {
        const QString copy = QFileInfo(name).fileName();
        QFile::copy(QStringLiteral(VELQUIST_IMPORT_FIXTURES "/") + name, folder + u'/' + copy);
        return copy;
    };
}

// Opening creates the database file; the SQL runs unchecked, and the given name is returned
// whatever happens.
Setup database(const QString& name, const QByteArray& sql)
{
    return [name, sql](const QString& folder) {
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(folder + u'/' + name).constData(), &db);
        sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return name;
    };
}

const char almanahTables[] = "CREATE TABLE entries (year INTEGER, month INTEGER, day INTEGER, "
                             "content TEXT, is_important INTEGER);";
const QByteArray csvHeading = "\xEF\xBB\xBF" + s(u"日付,タイトル,本文,天候,枠1,枠2\r\n").toUtf8();
const QByteArray markdownHead = s(u"# Velquist 日記\n\n").toUtf8();
// Used both as the md5 of the second entry's photo and as the name of the photo entry in the
// archive, so the link entry is the photo that this entry asks for.
const QByteArray linkedPhoto = "0123456789abcdef0123456789abcdef";

// A Day One journal with one good entry and one whose photo is `photo`.
QByteArray journal(const QByteArray& secondDate = "2024-01-02T00:00:00Z")
{
    return "{\n  \"metadata\" : {\"version\" : \"1.0\"},\n  \"entries\" : [\n"
           "    {\"uuid\" : \"AAAA\", \"creationDate\" : \"2024-01-01T00:00:00Z\", "
           "\"timeZone\" : \"UTC\", \"text\" : \"good\"},\n"
           "    {\"uuid\" : \"BBBB\", \"creationDate\" : \"" +
           secondDate +
           "\", \"timeZone\" : \"UTC\", \"text\" : \"photo\",\n"
           "     \"photos\" : [{\"identifier\" : \"P\", \"md5\" : \"" +
           linkedPhoto + "\", \"type\" : \"jpeg\"}]}\n  ]\n}\n";
}

} // namespace

// Lets the std::function type serve as a QTest data column.
Q_DECLARE_METATYPE(Setup)

class ImportBadInputTest : public QObject
{
    Q_OBJECT
private slots:
    // Each row makes one bad source and gives the first unreadable place it must produce, plus how
    // many days are still read.
    void badInput_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("format"); // forced, or empty to be recognised
        QTest::addColumn<QString>("place");  // the file named, relative to the folder
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("reason"); // how it starts (a library may add its words)
        QTest::addColumn<int>("days");       // read all the same

        // Left empty, the format is detected by ReadImport (see the check before ReadImport in
        // badInput).
        const QString none;
        // Whatever the source
        QTest::newRow("nothing there") << Setup([](const QString&) { return s(u"なし"); }) << none
                                       << s(u"なし") << 0 << 0 << s(u"ありません") << 0;
        QTest::newRow("no diary") << file(s(u"x.bin"), "\x01\x02") << none << s(u"x.bin") << 0 << 0
                                  << s(u"取り込める日記の形式として認識できません") << 0;
        // The file holds only zero bytes, so its size is the only thing the reason can be about.
        QTest::newRow("200 MB") << Setup([](const QString& folder) {
            QFile big(folder + QStringLiteral("/big.json"));
            big.open(QIODevice::WriteOnly);
            big.resize(qint64(200) * 1024 * 1024); // sparse: no disk space taken
            return s(u"big.json");
        }) << none << s(u"big.json")
                                << 0 << 0
                                << s(u"大きすぎます（200 MB。読めるのは 100 MB までです）") << 0;
        // Day One
        QTest::newRow("broken JSON")
            << file(s(u"Journal.json"), "{\"entries\" : [\n  {\"text\" : 1\n]}") << none
            << s(u"Journal.json") << 3 << 2 << s(u"JSON として読めません（") << 0;
        // Valid JSON without entries has no place within the file, so line and column are 0.
        QTest::newRow("JSON of something else")
            << file(s(u"Journal.json"), "{\"a\" : 1}") << none << s(u"Journal.json") << 0 << 0
            << s(u"Day One の書き出しではありません（entries がありません）") << 0;
        // Month 13 and day 45 are both out of range; the first, good entry is still read, giving 1
        // day.
        QTest::newRow("Day One date") << file(s(u"Journal.json"), journal("2024-13-45T00:00:00Z"))
                                      << none << s(u"Journal.json") << 5 << 15
                                      << s(u"作成日時が読めません（2024-13-45T00:00:00Z）") << 1;
        // The place names the journal inside the archive. Both days are read even though the photo
        // is refused as a link, and the "../evil.json" entry does not become the first reason.
        QTest::newRow("zip with a linked photo")
            << Setup([](const QString& folder) {
                   TestZip zip(folder + QStringLiteral("/Export.zip"));
                   zip.addFile("Journal.json", journal());
                   zip.addLink("photos/" + linkedPhoto + ".jpeg", "/etc/passwd");
                   zip.addFile("../evil.json", "{}");
                   zip.close();
                   return s(u"Export.zip");
               })
            << none << s(u"Export.zip/Journal.json") << 5 << 15
            << s(u"写真 ") + QString::fromLatin1(linkedPhoto) +
                   s(u".jpeg：ファイルではありません（リンクかフォルダです）")
            << 2;
        // Starts with zip's local-header signature and then breaks off, so the file is recognised
        // as a zip but cannot be opened as one.
        QTest::newRow("zip that is none") << file(s(u"Export.zip"), "PK\x03\x04 broken") << none
                                          << s(u"Export.zip") << 0 << 0 << s(u"zip ファイル") << 0;
        // RedNotebook
        QTest::newRow("broken YAML")
            << file(s(u"data/2024-01.txt"), "5:\n  text: \"open\n  x: [\n") << none
            << s(u"data/2024-01.txt") << 4 << 1 << s(u"YAML として読めません（") << 0;
        QTest::newRow("YAML of something else")
            << file(s(u"data/2024-01.txt"), "- a\n- b\n") << none << s(u"data/2024-01.txt") << 1
            << 1 << s(u"RedNotebook の月のファイルではありません（日ごとの内容がありません）") << 0;
        QTest::newRow("RedNotebook day")
            << file(s(u"data/2024-02.txt"), "29:\n  text: ok\n30:\n  text: no\n") << none
            << s(u"data/2024-02.txt") << 3 << 1 << s(u"日付が正しくありません（2024年2月の「30」）")
            << 1;
        // The month comes from the file name, so the error has no line in the file.
        QTest::newRow("RedNotebook month")
            << file(s(u"data/2024-13.txt"), "1:\n  text: x\n") << none << s(u"data/2024-13.txt")
            << 0 << 0 << s(u"月が正しくありません") << 0;
        QTest::newRow("CP932 in YAML")
            << file(s(u"data/2024-01.txt"), "1:\n  text: \x93\xfa\x96\x7b\x8c\xea\n") << none
            << s(u"data/2024-01.txt") << 2 << 9
            << s(u"UTF-8 ではありません（Shift_JIS（CP932）のようです）。UTF-8 "
                 u"で保存し直してください")
            << 0;
        // Lifeograph
        QTest::newRow("encrypted Lifeograph")
            << fixture(s(u"lifeograph/locked.diary")) << none << s(u"locked.diary") << 0 << 0
            << s(u"暗号化された Lifeograph の日記は読めません。Lifeograph で暗号化を解除して保存"
                 u"してから取り込んでください")
            << 0;
        // The reason quotes the version line as it stands in the file.
        QTest::newRow("older Lifeograph")
            << file(s(u"old.diary"), "LIFEOGRAPHDB\nV 1050\nE n\n\n") << none << s(u"old.diary")
            << 0 << 0
            << s(u"この形式（V 1050）の Lifeograph の日記には対応して"
                 u"いません。Lifeograph 2.0 で開いて保存し直してください")
            << 0;
        QTest::newRow("not Lifeograph")
            << file(s(u"x.diary"), "hello\n") << s(u"lifeograph") << s(u"x.diary") << 1 << 0
            << s(u"Lifeograph の日記ではありません") << 0;
        QTest::newRow("Lifeograph date")
            << file(s(u"bad.diary"),
                    "LIFEOGRAPHDB\nV 2000\nE n\n\nID1\nE ___n1062634496\nEp<十三月\n")
            << none << s(u"bad.diary") << 6 << 7
            << s(u"エントリー「十三月」の日付が正しくありません") << 0;
        // Almanah
        QTest::newRow("SQLite of something else")
            << database(s(u"diary.db"), "CREATE TABLE other(x)") << none << s(u"diary.db") << 0 << 0
            << s(u"Almanah の日記ではありません") << 0;
        // Forcing "almanah" makes plain text go through SQLite, whose error number appears in the
        // reason.
        QTest::newRow("not a database")
            << file(s(u"x.db"), "hello") << s(u"almanah") << s(u"x.db") << 0 << 0
            << s(u"データベースとして読めません（SQLite のエラー番号：26）") << 0;
        // No days are read, and the reason tells the user how to remove the encryption in Almanah.
        QTest::newRow("encrypted Almanah")
            << file(s(u"almanah/diary.db.encrypted"), "\x85\x02gpg") << none
            << s(u"almanah/diary.db.encrypted") << 0 << 0
            << s(u"暗号化された Almanah の日記は読めません。Almanah の設定で暗号化の鍵を外してから"
                 u"取り込んでください")
            << 0;
        // Almanah killed in the middle of a write: its journal is left for Almanah to roll back.
        QTest::newRow("Almanah cut short") << Setup([](const QString& folder) {
            // The Setup from database() is called at once, to make the tables before the child
            // writes.
            const QString name = database(s(u"diary.db"), almanahTables)(folder);
            const QByteArray path = QFile::encodeName(folder + u'/' + name);
            // The write runs in a child process, so that its abrupt end does not end the test
            // runner.
            const pid_t child = fork();
            if (child == 0) {
                sqlite3* db = nullptr;
                sqlite3_open(path.constData(), &db);
                // With a cache of two pages, 2000 rows of 500-byte blobs must reach the database
                // file before the transaction ends, which leaves the rollback journal in place.
                sqlite3_exec(db,
                             "PRAGMA cache_size=2; BEGIN; WITH RECURSIVE n(i) AS (SELECT 1 UNION "
                             "ALL SELECT i+1 FROM n WHERE i<2000) INSERT INTO entries SELECT "
                             "2000, 1, i % 28 + 1, zeroblob(500), 0 FROM n;",
                             nullptr, nullptr, nullptr);
                // _exit ends the child at once, running none of the atexit handlers or static
                // destructors copied from the test process.
                _exit(0); // no commit, no rollback
            }
            // Waiting ensures the journal is left behind before ReadImport looks at the database.
            waitpid(child, nullptr, 0);
            return name;
        }) << none << s(u"diary.db") << 0 << 0
                                           << s(u"Almanah の書き込みが途中で終わったままです。")
                                           << 0;
        // Rows are inserted with the invalid day first; the reason uses year-month-day form, and
        // the 29th is still read.
        QTest::newRow("Almanah date")
            << database(
                   s(u"diary.db"),
                   QByteArray(almanahTables) +
                       "INSERT INTO entries VALUES (2024, 2, 30, 'x', 0), (2024, 2, 29, 'y', 0)")
            << none << s(u"diary.db") << 0 << 0 << s(u"2024-02-30：日付が正しくありません") << 1;
        // Daily notes
        QTest::newRow("no dated notes")
            << given(file(s(u"notes/todo.md"), "x"), s(u"notes")) << none << s(u"notes") << 0 << 0
            << s(u"日付の名前のファイル（2024-01-31.md など）がありません") << 0;
        // 2024-02-30 is no real date, so the name itself is refused.
        QTest::newRow("note of no day")
            << file(s(u"notes/2024-02-30.md"), "x") << none << s(u"notes/2024-02-30.md") << 0 << 0
            << s(u"名前の日付（時刻）が正しくありません") << 0;
        QTest::newRow("note of no text") << file(s(u"notes/2024-01-01.txt"), "ok\n\x82") << none
                                         << s(u"notes/2024-01-01.txt") << 2 << 1
                                         << s(u"UTF-8 としても Shift_JIS（CP932）としても読めない"
                                              u"バイトがあります")
                                         << 0;
        // Our CSV
        QTest::newRow("CSV of something else")
            << file(s(u"a.csv"), "a,b\r\n") << s(u"csv") << s(u"a.csv") << 1 << 0
            << s(u"Velquist の CSV 書き出しではありません（見出しの行が「日付,タイトル,本文,天候,"
                 u"枠1,枠2」ではありません）")
            << 0;
        QTest::newRow("CSV quote left open")
            << file(s(u"a.csv"), csvHeading + "2024/01/01,a,,,,\r\n2024/01/02,\"abc\r\n") << none
            << s(u"a.csv") << 3 << 12 << s(u"引用符が閉じていません") << 1;
        QTest::newRow("CSV date") << file(s(u"a.csv"), csvHeading + "2024/02/30,a,b,,,\r\n") << none
                                  << s(u"a.csv") << 2 << 1 << s(u"日付が読めません（2024/02/30）")
                                  << 0;
        QTest::newRow("CSV day twice")
            << file(s(u"a.csv"), csvHeading + "2024/01/01,a,,,,\r\n2024/01/01,b,,,,\r\n") << none
            << s(u"a.csv") << 3 << 1 << s(u"同じ日付が 2 行目にもあります") << 1;
        // A record with 2 fields instead of 6 is refused as a whole line, so the column is 0.
        QTest::newRow("CSV record")
            << file(s(u"a.csv"), csvHeading + "2024/01/01,a\r\n") << none << s(u"a.csv") << 2 << 0
            << s(u"項目が 2 個あります（6 個のはずです）") << 0;
        // Our Markdown
        QTest::newRow("Markdown of something else")
            << file(s(u"a.md"), "# Other\n") << s(u"markdown") << s(u"a.md") << 1 << 0
            << s(u"Velquist の Markdown 書き出しではありません（1 行目が「# Velquist 日記」では"
                 u"ありません）")
            << 0;
        QTest::newRow("Markdown date")
            << file(s(u"a.md"),
                    markdownHead + s(u"## 2024/13/01(月)\n\n## 2024/01/01(月)\n\n").toUtf8())
            << none << s(u"a.md") << 3 << 0 << s(u"日付が読めません（2024/13/01）") << 1;
        QTest::newRow("Markdown section")
            << file(s(u"a.md"), markdownHead + s(u"## 2024/01/01(月)\n本文\n").toUtf8()) << none
            << s(u"a.md") << 4 << 0 << s(u"見出しのあとに空行がありません") << 0;
    }
    // Each row gets a fresh temporary folder, and only the first unreadable place is checked.
    void badInput()
    {
        QFETCH(Setup, setup);
        QFETCH(QString, format);
        QFETCH(QString, place);
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(QString, reason);
        QFETCH(int, days);
        const QTemporaryDir dir;
        // Setups return a path relative to the folder, which is joined back here.
        const QString path = dir.path() + u'/' + setup(dir.path());
        const std::optional<ImportFormat> forced =
            format.isEmpty() ? std::nullopt : ImportFormatFromName(format);
        const ImportedDiary diary = ReadImport(QFile::encodeName(path), forced);
        QVERIFY2(!diary.unreadable.isEmpty(), qPrintable(path));
        const ImportPlace& first = diary.unreadable.first();
        // Compared by prefix, since a library may append its own words to the reason.
        QVERIFY2(first.reason.startsWith(reason), qPrintable(first.text()));
        // Places are absolute paths, so the expected path is built the same way as the input path.
        QCOMPARE(first.file, dir.path() + u'/' + place);
        QCOMPARE(first.line, line);
        QCOMPARE(first.column, column);
        QCOMPARE(diary.days.size(), days);
    }

    // Nothing in a hostile archive is unpacked by its own name: what it holds besides the
    // journal and its photos is named and left where it is, and a link is never copied.
    void hostileArchiveIsNeverUnpacked()
    {
        const QTemporaryDir dir;
        // Two levels deep, so that "../../evil.json", if unpacked by its own name, would appear in
        // the temporary folder's top level, which the check of the folder's entries rules out.
        const QString inner = dir.filePath(QStringLiteral("in/side"));
        QVERIFY(QDir().mkpath(inner));
        TestZip zip(inner + QStringLiteral("/Export.zip"));
        zip.addFile("Journal.json", journal());
        zip.addLink("photos/" + linkedPhoto + ".jpeg", "/etc/passwd");
        zip.addFile("../../evil.json", "{}");
        zip.addFile("/tmp/absolute.json", "{}");
        QVERIFY(zip.close());
        const QByteArray archive = QFile::encodeName(inner + QStringLiteral("/Export.zip"));
        const ImportedDiary diary = ReadImport(archive);
        // Refused entries are not errors: each appears only as a note, and the notes must match
        // the expected list in order.
        QStringList notes;
        for (const ImportPlace& note : diary.notes)
            notes.append(note.reason);
        QCOMPARE(notes,
                 (QStringList{s(u"zip の中の「photos/") + QString::fromLatin1(linkedPhoto) +
                                  s(u".jpeg」はリンクのため使いません"),
                              s(u"zip の中の「../../evil.json」は危険な名前のため使いません"),
                              s(u"zip の中の「/tmp/absolute.json」は危険な名前のため使いません")}));
        // Only the "in" folder may be at the top level, so nothing was written outside the
        // archive's own folder.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("in")});

        // An attachment named by hand to leave its folder, or taken from a link, is refused.
        const QByteArray target = QFile::encodeName(dir.filePath(QStringLiteral("day")));
        QVERIFY(QDir().mkpath(QFile::decodeName(target)));
        const ImportAttachment link{QString::fromLatin1(linkedPhoto) + QStringLiteral(".jpeg"),
                                    archive, "photos/" + linkedPhoto + ".jpeg", 0};
        // The link entry exists in the archive, but because it is not a regular file, it cannot be
        // copied as an attachment.
        QCOMPARE(CopyImportAttachment(link, target).reason,
                 s(u"zip の中にファイルとしてありません"));
        const ImportAttachment escape{QStringLiteral("../evil.json"), archive, "../../evil.json",
                                      0};
        // A file name that would leave the target folder is refused before anything is copied.
        QCOMPARE(CopyImportAttachment(escape, target).reason, s(u"ファイル名が正しくありません"));
        // Hidden entries are included, so the target folder must hold nothing at all after both
        // refusals.
        QVERIFY(QDir(QFile::decodeName(target))
                    .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }
};

QTEST_GUILESS_MAIN(ImportBadInputTest)
#include "tst_import_bad_input.moc"
