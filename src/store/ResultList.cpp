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
    row.title = statement.columnText(1);
    return row;
}

void AddResultRow(const SqliteStatement& statement, ResultList& list, const QString& number)
{
    list.insertRowAtTop(MakeResultRow(statement, number));
}
