/*
 * Reads the calendar's marks per day and a year's totals from TBdiary, each with one query over an
 * inclusive DateID range. Both readers go through forEachRow, which binds the range and hands
 * every row to a callback, and they report the last step's result through
 * DatabaseOutcome::ofLastStep. The written flag is the WrittenColumn expression worked out by
 * SQLite, so it is read as an integer and not worked out again from the texts.
 */
#include "store/DiaryDays.h"

#include "common/CharacterCount.h"
#include "common/Dates.h"
#include "store/SqliteHandles.h"

#include <sqlite3.h>

#include <algorithm>
#include <functional>

namespace {

// Whether a row holds anything at all; NULL columns count as empty.
const QString WrittenColumn =
    QStringLiteral("(Title<>'' OR Diary<>'' OR Weather<>'' OR Free<>'' OR Feel<>'')");

// Runs `columns` over the rows from `first` to `last` and hands each row to `take`.
int forEachRow(const SqliteConnection& db, const QString& columns, QDate first, QDate last,
               const std::function<void(const SqliteStatement&)>& take)
{
    SqliteStatement select(
        db, QStringLiteral("SELECT %1 FROM TBdiary WHERE DateID>=? AND DateID<=?").arg(columns));
    if (select.prepareResult() != SQLITE_OK)
        return select.prepareResult();
    // Parameter 1 is the lower bound and parameter 2 the upper; both ends are included.
    for (const auto& [index, date] : {std::pair{1, first}, std::pair{2, last}}) {
        const int bound = select.bindText(index, MakeDateId(date));
        if (bound != SQLITE_OK)
            return bound;
    }
    int result = select.step();
    for (; result == SQLITE_ROW; result = select.step())
        take(select);
    // SQLITE_DONE after the last row means success; any other code is the step that failed, and
    // the rows before it have already been handed to `take`.
    return result;
}

bool isWritten(const SqliteStatement& row, int column)
{
    // The expression column gives 1 or 0. A NULL column makes its `<>''` NULL, and the OR is then
    // NULL, read here as 0, unless some other column is non-empty.
    return sqlite3_column_int(row.handle(), column) != 0;
}

} // namespace

DatabaseOutcome ReadDiaryDays(const SqliteConnection& db, QDate first, QDate last,
                              QList<DiaryDay>& days)
{
    days.clear();
    return DatabaseOutcome::ofLastStep(
        forEachRow(db, QStringLiteral("DateID,Title,") + WrittenColumn, first, last,
                   [&days](const SqliteStatement& row) {
                       const QDate date = ParseDateId(row.columnText(0));
                       // A DateID that does not parse is skipped instead of failing the whole
                       // read.
                       if (!date.isValid())
                           return;
                       const QString title = row.columnText(1);
                       // A title made only of white space counts as untitled.
                       const bool titled = std::any_of(title.cbegin(), title.cend(),
                                                       [](QChar c) { return !c.isSpace(); });
                       days.append({date, isWritten(row, 2), titled});
                   }));
}

DatabaseOutcome ReadDiaryYear(const SqliteConnection& db, int year, DiaryYear& summary)
{
    // The counts start from zero. A step that fails part-way leaves the counts of the rows read
    // before it.
    summary = DiaryYear();
    return DatabaseOutcome::ofLastStep(
        forEachRow(db, QStringLiteral("Diary,") + WrittenColumn, QDate(year, 1, 1),
                   QDate(year, 12, 31), [&summary](const SqliteStatement& row) {
                       if (!isWritten(row, 1))
                           return;
                       ++summary.writtenDays;
                       summary.bodyCharacters += CountCharacters(row.columnText(0));
                   }));
}
