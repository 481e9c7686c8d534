/*
 * Checks the texts PlanSearch builds from a SearchRequest: the summary shown for a search and its
 * SQL statement. For a mode without a radio button, no plan is built. SearchWordsText and
 * SearchFieldsText give parts of the summary, and SearchResultMessage gives the text shown after a
 * run. Every plan here is made with an empty folder path, which is enough for the summaries and
 * for the statements checked.
 */
#include "files/SearchPlan.h"
#include "store/SearchSummary.h"

#include <QTest>

namespace {

QString s(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// Fields 0, 2 and 4 are checked; the summaries name them タイトル, 天候 and 枠2.
SearchRequest wordRequest(int wordMode)
{
    SearchRequest request;
    request.wordMode = static_cast<WordMode>(wordMode);
    request.words = {s(u"旅行"), s(u"温泉")};
    request.wordYear = s(u"全");
    request.wordMonth = s(u"全");
    request.fieldChecks = {1, 0, 1, 0, 1};
    return request;
}

// Month 全 with day 05 means the fifth day of every month of 2024.
SearchRequest dateRequest(int dateMode)
{
    SearchRequest request;
    request.kind = SearchKind::Date;
    request.dateMode = static_cast<DateMode>(dateMode);
    request.dateYear = s(u"2024");
    request.dateMonth = s(u"全");
    request.dateDay = s(u"05");
    return request;
}

} // namespace

class SearchSummaryTest : public QObject
{
    Q_OBJECT
private slots:
    void pieces()
    {
        // Each word is quoted, with two spaces between words, and repeats are kept.
        QCOMPARE(SearchWordsText({s(u"旅行"), s(u"a b"), s(u"旅行")}),
                 s(u"\"旅行\"  \"a b\"  \"旅行\""));
        // Fields appear in a fixed order, joined by " / ", whichever of them were checked.
        QCOMPARE(SearchFieldsText({1, 1, 1, 1, 1}), s(u"タイトル / 本文 / 天候 / 枠1 / 枠2"));
        QCOMPARE(SearchFieldsText({0, 0, 0, 1, 0}), s(u"枠1"));
    }

    void summaries_data()
    {
        QTest::addColumn<SearchRequest>("request");
        QTest::addColumn<QString>("summary");
        const QString words = s(u"[ \"旅行\"  \"温泉\" ]\n");
        // A word summary has four lines: the words, the mode, the period (全年全月 when both are 全),
        // and the checked fields.
        const QString rest = s(u"\n全年全月\n[ タイトル / 天候 / 枠2 ]");
        QTest::newRow("word 0") << wordRequest(0) << words + s(u"[全ての語句を含む]") + rest;
        QTest::newRow("word 1") << wordRequest(1) << words + s(u"[いずれかの語句を含む]") + rest;
        QTest::newRow("word 2") << wordRequest(2)
                                << words + s(u"[全ての語句を含み、ファイルデータがある日記]") +
                                       rest;
        QTest::newRow("word 3") << wordRequest(3)
                                << words + s(u"[いずれかの語句を含み、ファイルデータがある日記]") +
                                       rest;
        SearchRequest period = wordRequest(0);
        period.wordYear = s(u"2024");
        period.wordMonth = s(u"05");
        QTest::newRow("word period")
            << period << words + s(u"[全ての語句を含む]\n2024年05月\n[ タイトル / 天候 / 枠2 ]");
        // Date summaries have no word or field lines.
        QTest::newRow("date 0") << dateRequest(0) << s(u"[年月日から抽出]\n[ 2024年 全月 05日 ]");
        QTest::newRow("date 1") << dateRequest(1)
                                << s(u"[ファイルデータのある日記]\n[ 2024年 全月 05日 ]");
    }
    void summaries()
    {
        QFETCH(SearchRequest, request);
        QFETCH(QString, summary);
        const std::optional<SearchPlan> plan = PlanSearch(request, QString());
        QVERIFY(plan);
        QCOMPARE(plan->summary, summary);
    }

    void planEmptiesAllChoicesForTheStatement()
    {
        const std::optional<SearchPlan> word = PlanSearch(wordRequest(1), QString());
        // Mode 1 ORs every word against every checked field: 2 words × 3 fields give 6
        // placeholders. DateID ascending is the default order.
        QCOMPARE(word->statement.text,
                 s(u"SELECT * FROM TBdiary WHERE Title LIKE ? OR Weather LIKE ? OR Feel LIKE ? OR "
                   u"Title LIKE ? OR Weather LIKE ? OR Feel LIKE ? ORDER BY DateID ASC"));
        SearchRequest descending = dateRequest(0);
        descending.descending = true;
        // The date pattern is written into the text itself, with month 全 becoming %.
        QCOMPARE(PlanSearch(descending, QString())->statement.text,
                 s(u"SELECT * FROM TBdiary WHERE DateID LIKE '2024/%/05' ORDER BY DateID DESC"));
    }

    // Word modes run from 0 to 3 and date modes from 0 to 1; anything else gets no plan.
    void modeWithoutRadioButtonHasNoPlan_data()
    {
        QTest::addColumn<SearchRequest>("request");
        QTest::newRow("word -1") << wordRequest(-1);
        QTest::newRow("word 4") << wordRequest(4);
        QTest::newRow("date 2") << dateRequest(2);
        QTest::newRow("date -1") << dateRequest(-1);
    }
    void modeWithoutRadioButtonHasNoPlan()
    {
        QFETCH(SearchRequest, request);
        QVERIFY(!PlanSearch(request, QString()));
        QCOMPARE(SearchModeMissingMessage(), s(u"ラジオボタン指定なしエラー"));
    }

    void resultMessages_data()
    {
        QTest::addColumn<int>("hits");
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QString>("message");
        QTest::newRow("none") << 0 << s(u"100") << s(u"S  から見つかりませんでした！");
        QTest::newRow("some") << 99 << s(u"100") << s(u"S から\nヒット数： 99");
        QTest::newRow("limit") << 100 << s(u"100")
                               << s(u"S\n検索ヒット数が、設定リミット [100] に達しました！\n");
        // The limit text 50.5 counts as 50, so 50 hits reach it.
        QTest::newRow("limit read as leading number")
            << 50 << s(u"50.5") << s(u"S\n検索ヒット数が、設定リミット [50] に達しました！\n");
    }
    void resultMessages()
    {
        QFETCH(int, hits);
        QFETCH(QString, limit);
        QFETCH(QString, message);
        QCOMPARE(SearchResultMessage(s(u"S"), hits, limit), message);
    }
};

QTEST_GUILESS_MAIN(SearchSummaryTest)
#include "tst_search_summary.moc"
