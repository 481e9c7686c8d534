/*
 * Checks how a typed phrase splits into words and how each builder turns words, a period and field
 * checks into a SELECT on TBdiary with its bound values. Words always reach SQL as `%word%`
 * parameters, one per checked field, while year, month and day go into the text as literal
 * patterns. Rows compare the exact statement text, so the builders' spacing and parentheses are
 * pinned down, including the output for empty input.
 */
#include "store/SearchQuery.h"
#include "store/SearchWords.h"

#include <QTest>

namespace {

// Five flags in field order Title, Diary, Weather, Free, Feel, as the all-fields row shows; 1
// includes that column.
const FieldChecks titleAndDiary = {1, 1, 0, 0, 0};
const FieldChecks titleOnly = {1, 0, 0, 0, 0};
const FieldChecks allFields = {1, 1, 1, 1, 1};

// Reads a null-terminated UTF-16 literal, so full-width spaces and Japanese text reach the rows
// exactly.
QString s(const char16_t* text)
{
    return QString::fromUtf16(text);
}

} // namespace

class SearchQueryTest : public QObject
{
    Q_OBJECT
private slots:
    void splitWords_data()
    {
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<QStringList>("words");
        // Separators are the ASCII space and the full-width space U+3000; runs of them, and
        // leading or trailing ones, leave no empty words.
        QTest::newRow("full-width lead, one space, two trailing")
            << s(u"　旅行 温泉  ") << QStringList{s(u"旅行"), s(u"温泉")};
        QTest::newRow("full-width spaces between")
            << s(u"旅行　　温泉") << QStringList{s(u"旅行"), s(u"温泉")};
        QTest::newRow("spaces only") << s(u"  　 ") << QStringList();
        QTest::newRow("empty") << QString() << QStringList();
        // Tabs and line breaks are not separators and stay inside a word.
        QTest::newRow("tab joins") << s(u"a\tb") << QStringList{s(u"a\tb")};
        QTest::newRow("line break joins") << s(u"a\r\nb c") << QStringList{s(u"a\r\nb"), s(u"c")};
        QTest::newRow("duplicates kept, case kept")
            << s(u"Abc abc abc") << QStringList{s(u"Abc"), s(u"abc"), s(u"abc")};
        // Splitting escapes nothing: the apostrophe, % and _ stay in each word as typed.
        QTest::newRow("quote and wildcards unchanged")
            << s(u"it's 100% a_b") << QStringList{s(u"it's"), s(u"100%"), s(u"a_b")};
    }
    void splitWords()
    {
        QFETCH(QString, phrase);
        QFETCH(QStringList, words);
        QCOMPARE(SplitSearchWords(phrase), words);
    }

    // Each row: the builder, its input, and the statement text beside the values it binds.
    void wordStatements_data()
    {
        QTest::addColumn<bool>("allWords");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("month");
        QTest::addColumn<FieldChecks>("checks");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("values");

        const QStringList twoWords{s(u"旅行"), s(u"温泉")};
        // Values go word by word, and within a word field by field: 旅行 for Title and Diary, then
        // 温泉 for Title and Diary.
        const QStringList twoWordValues{s(u"%旅行%"), s(u"%旅行%"), s(u"%温泉%"), s(u"%温泉%")};
        QTest::newRow("all: two words, year")
            << true << twoWords << s(u"2024") << QString() << titleAndDiary
            << s(u"SELECT * FROM TBdiary WHERE DateID LIKE '2024/%' AND (Title LIKE ? OR Diary "
                 u"LIKE ?) AND (Title LIKE ? OR Diary LIKE ?)")
            << twoWordValues;
        // With a date prefix, the any-word ORs sit in one parenthesized group, so the AND ties the
        // date to the whole group rather than to the first term.
        QTest::newRow("any: two words, year (one open parenthesis closed at the end)")
            << false << twoWords << s(u"2024") << QString() << titleAndDiary
            << s(u"SELECT * FROM TBdiary WHERE DateID LIKE '2024/%' AND (Title LIKE ? OR Diary "
                 u"LIKE ? OR Title LIKE ? OR Diary LIKE ?)")
            << twoWordValues;
        QTest::newRow("any: two words, no period")
            << false << twoWords << QString() << QString() << titleAndDiary
            << s(u"SELECT * FROM TBdiary WHERE Title LIKE ? OR Diary LIKE ? OR Title LIKE ? OR "
                 u"Diary LIKE ?")
            << twoWordValues;
        // The all-words builder parenthesizes each word's group even for one column, while the
        // any-word builder adds parentheses only after a date prefix.
        QTest::newRow("all: one word, one column")
            << true << QStringList{s(u"x")} << QString() << QString() << titleOnly
            << s(u"SELECT * FROM TBdiary WHERE (Title LIKE ?)") << QStringList{s(u"%x%")};
        QTest::newRow("any: one word, one column")
            << false << QStringList{s(u"x")} << QString() << QString() << titleOnly
            << s(u"SELECT * FROM TBdiary WHERE Title LIKE ?") << QStringList{s(u"%x%")};
        // A missing year becomes %, so month 05 alone matches '%/05/%' in any year.
        QTest::newRow("all: month only")
            << true << QStringList{s(u"x")} << QString() << s(u"05") << titleOnly
            << s(u"SELECT * FROM TBdiary WHERE DateID LIKE '%/05/%' AND (Title LIKE ?)")
            << QStringList{s(u"%x%")};
        QTest::newRow("any: year and month")
            << false << QStringList{s(u"x")} << s(u"2024") << s(u"05") << titleOnly
            << s(u"SELECT * FROM TBdiary WHERE DateID LIKE '2024/05/%' AND (Title LIKE ?)")
            << QStringList{s(u"%x%")};
        // Words are not deduplicated: a repeated word gives a repeated group and repeated values.
        QTest::newRow("all: same word twice gives two groups")
            << true << QStringList{s(u"x"), s(u"x")} << QString() << QString() << titleOnly
            << s(u"SELECT * FROM TBdiary WHERE (Title LIKE ?) AND (Title LIKE ?)")
            << QStringList{s(u"%x%"), s(u"%x%")};
        QTest::newRow("all: every field in field order")
            << true << QStringList{s(u"x")} << QString() << QString() << allFields
            << s(u"SELECT * FROM TBdiary WHERE (Title LIKE ? OR Diary LIKE ? OR Weather LIKE ? OR "
                 u"Free LIKE ? OR Feel LIKE ?)")
            << QStringList(5, s(u"%x%"));
        // The apostrophe, % and _ travel only in the bound values, so the statement text holds
        // nothing but placeholders.
        QTest::newRow("any: quote and wildcards stay in the values")
            << false << QStringList{s(u"it's"), s(u"1_%")} << QString() << QString()
            << FieldChecks{0, 0, 0, 1, 0}
            << s(u"SELECT * FROM TBdiary WHERE Free LIKE ? OR Free LIKE ?")
            << QStringList{s(u"%it's%"), s(u"%1_%%")};
        // Against the dialog's checks: statements SQLite refuses, so the search finds nothing.
        QTest::newRow("all: no word")
            << true << QStringList() << QString() << QString() << titleOnly
            << s(u"SELECT * FROM TBdiary WHERE ") << QStringList();
        // No checked field gives empty parentheses and no values, even though a word was given.
        QTest::newRow("all: no field")
            << true << QStringList{s(u"x")} << QString() << QString() << FieldChecks{0, 0, 0, 0, 0}
            << s(u"SELECT * FROM TBdiary WHERE ()") << QStringList();
    }
    void wordStatements()
    {
        QFETCH(bool, allWords);
        QFETCH(QStringList, words);
        QFETCH(QString, year);
        QFETCH(QString, month);
        QFETCH(FieldChecks, checks);
        QFETCH(QString, text);
        QFETCH(QStringList, values);
        const SearchStatement statement = allWords ? BuildAllWordsQuery(words, year, month, checks)
                                                   : BuildAnyWordQuery(words, year, month, checks);
        QCOMPARE(statement.text, text);
        QCOMPARE(statement.values, values);
    }

