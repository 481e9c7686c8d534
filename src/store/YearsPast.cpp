#include "store/YearsPast.h"

#include "common/TextFields.h"
#include "store/SearchRequest.h"
#include "store/SqliteHandles.h"

#include <sqlite3.h>

QString YearsPastStatement(QDate date, const QString& countText)
{
    const int year = date.year();
    const int fromYear = countText == AllChoiceText() ? 0 : year - LeadingNumber(countText);
    // The two blanks before LIKE are as the statement has always been written.
    return QStringLiteral("SELECT * FROM %1 WHERE %2 ")
               .arg(QStringLiteral("TBdiary"), QStringLiteral("DateID")) +
           QStringLiteral("BETWEEN '%1' AND '%2' AND %3  LIKE '%%4'")
               .arg(fromYear)
               .arg(year)
               .arg(QStringLiteral("DateID"), date.toString(QStringLiteral("MM/dd")));
}

std::optional<int> ListYearsPast(const QString& databasePath, QDate date, const QString& countText,
                                 ResultList& list)
{
    list.clearRows();
    const SqliteConnection db(databasePath, SqliteConnection::ReadOnly);
    if (db.openResult() != SQLITE_OK)
        return std::nullopt;
    SqliteStatement select(db, YearsPastStatement(date, countText));
    int listed = 0;
    if (select.prepareResult() != SQLITE_OK)
        return listed;
    while (select.step() == SQLITE_ROW)
        AddResultRow(select, list, QString::number(++listed));
    return listed;
}
