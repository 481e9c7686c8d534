// The mapping every other diary program's entries share, and the rules of names and texts the
// readers rely on.
#include "import/AlmanahImport.h"
#include "import/DailyNotesImport.h"
#include "import/DayOneImport.h"
#include "import/ImportedEntry.h"

#include <QTest>
#include <QtEndian>

namespace {

// Turns a UTF-16 literal into a QString, so that rows can hold Japanese text, full-width spaces
// and characters such as U+2028 exactly as written.
QString s(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// Fills only the date, text and time of an entry; the time defaults to a null QTime, which is how
// these tests make an entry without a time.
ImportedEntry entry(QDate date, const QString& text, QTime time = {})
{
    ImportedEntry made;
    made.date = date;
    made.time = time;
    made.text = text;
    return made;
}

// Two days on either side of a month's end, so that sorting by date is checked across months.
const QDate day1(2024, 1, 31);
const QDate day2(2024, 2, 1);

} // namespace

class ImportMappingTest : public QObject
{
    Q_OBJECT
private slots:
    // In each row the title is the first line that is not blank, with its edge blanks removed,
    // including the full-width space U+3000; a heading mark is dropped only when it has a space
    // after it and at most six marks.
    void titleIsTheFirstLineWithText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::newRow("first line") << s(u"今日は晴れ\n散歩した") << s(u"今日は晴れ");
        QTest::newRow("blank lines and blanks before it")
            << s(u"\r\n \t\r\n　冬の旅　\r\n本文") << s(u"冬の旅");
        QTest::newRow("Markdown heading") << s(u"## 冬の旅 \n本文") << s(u"冬の旅");
        QTest::newRow("hashtag is no heading") << s(u"#旅行 の記録") << s(u"#旅行 の記録");
        QTest::newRow("seven marks are no heading") << s(u"####### x") << s(u"####### x");
        // A lone CR ends the first line just as LF and CRLF do, so only "一" is the title.
        QTest::newRow("lone CR ends a line") << s(u"一\r二") << s(u"一");
        // Text that is only blanks, and null text, both give a null title rather than an empty
        // one.
        QTest::newRow("nothing but blanks") << s(u" \n\t") << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void titleIsTheFirstLineWithText()
    {
        QFETCH(QString, text);
        QFETCH(QString, title);
        QCOMPARE(TitleOfText(text), title);
    }

    void lineBreaksBecomeCrLf()
    {
        // Each LF, lone CR and CRLF becomes exactly one CRLF, and the two trailing LFs become two
        // CRLFs, so blank lines are kept.
        QCOMPARE(WithCrLf(s(u"一\n二\r三\r\n四\n\n")), s(u"一\r\n二\r\n三\r\n四\r\n\r\n"));
        // U+2028 is not taken as a line break and is left as it is.
        QCOMPARE(WithCrLf(s(u"\u2028は改行ではない")), s(u"\u2028は改行ではない"));
    }

    // One entry is its day as it is; several are joined in time order, each under its time,
    // entries without a time first; weathers and tags once each.
    void entriesOfOneDayAreJoinedInTimeOrder()
    {
        // The seconds of 21:00:30 are dropped in the time heading, which reads 21:00.
        ImportedEntry evening = entry(day2, s(u"夜の記録\n二行目"), QTime(21, 0, 30));
        evening.weather = s(u"晴れ");
        evening.tags = {s(u"冬"), s(u"旅行")};
        // a.jpeg is attached to both the evening and the morning entry, yet the day below holds it
        // once.
        evening.attachments = {ImportAttachment{s(u"a.jpeg"), "/x/a.jpeg", {}, 1}};
        ImportedEntry morning = entry(day2, s(u"朝の記録\n"), QTime(5, 15));
        morning.weather = s(u"晴れ");
        morning.tags = {s(u"旅行")};
        morning.attachments = {ImportAttachment{s(u"a.jpeg"), "/x/a.jpeg", {}, 1},
                               ImportAttachment{s(u"b.png"), "/x/b.png", {}, 1}};
        // This entry has no time and no text; it sorts before the timed ones and adds no section
        // to the diary, only its weather.
        ImportedEntry noTime = entry(day2, QString());
        noTime.weather = s(u"雪");
        // The only entry of its day keeps its text as it is, with no time heading; its title loses
        // the "# " mark.
        ImportedEntry alone = entry(day1, s(u"# 一月\n本文"), QTime(23, 30));

        // The entries are given out of date and time order; the days come back sorted by date.
        const QList<ImportedDay> days = DaysOfEntries({evening, alone, morning, noTime});
        QCOMPARE(days.size(), 2);
        QCOMPARE(days[0].date, day1);
        QCOMPARE(days[0].title, s(u"一月"));
        QCOMPARE(days[0].diary, s(u"# 一月\r\n本文"));
        QCOMPARE(days[1].date, day2);
        // The title comes from the first entry that has text, the morning one, since the untimed
        // entry is empty.
        QCOMPARE(days[1].title, s(u"朝の記録"));
        QCOMPARE(days[1].diary, s(u"05:15\r\n朝の記録\r\n\r\n21:00\r\n夜の記録\r\n二行目"));
        // Weathers follow entry order (untimed first, then 05:15), joined by "、", with the
        // repeated 晴れ kept once.
        QCOMPARE(days[1].weather, s(u"雪、晴れ"));
        // Tags follow the same order: the morning's 旅行, then the evening's 冬; the second 旅行 is
        // dropped.
        QCOMPARE(days[1].free, s(u"旅行、冬"));
        // No entry fills feel, so the day's feel stays empty.
        QVERIFY(days[1].feel.isEmpty());
        QCOMPARE(days[1].attachments.size(), 2);
        QCOMPARE(days[1].attachments[0].name, s(u"a.jpeg"));
        QCOMPARE(days[1].attachments[1].name, s(u"b.png"));
    }