    void dateStatements_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("text");
        const QString y = s(u"2024");
        const QString m = s(u"05");
        const QString d = s(u"07");
        const QString none;
        const QString base = s(u"SELECT * FROM TBdiary");
        // DateID is matched as YYYY/MM/DD text: all three parts give an equality, each missing
        // part becomes %, and with none at all no WHERE is added.
        QTest::newRow("Y M D") << y << m << d << base + s(u" WHERE DateID = '2024/05/07'");
        QTest::newRow("Y M -") << y << m << none << base + s(u" WHERE DateID LIKE '2024/05/%'");
        QTest::newRow("Y - D") << y << none << d << base + s(u" WHERE DateID LIKE '2024/%/07'");
        QTest::newRow("Y - -") << y << none << none << base + s(u" WHERE DateID LIKE '2024/%'");
        QTest::newRow("- M D") << none << m << d << base + s(u" WHERE DateID LIKE '%/05/07'");
        QTest::newRow("- M -") << none << m << none << base + s(u" WHERE DateID LIKE '%/05/%'");
        // Day alone is '%/07', with a single % standing for year and month together.
        QTest::newRow("- - D") << none << none << d << base + s(u" WHERE DateID LIKE '%/07'");
        QTest::newRow("- - -") << none << none << none << base;
    }
    void dateStatements()
    {
        QFETCH(QString, year);
        QFETCH(QString, month);
        QFETCH(QString, day);
        QFETCH(QString, text);
        // Date statements put everything in the text and bind nothing, hence the empty value list.
        QCOMPARE(BuildDateQuery(year, month, day), (SearchStatement{text, {}}));
    }

    void dateListBindsEveryDay()
    {
        const QStringList days{s(u"2024/05/07"), s(u"2024/06/01")};
        // One ? per day, with the days bound in the given order; an empty list still yields IN()
        // with no placeholders.
        QCOMPARE(BuildDateListQuery(days),
                 (SearchStatement{s(u"SELECT * FROM TBdiary WHERE DateID IN(?,?)"), days}));
        QCOMPARE(BuildDateListQuery({}).text, s(u"SELECT * FROM TBdiary WHERE DateID IN()"));
    }

    void orderSuffix()
    {
        const SearchStatement any = BuildAnyWordQuery({s(u"x")}, s(u"2024"), QString(), titleOnly);
        // Direction 0 is ascending and every other value, 1 or -3 alike, is descending; the suffix
        // only appends text and leaves the bound values unchanged.
        QCOMPARE(OrderedByDate(any, 0).text, any.text + s(u" ORDER BY DateID ASC"));
        QCOMPARE(OrderedByDate(any, 1).text, any.text + s(u" ORDER BY DateID DESC"));
        QCOMPARE(OrderedByDate(any, -3).text, any.text + s(u" ORDER BY DateID DESC"));
        QCOMPARE(OrderedByDate(any, 1).values, any.values);
    }
};

QTEST_GUILESS_MAIN(SearchQueryTest)
#include "tst_search_query.moc"
