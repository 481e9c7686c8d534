/*
 * Composes the Japanese texts shown around a search: quoted words, ticked field labels, summaries
 * of a word or date search, and the result messages. SearchResultMessage chooses between the
 * not-found, limit-reached and hit-count texts by comparing the hit count with the hit limit.
 */
#include "store/SearchSummary.h"

#include "common/TextFields.h"

QString SearchWordsText(const QStringList& words)
{
    QStringList quoted;
    quoted.reserve(words.size());
    for (const QString& word : words)
        quoted.append(QLatin1Char('"') + word + QLatin1Char('"'));
    // The words a and b give "\"a\"  \"b\"".
    return quoted.join(QStringLiteral("  "));
}

QString SearchFieldsText(const FieldChecks& fieldChecks)
{
    QStringList labels;
    for (int i = 0; i < SearchFieldCount; ++i) {
        // Only the value 1 counts, so {1,1,0,0,0} gives "タイトル / 本文".
        if (fieldChecks[i] == 1)
            labels.append(SearchFields()[i].label);
    }
    return labels.join(QStringLiteral(" / "));
}

QString WordSearchSummary(WordMode wordMode, const QStringList& words, const QString& year,
                          const QString& month, const FieldChecks& fieldChecks)
{
    static const char16_t* const headings[] = {
        u"[全ての語句を含む]",
        u"[いずれかの語句を含む]",
        u"[全ての語句を含み、ファイルデータがある日記]",
        u"[いずれかの語句を含み、ファイルデータがある日記]",
    };
    // The heading is picked by the enum's number. The range test keeps a value read unchecked from
    // the state file from indexing past the table.
    const int mode = static_cast<int>(wordMode);
    if (mode < 0 || mode > 3)
        return QString();
    // Four lines: the quoted words, the heading, year 年 month 月, and the field labels in brackets.
    return QStringLiteral("[ ") + SearchWordsText(words) + QStringLiteral(" ]\n") +
           QString::fromUtf16(headings[mode]) + QLatin1Char('\n') + year + QStringLiteral("年") +
           month + QStringLiteral("月\n[ ") + SearchFieldsText(fieldChecks) + QStringLiteral(" ]");
}

QString DateSearchSummary(DateMode dateMode, const QString& year, const QString& month,
                          const QString& day)
{
    static const char16_t* const headings[] = {u"[年月日から抽出]", u"[ファイルデータのある日記]"};
    // The same range guard applies, with the two date headings.
    const int mode = static_cast<int>(dateMode);
    if (mode < 0 || mode > 1)
        return QString();
    return QString::fromUtf16(headings[mode]) + QStringLiteral("\n[ ") + year +
           QStringLiteral("年 ") + month + QStringLiteral("月 ") + day + QStringLiteral("日 ]");
}

QString SearchNotFoundMessage(const QString& summary)
{
    return summary + QStringLiteral("  から見つかりませんでした！");
}

QString SearchLimitReachedMessage(const QString& summary, int hits)
{
    return summary + QStringLiteral("\n検索ヒット数が、設定リミット [") + QString::number(hits) +
           QStringLiteral("] に達しました！\n");
}

QString SearchHitsMessage(const QString& summary, int hits)
{
    return summary + QStringLiteral(" から\nヒット数： ") + QString::number(hits);
}

QString SearchResultMessage(const QString& summary, int hits, const QString& hitLimit)
{
    if (hits < 1)
        return SearchNotFoundMessage(summary);
    // Equal counts as reached, since RunSearchQuery stops at that count; with a limit of "100",
    // 100 hits gives the limit message.
    if (hits >= LeadingNumber(hitLimit))
        return SearchLimitReachedMessage(summary, hits);
    return SearchHitsMessage(summary, hits);
}

QString SearchModeMissingMessage()
{
    return QStringLiteral("ラジオボタン指定なしエラー");
}
