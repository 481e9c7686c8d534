/*
 * Turns the current row of a table select into a result-list row and fills a ResultList with
 * prepared rows.
 */
#include "store/ResultList.h"

#include "common/Dates.h"
#include "store/SqliteHandles.h"

ResultRow MakeResultRow(const SqliteStatement& statement, const QString& number)
{
    ResultRow row;
    row.number = number;
    row.dateId = statement.columnText(0);
    const QDate date = ParseDateId(row.dateId);
    if (date.isValid())
        row.weekday = WeekdayNameOf(date);
    row.weather = statement.columnText(3);
    row.free = statement.columnText(4);
    row.feel = statement.columnText(5);
    // Column 1 is the title; column 2, the body, is never read.
    row.title = statement.columnText(1);
    return row;
}

void ShowResultRows(ResultList& list, const QList<ResultRow>& rows)
{
    list.clearRows();
    // Each row goes on top, so the last of `rows` ends up first in the list.
    for (const ResultRow& row : rows)
        list.insertRowAtTop(row);
}
