/*
 * Tests the diary's text exports and the reads that feed them, using a fixture database written
 * once into a temporary folder by initTestCase. The read tests check several things: days come
 * back in date order, range bounds are inclusive, and a read leaves the file untouched. They also
 * check that a missing database, one without the diary's table, and one left by a crash are each
 * refused with their SQLite code. The format tests compare the whole CSV, Markdown and HTML output
 * for the fixture's days. Table-driven rows cover line splitting, CSV formula guarding and
 * Markdown escaping.
 */
#include "common/LookSettings.h"
#include "export/CsvExport.h"
#include "export/ExportFixture.h"
#include "export/ExportText.h"
#include "export/HtmlExport.h"
#include "export/MarkdownExport.h"
#include "store/Diary.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Builds a QString from a UTF-16 literal, so Japanese expectations can be written as u"..."
// whatever the narrow source encoding is.
QString s(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// The diary whose database file is `database` (named Velquist.db3, as every diary's is).
Diary DiaryOf(const QString& database)
{
    // The Diary is built on the folder that holds the file, not on the file itself, so every other
    // database a test needs goes into a folder of its own under the fixed file name.
    return Diary(DataFolder::at(QFileInfo(database).path()));
}

// Writes into an in-memory buffer and returns the UTF-8 text. A failed write becomes a visible
// marker string, so QCOMPARE shows the failure instead of an empty output.
QString written(const TextExport& format, const QList<DiaryEntry>& days)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (WriteTextExport(format, days, buffer, {}) != WriteEnd::Done)
        return QStringLiteral("(write failed)");
    return QString::fromUtf8(buffer.data());
}

// An unopenable file gives empty bytes, which a comparison against real content then reports.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates or truncates an empty file. A failing QVERIFY here returns from this helper only, so the
// calling test records the failure and carries on.
void touch(const QString& path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// Taken once, so every expected output below embeds the same long body that the fixture stores.
const QString longBody = ExportFixture::LongBody();

} // namespace

class ExportTextTest : public QObject
{
    Q_OBJECT
private:
    // Removed with its contents when the test object goes away; every scratch folder below is
    // created inside it.
    QTemporaryDir m_dir;
    QString m_db;

private slots:
    void initTestCase()
    {
        // This exact file name is needed, because DiaryOf opens the folder and the diary finds its
        // file by name.
        m_db = m_dir.filePath(QStringLiteral("Velquist.db3"));
        QVERIFY(ExportFixture::WriteDatabase(m_db));
    }