    // isNote depends on the extension alone (.md, .txt in any case, .markdown); dated means the
    // name has a date pattern, and date is valid only when that day and time exist.
    void noteNames_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("isNote");
        QTest::addColumn<bool>("dated");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::newRow("dashes") << QByteArray("2024-01-31.md") << true << true << day1 << QTime();
        QTest::newRow("underscores")
            << QByteArray("2024_01_31.txt") << true << true << day1 << QTime();
        QTest::newRow("digits") << QByteArray("20240131.TXT") << true << true << day1 << QTime();
        QTest::newRow("markdown") << QByteArray("2024.01.31.markdown") << true << true << day1
                                  << QTime();
        QTest::newRow("with a time")
            << QByteArray("2024-01-31 0930.md") << true << true << day1 << QTime(9, 30);
        QTest::newRow("with a time and seconds")
            << QByteArray("2024-01-31T09-30-15.md") << true << true << day1 << QTime(9, 30, 15);
        // A name mixing dashes and underscores matches no pattern, so it is not dated.
        QTest::newRow("mixed separators")
            << QByteArray("2024-01_31.md") << true << false << QDate() << QTime();
        // The pattern matches, so the name is dated, but 30 February does not exist and the date
        // is null.
        QTest::newRow("no such day")
            << QByteArray("2024-02-30.md") << true << true << QDate() << QTime();
        // 25:61 is no time, so the whole name gives a null date even though its day exists.
        QTest::newRow("no such time")
            << QByteArray("2024-01-31 2561.md") << true << true << QDate() << QTime();
        QTest::newRow("words after the date")
            << QByteArray("2024-01-31 日記.md") << true << false << QDate() << QTime();
        QTest::newRow("other name")
            << QByteArray("README.md") << true << false << QDate() << QTime();
        QTest::newRow("picture") << QByteArray("2024-01-31.png") << false << false << QDate()
                                 << QTime();
    }
    void noteNames()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, isNote);
        QFETCH(bool, dated);
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        const NoteName note = ParseNoteName(name);
        QCOMPARE(note.isNote, isNote);
        QCOMPARE(note.dated, dated);
        QCOMPARE(note.date, date);
        // The time is checked only for rows whose date is valid; the rows give no rule for the
        // time of an undated name.
        if (date.isValid())
            QCOMPARE(note.time, time);
    }

    // Almanah stored its text three ways over its versions; each gives its plain text.
    void almanahContent_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("text"); // empty: unreadable
        // The same markup is stored after a 4-byte big-endian length in the text buffer rows, and
        // in the cut-short row it is cut to 10 bytes, fewer than that length states.
        const QByteArray markup = s(u"<text_view_markup><tags><tag name=\"bold\"/></tags><text>"
                                    u"一行目\n<apply_tag name=\"bold\">太字</apply_tag> &amp; "
                                    u"&lt;</text></text_view_markup>")
                                      .toUtf8();
        QByteArray length(4, '\0');
        qToBigEndian<quint32>(quint32(markup.size()), length.data());
        QTest::newRow("XML (0.8 and later)")
            << s(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<entry xmlns=\"http://www.gnome.org/"
                 u"almanah-diary/entry/2.0/\">一行目\n<bold>太字</bold> &amp; &lt;</entry>")
                   .toUtf8()
            << s(u"一行目\n太字 & <");
        QTest::newRow("GTK text buffer (before)")
            << QByteArray("GTKTEXTBUFFERCONTENTS-0001") + length + markup << s(u"一行目\n太字 & <");
        QTest::newRow("GTK text buffer cut short")
            << QByteArray("GTKTEXTBUFFERCONTENTS-0001") + length + markup.left(10) << QString();
        // Text that is neither XML nor a text buffer is taken as it is, so "<" stays a character.
        QTest::newRow("plain text (first versions)") << s(u"素の<文>").toUtf8() << s(u"素の<文>");
        // The unclosed <b> makes the XML unreadable rather than being taken as plain text.
        QTest::newRow("broken XML") << QByteArray("<entry>a<b></entry>") << QString();
        // Bytes that are not valid UTF-8 give no text at all.
        QTest::newRow("no text") << QByteArray("\xff\xfe") << QString();
    }
    void almanahContent()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, text);
        // An unreadable content gives an empty optional, which value_or turns into the null string
        // the row expects.
        QCOMPARE(AlmanahEntryText(content).value_or(QString()), text);
    }

    void markdownEscapesAreResolved()
    {
        // A backslash before ASCII punctuation is removed, and a doubled backslash becomes one; a
        // backslash before a non-ASCII character and a trailing lone backslash are kept.
        QCOMPARE(WithoutMarkdownEscapes(s(u"雪が降った\\! 1\\. 項目 \\\\ C:\\\\Users \\あ \\")),
                 s(u"雪が降った! 1. 項目 \\ C:\\Users \\あ \\"));
    }
};

QTEST_GUILESS_MAIN(ImportMappingTest)
#include "tst_import_mapping.moc"
