/*
 * Reads whole days for an export with two queries: a range scan with optional bounds, and one
 * keyed lookup repeated per requested DateID. Both append each found row to the caller's list as a
 * RowFound entry and pass their last SQLite code to DatabaseOutcome::ofLastStep, so rows read
 * before a failure stay in the list.
 */
#include "store/DiaryRows.h"

#include "store/DiaryTable.h"
#include "store/SqliteHandles.h"

#include <sqlite3.h>

#include <algorithm>
#include <utility>

namespace {

// Expects a row of SELECT *, with DateID in column 0 and the five texts from column 1 on.
DiaryEntry dayOf(const SqliteStatement& select)
{
    DiaryEntry day;
    day.dateId = select.columnText(0);
    TakeDiaryTexts(select, 1, day);
    day.loadState = DayLoad::RowFound;
    return day;
}

int readInRange(const SqliteConnection& db, const QString& from, const QString& to,
                QList<DiaryEntry>& days)
{
    QStringList conditions;
    QStringList values;
    // Only the given bounds become conditions, and values keeps their order so placeholder i+1
    // gets values[i]: with only `to` set the query ends WHERE DateID<=? ORDER BY DateID and values
    // holds `to` alone.
    if (!from.isEmpty()) {
        conditions.append(QStringLiteral("DateID>=?"));
        values.append(from);
    }
    if (!to.isEmpty()) {
        conditions.append(QStringLiteral("DateID<=?"));
        values.append(to);
    }
    QString sql = QStringLiteral("SELECT * FROM TBdiary");
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY DateID");
    SqliteStatement select(db, sql);
    if (select.prepareResult() != SQLITE_OK)
        return select.prepareResult();
    for (int i = 0; i < values.size(); ++i) {
        const int bound = select.bindText(i + 1, values[i]);
        if (bound != SQLITE_OK)
            return bound;
    }
    int result;
    while ((result = select.step()) == SQLITE_ROW)
        days.append(dayOf(select));
    // SQLITE_DONE after the last row; any other code is the failure that ended the loop.
    return result;
}

int readByDateId(const SqliteConnection& db, QStringList dateIds, QList<DiaryEntry>& days)
{
    // Sorting gives DateID order and removing neighbours that are equal reads each day once: [b,
    // a, b] becomes [a, b].
    std::sort(dateIds.begin(), dateIds.end());
    dateIds.erase(std::unique(dateIds.begin(), dateIds.end()), dateIds.end());
    // One statement run once per day: a list of any length, and each day found by its key.
    SqliteStatement select(db, QStringLiteral("SELECT * FROM TBdiary WHERE DateID=?"));
    if (select.prepareResult() != SQLITE_OK)
        return select.prepareResult();
    for (const QString& dateId : dateIds) {
        int result = select.bindText(1, dateId);
        if (result != SQLITE_OK)
            return result;
        result = select.step();
        if (result == SQLITE_ROW)
            days.append(dayOf(select));
        else if (result != SQLITE_DONE)
            return result;
        // The reset lets the one prepared statement be bound and run again for the next day.
        result = select.reset();
        if (result != SQLITE_OK)
            return result;
    }
    // Every day was read, so the code a finished step ends with is reported.
    return SQLITE_DONE;
}

} // namespace

DatabaseOutcome ReadDaysInRange(const SqliteConnection& db, const QString& from, const QString& to,
                                QList<DiaryEntry>& days)
{
    return DatabaseOutcome::ofLastStep(readInRange(db, from, to, days));
}

DatabaseOutcome ReadDaysByDateId(const SqliteConnection& db, QStringList dateIds,
                                 QList<DiaryEntry>& days)
{
    return DatabaseOutcome::ofLastStep(readByDateId(db, std::move(dateIds), days));
}
