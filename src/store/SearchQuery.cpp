/*
 * Builds the SELECT texts over TBdiary for word and date searches. Each word becomes one bound
 * "%word%" value per ticked column, in the same order as the "?" marks in the text. Year, month
 * and day go into the text itself as DateID LIKE patterns of the form YYYY/MM/DD. OrderedByDate is
 * applied to a finished statement to append its ORDER BY.
 */
#include "store/SearchQuery.h"

namespace {

// Built once and shared by every builder.
const QString& selectAll()
{
    static const QString text = QStringLiteral("SELECT * FROM TBdiary");
    return text;
}

// The DateID pattern that restricts a word search to a year and/or month; empty for none.
QString periodPattern(const QString& year, const QString& month)
{
    // Year "2021" with month "03" gives "2021/03/%"; month "03" alone gives "%/03/%".
    if (!year.isEmpty() && !month.isEmpty())
        return year + QLatin1Char('/') + month + QStringLiteral("/%");
    if (!year.isEmpty())
        return year + QStringLiteral("/%");
    if (!month.isEmpty())
        return QStringLiteral("%/") + month + QStringLiteral("/%");
    return QString();
}

QString periodCondition(const QString& pattern)
{
    // Leaves a parenthesis open that the caller must close.
    return QStringLiteral("DateID LIKE '") + pattern + QStringLiteral("' AND (");
}

// Appends "Column LIKE ?" for every ticked column, each binding "%word%"; every term but the
// very first of its chain is joined with " OR ".
void appendTerms(SearchStatement& statement, QString& chain, const QString& word,
                 const FieldChecks& fieldChecks)
{
    const QString pattern = QLatin1Char('%') + word + QLatin1Char('%');
    for (int i = 0; i < SearchFieldCount; ++i) {
        // Only the value 1 counts as ticked; any other value skips the column.
        if (fieldChecks[i] != 1)
            continue;
        if (!chain.isEmpty())
            chain += QStringLiteral(" OR ");
        chain += SearchFields()[i].column + QStringLiteral(" LIKE ?");
        statement.values.append(pattern);
    }
}

} // namespace

SearchStatement BuildAllWordsQuery(const QStringList& words, const QString& year,
                                   const QString& month, const FieldChecks& fieldChecks)
{
    SearchStatement statement;
    const QString pattern = periodPattern(year, month);
    QString where;
    // Each word forms its own OR group over the ticked columns, and the groups are joined by AND.
    // For "a" and "b" with Title and Diary ticked and year 2021, the text is "DateID LIKE '2021/%'
    // AND (Title LIKE ? OR Diary LIKE ?) AND (Title LIKE ? OR Diary LIKE ?)", and the values are
    // %a%, %a%, %b%, %b%.
    for (qsizetype w = 0; w < words.size(); ++w) {
        QString group;
        appendTerms(statement, group, words[w], fieldChecks);
        // For the first word, the period condition supplies the opening parenthesis that the ")"
        // below closes.
        if (w > 0)
            where += QStringLiteral(" AND (");
        else if (!pattern.isEmpty())
            where += periodCondition(pattern);
        else
            where += QLatin1Char('(');
        where += group + QLatin1Char(')');
    }
    statement.text = selectAll() + QStringLiteral(" WHERE ") + where;
    return statement;
}

SearchStatement BuildAnyWordQuery(const QStringList& words, const QString& year,
                                  const QString& month, const FieldChecks& fieldChecks)
{
    SearchStatement statement;
    // One chain runs across all words, so a match of any word in any ticked column selects the
    // row.
    QString chain;
    for (const QString& word : words)
        appendTerms(statement, chain, word, fieldChecks);
    const QString pattern = periodPattern(year, month);
    // With a period the whole OR chain sits in one pair of parentheses after the period test.
    const QString where =
        pattern.isEmpty() ? chain : periodCondition(pattern) + chain + QLatin1Char(')');
    statement.text = selectAll() + QStringLiteral(" WHERE ") + where;
    return statement;
}

SearchStatement BuildDateQuery(const QString& year, const QString& month, const QString& day)
{
    const QChar slash = QLatin1Char('/');
    const QString any = QStringLiteral("%");
    QString condition;
    // Only a full date uses equality. Every branch leaves the closing quote to the return below,
    // and year 2021 with day 05 gives "LIKE '2021/%/05'".
    if (!year.isEmpty() && !month.isEmpty() && !day.isEmpty())
        condition = QStringLiteral("= '") + year + slash + month + slash + day;
    else if (!year.isEmpty() && !month.isEmpty())
        condition = QStringLiteral("LIKE '") + year + slash + month + slash + any;
    else if (!year.isEmpty() && !day.isEmpty())
        condition = QStringLiteral("LIKE '") + year + slash + any + slash + day;
    else if (!year.isEmpty())
        condition = QStringLiteral("LIKE '") + year + slash + any;
    else if (!month.isEmpty() && !day.isEmpty())
        condition = QStringLiteral("LIKE '") + any + slash + month + slash + day;
    else if (!month.isEmpty())
        condition = QStringLiteral("LIKE '") + any + slash + month + slash + any;
    else if (!day.isEmpty())
        condition = QStringLiteral("LIKE '") + any + slash + day;
    else
        return {selectAll(), {}};
    return {selectAll() + QStringLiteral(" WHERE DateID ") + condition + QLatin1Char('\''), {}};
}

SearchStatement BuildDateListQuery(const QStringList& dateIds)
{
    QStringList marks;
    marks.reserve(dateIds.size());
    for (qsizetype i = 0; i < dateIds.size(); ++i)
        marks.append(QStringLiteral("?"));
    // One "?" per day, so three ids give "IN(?,?,?)" bound in order.
    return {selectAll() + QStringLiteral(" WHERE DateID IN(") + marks.join(QLatin1Char(',')) +
                QLatin1Char(')'),
            dateIds};
}

SearchStatement OrderedByDate(SearchStatement statement, bool descending)
{
    // Appended to the text, so this must be the last step after a builder.
    statement.text += descending ? QStringLiteral(" ORDER BY DateID DESC")
                                 : QStringLiteral(" ORDER BY DateID ASC");
    return statement;
}