    void linesOfStoredText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("CR LF") << s(u"一\r\n二") << QStringList{s(u"一"), s(u"二")};
        QTest::newRow("empty line kept")
            << s(u"一\r\n\r\n二") << QStringList{s(u"一"), QString(), s(u"二")};
        QTest::newRow("trailing break") << s(u"一\r\n") << QStringList{s(u"一"), QString()};
        QTest::newRow("lone LF and CR")
            << s(u"一\n二\r三") << QStringList{s(u"一"), s(u"二"), s(u"三")};
        // LF followed by CR is not a pair like CR LF, so it counts as two breaks with an empty
        // line between them.
        QTest::newRow("LF CR is two breaks")
            << s(u"一\n\r二") << QStringList{s(u"一"), QString(), s(u"二")};
        // Even a null text yields one empty line, matching how a trailing break yields a final
        // empty line.
        QTest::newRow("empty text") << QString() << QStringList{QString()};
    }
    void linesOfStoredText()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(TextLines(text), lines);
    }

    void headingAndCount()
    {
        // The heading is the key, then the weekday in parentheses, then the era year, then a
        // holiday name where the date has one.
        QCOMPARE(DayHeading(s(u"2024/05/07")), s(u"2024/05/07(火) 令和6年"));
        QCOMPARE(DayHeading(s(u"1989/01/01")), s(u"1989/01/01(日) 昭和64年 元日"));
        QCOMPARE(DayHeading(s(u"2024/05/06")), s(u"2024/05/06(月) 令和6年 振替休日"));
        // A key edited by hand elsewhere is shown as it is, not as some guessed day.
        QCOMPARE(DayHeading(s(u"2024/5/7")), s(u"2024/5/7"));
        // A well-shaped key for a date that does not exist is also returned unchanged.
        QCOMPARE(DayHeading(s(u"2024/02/30")), s(u"2024/02/30"));
        const ExportTotals totals = CountExport(ExportFixture::Days());
        QCOMPARE(totals.days, 4);
        // The character total is written as three parts of the fixture, 24 + 100000 + 55 = 100079.
        QCOMPARE(totals.characters, 24 + 100000 + 55);
    }

    void daysReadInDateOrderWithNullAsEmpty()
    {
        // Null bounds on both sides leave the range open, so every stored day comes back. Columns
        // stored as NULL must compare equal to the fixture's empty strings.
        const DiaryRead<QList<DiaryEntry>> read = DiaryOf(m_db).daysInRange(QString(), QString());
        QVERIFY(read.ok());
        const QList<DiaryEntry>& days = read.value();
        const QList<DiaryEntry> expected = ExportFixture::Days();
        QCOMPARE(days.size(), expected.size());
        for (qsizetype i = 0; i < days.size(); ++i) {
            QCOMPARE(days[i].dateId, expected[i].dateId);
            QCOMPARE(days[i].title, expected[i].title);
            QCOMPARE(days[i].diary, expected[i].diary);
            QCOMPARE(days[i].weather, expected[i].weather);
            QCOMPARE(days[i].free, expected[i].free);
            QCOMPARE(days[i].feel, expected[i].feel);
        }
    }

    void rangeBoundsAreInclusiveAndIdsAreSorted()
    {
        const Diary diary = DiaryOf(m_db);
        // Both bounds are inclusive: the range 05/06 to 05/07 yields exactly those two days.
        QList<DiaryEntry> days = diary.daysInRange(s(u"2024/05/06"), s(u"2024/05/07")).value();
        QCOMPARE(days.size(), 2);
        QCOMPARE(days[0].dateId, s(u"2024/05/06"));
        QCOMPARE(days[1].dateId, s(u"2024/05/07"));

        // A null upper bound leaves the range open above, which here leaves only the fixture's
        // last day.
        days = diary.daysInRange(s(u"2024/05/08"), QString()).value();
        QCOMPARE(days.size(), 1);

        // The window hands over its rows in list order, possibly twice and with a day that
        // has gone since; the export is in date order, each day once.
        days = diary
                   .daysByDateId({s(u"2024/05/08"), s(u"2024/05/05"), s(u"2030/01/01"),
                                  s(u"2024/05/08"), s(u"2024/05/05'--")})
                   .value();
        // The duplicates collapse, the 2030 date matches nothing, and the id carrying a quote and
        // "--" is matched as a plain value that no row has. That leaves two days, sorted.
        QCOMPARE(days.size(), 2);
        QCOMPARE(days[0].dateId, s(u"2024/05/05"));
        QCOMPARE(days[1].dateId, s(u"2024/05/08"));
    }

    void readingNeitherCreatesNorChangesTheDatabase()
    {
        // Both the bytes and the modification time are captured, so any write by the read shows,
        // even one that leaves the bytes as they were.
        const QByteArray before = fileBytes(m_db);
        const QDateTime modified = QFileInfo(m_db).lastModified();
        QVERIFY(DiaryOf(m_db).daysInRange(QString(), QString()).ok());
        QCOMPARE(fileBytes(m_db), before);
        QCOMPARE(QFileInfo(m_db).lastModified(), modified);

        const QString missing = m_dir.filePath(QStringLiteral("missing/Velquist.db3"));
        // A missing file fails with SQLITE_CANTOPEN rather than being created, which the next line
        // confirms.
        QCOMPARE(DiaryOf(missing).daysInRange(QString(), QString()).error().code, SQLITE_CANTOPEN);
        QVERIFY(!QFile::exists(missing));
        QCOMPARE(DiaryOf(missing).daysByDateId({s(u"2024/05/05")}).error().code, SQLITE_CANTOPEN);

        // A database without the diary's table is refused, not read as an empty diary.
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("foreign")));
        const QString foreign = m_dir.filePath(QStringLiteral("foreign/Velquist.db3"));
        sqlite3* db = nullptr;
        // A plain SQLite database holding only an unrelated table; reading it must fail with
        // SQLITE_ERROR rather than return no days.
        sqlite3_open(foreign.toUtf8().constData(), &db);
        sqlite3_exec(db, "CREATE TABLE other(x)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        QCOMPARE(DiaryOf(foreign).daysInRange(QString(), QString()).error().code, SQLITE_ERROR);
    }

    // A crash in the middle of a write leaves uncommitted rows in the file and the journal that
    // undoes them beside it; a read-only reader must not export those rows as the diary.
    void hotJournalIsReportedNotRead()
    {
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("crashed")));
        const QString crashed = m_dir.filePath(QStringLiteral("crashed/Velquist.db3"));
        QVERIFY(ExportFixture::WriteDatabase(crashed));
        // The child starts a transaction inserting 2000 rows of 500-byte blobs with a two-page
        // cache, so pages spill into the database file before any commit.
        const pid_t child = fork();
        if (child == 0) {
            sqlite3* db = nullptr;
            sqlite3_open(crashed.toUtf8().constData(), &db);
            sqlite3_exec(db,
                         "PRAGMA cache_size=2; BEGIN; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                         "SELECT i+1 FROM n WHERE i<2000) INSERT INTO TBdiary(DateID,Diary) "
                         "SELECT printf('1900/%05d', i), zeroblob(500) FROM n;",
                         nullptr, nullptr, nullptr);
            _exit(0); // no commit, no rollback
        }
        int status = 0;
        waitpid(child, &status, 0);
        // The journal's presence shows that the child got far enough to leave the crashed state.
        QVERIFY(QFile::exists(crashed + QStringLiteral("-journal")));
        const QByteArray before = fileBytes(crashed);
        // A reader that may not write cannot roll back the hot journal, so SQLite reports
        // SQLITE_READONLY, and the file stays byte for byte as the crash left it.
        QCOMPARE(DiaryOf(crashed).daysInRange(QString(), QString()).error().code, SQLITE_READONLY);
        QCOMPARE(fileBytes(crashed), before);
    }

    void csvHasEveryColumnQuotedWhereNeeded()
    {
        // (QString::fromUtf8 drops the byte-order mark; it is looked at below.)
        const QString expected =
            s(u"日付,タイトル,本文,天候,枠1,枠2\r\n") +
            s(u"2024/05/05,こどもの日「旅行」,\"朝は\"\"晴れ\"\"、<b>&amp;</b>\r\n\r\n夜, "
              u"雨。\r\n\","
              u"\"晴れ, 時々曇り\",,\r\n") +
            s(u"2024/05/06,,,,,\r\n") + s(u"2024/05/07,長い日,") + longBody + s(u",曇り,,\r\n") +
            s(u"2024/05/08,# 見出しではない,\"'- 箇条書きではない\r\n1. これも\r\n  字下げ\r\n"
              u"a*b*_c_`d`|e|~f~[g](h)\\ & <i>\r\n=====\",雨,\"枠の\"\"一\"\"\",枠二\r\n");
        // Cells holding a quote, comma or line break are quoted, with inner quotes doubled, and a
        // CR LF inside a quoted cell is kept. Every row ends in CR LF. The 05/08 body begins with
        // '-', so it gets the apostrophe guard tested below.
        QCOMPARE(written(CsvExport(), ExportFixture::Days()), expected);
        // The byte-order mark is the UTF-8 one, first thing in the file.
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // Even an export of no days starts with the byte-order mark.
        WriteTextExport(CsvExport(), {}, buffer, {});
        QVERIFY(buffer.data().startsWith("\xEF\xBB\xBF"));
    }

    // A spreadsheet would run these as formulas; they must open as the text they are.
    void csvCellsThatLookLikeFormulas_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cell");
        QTest::newRow("equals") << QStringLiteral("=1+1") << QStringLiteral("'=1+1");
        QTest::newRow("plus") << QStringLiteral("+81 3") << QStringLiteral("'+81 3");
        QTest::newRow("minus") << s(u"-5℃") << s(u"'-5℃");
        QTest::newRow("at") << QStringLiteral("@SUM(A1)") << QStringLiteral("'@SUM(A1)");
        // A leading tab is guarded like the operator characters.
        QTest::newRow("tab") << QStringLiteral("\t=1") << QStringLiteral("'\t=1");
        QTest::newRow("CR, quoted for its line break")
            << QStringLiteral("\r=1") << QStringLiteral("\"'\r=1\"");
        // Guarded too, so that a reader takes exactly one apostrophe away.
        QTest::newRow("apostrophe before a formula")
            << QStringLiteral("'=1") << QStringLiteral("''=1");
        // A leading apostrophe followed by ordinary text stays single.
        QTest::newRow("apostrophe before text") << QStringLiteral("'a") << QStringLiteral("'a");
        QTest::newRow("quoted for its comma, apostrophe inside")
            << QStringLiteral("=HYPERLINK(\"x\",1)")
            << QStringLiteral("\"'=HYPERLINK(\"\"x\"\",1)\"");
        // Only the first character decides; '=' and '-' later in the cell stay as they are.
        QTest::newRow("only at the start") << QStringLiteral("a=b-c") << QStringLiteral("a=b-c");
        // The full-width equals sign is not among the guarded characters.
        QTest::newRow("full-width is text already") << s(u"＝１") << s(u"＝１");
        QTest::newRow("empty") << QString() << QString();
    }
    void csvCellsThatLookLikeFormulas()
    {
        QFETCH(QString, text);
        QFETCH(QString, cell);
        DiaryEntry day;
        day.dateId = QStringLiteral("2024/05/05");
        day.weather = text;
        // Weather is the fourth column, so the cell sits after the date, the empty title and the
        // empty body, and before the two empty frame columns.
        QCOMPARE(CsvExport().day(day),
                 QStringLiteral("2024/05/05,,,") + cell + QStringLiteral(",,\r\n"));
    }

    void markdownLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("markdown");
        QTest::newRow("plain Japanese") << s(u"今日は晴れ。") << s(u"今日は晴れ。");
        QTest::newRow("inline markup")
            << s(u"a*b_c`d[e]f|g~h#i\\j") << s(u"a\\*b\\_c\\`d\\[e\\]f\\|g\\~h\\#i\\\\j");
        QTest::newRow("html and entities") << s(u"<b>&amp;") << s(u"\\<b\\>\\&amp;");
        QTest::newRow("heading mark") << s(u"# 題") << s(u"\\# 題");
        QTest::newRow("quote mark") << s(u"> 引用") << s(u"\\> 引用");
        QTest::newRow("list dash") << s(u"- 項目") << s(u"\\- 項目");
        QTest::newRow("list plus") << s(u"+ 項目") << s(u"\\+ 項目");
        QTest::newRow("setext underline") << s(u"===") << s(u"\\===");
        // Digits followed by '.' or ')' would start an ordered list, so that punctuation is
        // escaped. The rows below show that a date or a mid-line "1." is left alone.
        QTest::newRow("ordered list") << s(u"12. 項目") << s(u"12\\. 項目");
        QTest::newRow("ordered list paren") << s(u"3) 項目") << s(u"3\\) 項目");
        QTest::newRow("dash inside") << s(u"a - b 1. c") << s(u"a - b 1. c");
        QTest::newRow("digits then slash") << s(u"2024/05/07") << s(u"2024/05/07");
        // Leading and trailing spaces and tabs become numeric character references, so Markdown
        // neither trims them nor reads them as indentation. The ideographic space U+3000 is left
        // as it is.
        QTest::newRow("leading and trailing blanks")
            << s(u"  \t字  ") << s(u"&#32;&#32;&#9;字&#32;&#32;");
        // After an escaped indent, the list marker is still escaped.
        QTest::newRow("indented marker") << s(u" - 項目") << s(u"&#32;\\- 項目");
        QTest::newRow("blanks only") << s(u"  ") << s(u"&#32;&#32;");
        QTest::newRow("ideographic indent stays") << s(u"　字") << s(u"　字");
    }
    void markdownLine()
    {
        QFETCH(QString, line);
        QFETCH(QString, markdown);
        QCOMPARE(MarkdownLine(line), markdown);
    }

    void markdownKeepsEveryLine()
    {
        const QString expected =
            s(u"# Velquist 日記\n\n") +
            s(u"## 2024/05/05(日) 令和6年 こどもの日\n\n### こどもの日「旅行」\n\n- 天候：晴れ, "
              u"時々曇り\n\n"
              u"朝は\"晴れ\"、\\<b\\>\\&amp;\\</b\\>\n\n夜, 雨。\n\n\n") +
            s(u"## 2024/05/06(月) 令和6年 振替休日\n\n") +
            s(u"## 2024/05/07(火) 令和6年\n\n### 長い日\n\n- 天候：曇り\n\n") + longBody +
            s(u"\n\n") +
            s(u"## 2024/05/08(水) 令和6年\n\n### \\# 見出しではない\n\n"
              u"- 天候：雨\n- 枠1：枠の\"一\"\n- 枠2：枠二\n\n"
              u"\\- 箇条書きではない\\\n1\\. これも\\\n&#32;&#32;字下げ\\\n"
              u"a\\*b\\*\\_c\\_\\`d\\`\\|e\\|\\~f\\~\\[g\\](h)\\\\ \\& \\<i\\>\\\n\\=====\n\n");
        // In the expected text, adjacent non-empty body lines are joined by backslash hard breaks
        // and an empty line becomes a paragraph gap. Fields form a list under the title, and the
        // empty 05/06 day gets only its heading.
        QCOMPARE(written(MarkdownExport(), ExportFixture::Days()), expected);

        // A title is a one-line heading: its stored line breaks become HTML breaks.
        DiaryEntry day;
        day.dateId = s(u"2024/05/09");
        day.title = s(u"一行目\r\n二行目");
        // A CR LF in a title becomes <br>, keeping the heading on one line.
        QCOMPARE(MarkdownExport().day(day),
                 s(u"## 2024/05/09(木) 令和6年\n\n### 一行目<br>二行目\n\n"));

        // A line break other than CR LF is marked where it ends its line, so that it reads back.
        day.title = s(u"題\n");
        day.weather = s(u"晴れ\r曇り");
        day.diary = s(u"一\n二\r三\r\n");
        // A lone LF shows as &#10; and a lone CR as &#13; before the break, while CR LF is the
        // plain break, so the three can be told apart when the text is read back.
        QCOMPARE(MarkdownExport().day(day),
                 s(u"## 2024/05/09(木) 令和6年\n\n### 題&#10;<br>\n\n- 天候：晴れ&#13;<br>曇り\n\n"
                   u"一&#10;\\\n二&#13;\\\n三\n\n\n"));
    }

    void htmlIsEscapedStyledAndLinksAttachments()
    {
        const QString data = m_dir.filePath(QStringLiteral("data"));
        const QString out = m_dir.filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(data + QStringLiteral("/2024_05_05")));
        QVERIFY(QDir().mkpath(out));
        // The day's folder gets a name with a space, one with '&' and a hidden file, plus, below,
        // a name in non-UTF-8 bytes.
        touch(data + s(u"/2024_05_05/写真 1.jpg"));
        touch(data + QStringLiteral("/2024_05_05/a&b.txt"));
        touch(data + QStringLiteral("/2024_05_05/.hidden"));
        // テスト.txt as the Windows version's archives name it, in CP932.
        const QByteArray cp932 =
            QFile::encodeName(data) + "/2024_05_05/\x83\x65\x83\x58\x83\x67.txt";
        // The file is created with raw open on a native byte path, so the name's bytes reach the
        // file system exactly as given rather than through a QString.
        const int created = open(cp932.constData(), O_CREAT | O_WRONLY, 0644);
        QVERIFY(created >= 0);
        close(created);
        LookSettings look;
        look.face = s(u"ＭＳ Ｐ明朝");
        look.points = 12;
        look.fontColor = MakeColorRef(10, 20, 30);
        // Attachment links are relative from the output folder to the data folder, hence the
        // "../data/..." hrefs below.
        const HtmlExport html(look, data, out);

        const QString expected =
            s(u"<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n"
              u"<title>Velquist 日記</title>\n<style>\n"
              u"body { background: #c8dcc8; color: #0a141e; font-family: \"ＭＳ Ｐ明朝\", serif; "
              u"font-size: 12pt; }\n"
              u"h2 { font-size: 1.2em; border-bottom: 1px solid; margin-top: 2em; }\n"
              u"h3 { font-size: 1.1em; }\n"
              u".fields, .body, h3 { white-space: pre-wrap; }\n"
              u"</style>\n</head>\n<body>\n<h1>Velquist 日記</h1>\n") +
            s(u"<section>\n<h2>2024/05/05(日) 令和6年 "
              u"こどもの日</h2>\n<h3>こどもの日「旅行」</h3>\n"
              u"<p class=\"fields\">天候：晴れ, 時々曇り</p>\n"
              u"<div class=\"body\">朝は&quot;晴れ&quot;、&lt;b&gt;&amp;amp;&lt;/b&gt;<br><br>"
              u"夜, 雨。<br></div>\n"
              u"<ul class=\"files\">\n"
              u"<li><a href=\"../data/2024_05_05/a%26b.txt\">a&amp;b.txt</a></li>\n"
              u"<li><a href=\"../data/2024_05_05/%83e%83X%83g.txt\">テスト.txt</a></li>\n"
              u"<li><a href=\"../data/2024_05_05/%E5%86%99%E7%9C%9F%201.jpg\">写真 1.jpg</a>"
              u"</li>\n</ul>\n</section>\n") +
            s(u"<section>\n<h2>2024/05/06(月) 令和6年 振替休日</h2>\n</section>\n") +
            s(u"<section>\n<h2>2024/05/07(火) 令和6年</h2>\n<h3>長い日</h3>\n"
              u"<p class=\"fields\">天候：曇り</p>\n<div class=\"body\">") +
            longBody + s(u"</div>\n</section>\n") +
            s(u"<section>\n<h2>2024/05/08(水) 令和6年</h2>\n<h3># 見出しではない</h3>\n"
              u"<p class=\"fields\">天候：雨　枠1：枠の&quot;一&quot;　枠2：枠二</p>\n"
              u"<div class=\"body\">- 箇条書きではない<br>1. これも<br>  字下げ<br>"
              u"a*b*_c_`d`|e|~f~[g](h)\\ &amp; &lt;i&gt;<br>=====</div>\n</section>\n") +
            s(u"</body>\n</html>\n");
        // Colors come from the settings in hex, so 10, 20, 30 becomes #0a141e. Text is
        // HTML-escaped with breaks as <br>, fields are joined by ideographic spaces, and the
        // hidden file is not listed. Each href is percent-encoded from the name's bytes, so the
        // non-UTF-8 name keeps its raw bytes while its label is decoded.
        QCOMPARE(written(html, ExportFixture::Days()), expected);
    }

    void htmlStyleTakesNoMarkupFromTheSettings()
    {
        LookSettings look;
        // A face holding a quote and a closing style tag, with a size of zero.
        look.face = s(u"x\"</style><script>");
        look.points = 0;
        const QString head = HtmlExport(look, QString(), QString()).head();
        QVERIFY(
            head.contains(s(u"font-family: \"x\\22 \\3c /style>\\3c script>\", sans-serif; }")));
        // Only the stylesheet's own closing tag may appear.
        QCOMPARE(head.count(QStringLiteral("</style>")), 1);
    }
};

// No QApplication is created, since none of these tests needs widgets.
QTEST_GUILESS_MAIN(ExportTextTest)
#include "tst_export_text.moc"
