/*
 * Builds the years-past SELECT as text and runs it on a connection, turning each row it returns
 * into a numbered result row.
 */
#include "store/YearsPast.h"

#include "common/TextFields.h"
#include "store/SearchRequest.h"
#include "store/SqliteHandles.h"

#include <sqlite3.h>

QString YearsPastStatement(QDate date, const QString& countText)
{
    const int year = date.year();
    // For 2024-03-05 and "3", fromYear is 2021 and the statement ends BETWEEN '2021' AND '2024'
    // AND DateID  LIKE '%03/05'; the all choice makes the lower bound '0'.
    const int fromYear = countText == AllChoiceText() ? 0 : year - LeadingNumber(countText);
    // The two blanks before LIKE are as the statement has always been written.
    return QStringLiteral("SELECT * FROM %1 WHERE %2 ")
               .arg(QStringLiteral("TBdiary"), QStringLiteral("DateID")) +
           QStringLiteral("BETWEEN '%1' AND '%2' AND %3  LIKE '%%4'")
               .arg(fromYear)
               .arg(year)
               .arg(QStringLiteral("DateID"), date.toString(QStringLiteral("MM/dd")));
}

DatabaseOutcome ListYearsPast(const SqliteConnection& db, QDate date, const QString& countText,
                              QList<ResultRow>& rows)
{
    SqliteStatement select(db, YearsPastStatement(date, countText));
    if (select.prepareResult() != SQLITE_OK)
        return {false, select.prepareResult()};
    int result;
    // Numbers go on from the rows already in `rows`, which is not cleared. `result` keeps the code
    // of the step that ended the loop.
    while ((result = select.step()) == SQLITE_ROW)
        rows.append(MakeResultRow(select, QString::number(rows.size() + 1)));
    return DatabaseOutcome::ofLastStep(result);
}
