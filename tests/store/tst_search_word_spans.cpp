/*
 * Checks SearchWordSpans, which takes a text and the search words and returns TextSpan pairs of
 * start and length, in UTF-16 units, wherever a word matches by LIKE's rules. Overlapping and
 * touching matches are joined, and the spans come in text order. spans pins the rule case by case.
 * agreesWithLike runs each listed word through SQLite's LIKE on an in-memory database, with the
 * pattern wrapped in %, and expects spans exactly when LIKE finds the word.
 */
#include "store/SearchWordSpans.h"

#include <QTest>

#include <sqlite3.h>

#include <memory>

namespace {

QString s(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// Whether SQLite's LIKE, as the search runs it, finds `word` in `text`.
bool likeFinds(sqlite3* db, const QString& text, const QString& word)
{
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare16_v2(db, u"SELECT ?1 LIKE ?2", -1, &raw, nullptr) != SQLITE_OK)
        return false;
    // Finalizes the statement on every return path.
    const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(raw,
                                                                               sqlite3_finalize);
    const QString pattern = QLatin1Char('%') + word + QLatin1Char('%');
    // bind_text16 takes a length in bytes, two per UTF-16 unit. SQLITE_TRANSIENT makes SQLite copy
    // the text while the QStrings are still alive.
    sqlite3_bind_text16(raw, 1, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
    sqlite3_bind_text16(raw, 2, pattern.utf16(), int(pattern.size() * 2), SQLITE_TRANSIENT);
    // A step that yields no row counts as not found.
    return sqlite3_step(raw) == SQLITE_ROW && sqlite3_column_int(raw, 0) == 1;
}

} // namespace

using Spans = QList<TextSpan>;
// Lets lists of TextSpan serve as a QTest data column.
Q_DECLARE_METATYPE(TextSpan)

class SearchWordSpansTest : public QObject
{
    Q_OBJECT
private slots:
    void spans_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<Spans>("spans");
        QTest::newRow("every occurrence")
            << s(u"旅行と旅行") << QStringList{s(u"旅行")} << Spans{{0, 2}, {3, 2}};
        QTest::newRow("A-Z either case") << s(u"Kyoto KYOTO kyoto") << QStringList{s(u"kYoTo")}
                                         << Spans{{0, 5}, {6, 5}, {12, 5}};
        // Only A to Z fold case, so Ä and Ａ are left unmarked.
        QTest::newRow("no case folding beyond A-Z")
            << s(u"Ä ä Ａ ａ") << QStringList{s(u"ä"), s(u"ａ")} << Spans{{2, 1}, {6, 1}};
        QTest::newRow("several words, in text order")
            << s(u"京都で温泉、また京都") << QStringList{s(u"京都"), s(u"温泉")}
            << Spans{{0, 2}, {3, 2}, {8, 2}};
        QTest::newRow("overlapping words joined")
            << s(u"abcd") << QStringList{s(u"abc"), s(u"bcd")} << Spans{{0, 4}};
        QTest::newRow("a word overlapping itself")
            << s(u"aaa") << QStringList{s(u"aa")} << Spans{{0, 3}};
        QTest::newRow("touching words joined")
            << s(u"朝ごはん") << QStringList{s(u"朝"), s(u"ごはん")} << Spans{{0, 4}};
        QTest::newRow("word inside another")
            << s(u"温泉旅行") << QStringList{s(u"温泉旅行"), s(u"泉")} << Spans{{0, 4}};
        QTest::newRow("not found") << s(u"旅行") << QStringList{s(u"温泉")} << Spans{};
        QTest::newRow("underscore is any one character")
            << s(u"a1b a22b") << QStringList{s(u"a_b")} << Spans{{0, 3}};
        // _ takes both units of 😀, so the span is 4 units long.
        QTest::newRow("underscore takes a whole surrogate pair")
            << s(u"x😀y") << QStringList{s(u"x_y")} << Spans{{0, 4}};
        // The outer % are dropped; the inner ones join t at 3 with K at 6, giving start 3 and
        // length 4.
        QTest::newRow("inner percent spans the gap, ends dropped")
            << s(u"go to Kyoto.") << QStringList{s(u"%t%K%")} << Spans{{3, 4}};
        QTest::newRow("percent alone marks nothing")
            << s(u"abc") << QStringList{s(u"%")} << Spans{};
        QTest::newRow("line break inside the text")
            << s(u"一行目\n旅行\n三行目") << QStringList{s(u"旅行")} << Spans{{4, 2}};
        QTest::newRow("regex characters are plain")
            << s(u"1+1=2 (a.b)") << QStringList{s(u"1+1"), s(u"(a.b)")} << Spans{{0, 3}, {6, 5}};
        // a at 2, then the first b after it at 4, then c at 6, give start 2 and length 5.
        QTest::newRow("several inner percents, each run found after the last")
            << s(u"b a b c a c") << QStringList{s(u"a%b%c")} << Spans{{2, 5}};
        QTest::newRow("doubled percent is one")
            << s(u"xaYbx") << QStringList{s(u"A%%B")} << Spans{{1, 3}};
        // No b follows anywhere, so even 20000 a's give no span.
        QTest::newRow("inner percent without an end, long text")
            << QString(20000, u'a') << QStringList{s(u"a%b")} << Spans{};
        QTest::newRow("empty text") << QString() << QStringList{s(u"旅行")} << Spans{};
    }
    void spans()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        QFETCH(Spans, spans);
        QCOMPARE(SearchWordSpans(text, words), spans);
    }

    // Whatever the rule marks, the search found, and the other way round.
    void agreesWithLike_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("word");
        // One text mixes ASCII, full-width letters, Ä, %, _, CRLF and an emoji, so each word tests
        // a rule from spans_data against LIKE.
        const QString text = s(u"Tokyo と ｋｙｏｔｏ、Ärger 100% a_b\r\n😀終わり");
        for (const char16_t* word :
             {u"tokyo", u"TOKYO", u"ｋｙｏｔｏ", u"ＫＹＯＴＯ", u"ärger", u"Ärger", u"100%",
              u"0%a",   u"a_b",   u"a__b",       u"k_o",        u"k%o",   u"b\r\n", u"b_\n",
              u"😀終",   u"_終",   u"ok",         u"to",         u"わ%り", u"り_"}) {
            QTest::newRow(QString::fromUtf16(word).toUtf8().constData()) << text << s(word);
        }
    }
    void agreesWithLike()
    {
        QFETCH(QString, text);
        QFETCH(QString, word);
        sqlite3* raw = nullptr;
        // A fresh in-memory database for each row, closed by the unique_ptr.
        QCOMPARE(sqlite3_open(":memory:", &raw), SQLITE_OK);
        const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, sqlite3_close);
        // Compares only whether the word is found; span positions are checked in spans.
        QCOMPARE(!SearchWordSpans(text, {word}).isEmpty(), likeFinds(raw, text, word));
    }
};

QTEST_GUILESS_MAIN(SearchWordSpansTest)
#include "tst_search_word_spans.moc"
