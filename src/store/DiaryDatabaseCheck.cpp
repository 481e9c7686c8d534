/*
 * Turns SQLite result codes into the start-up problems of DiaryDatabaseState, and checks the
 * TBdiary table's columns without changing anything. CheckDiaryTable reads the table's column list
 * and compares it with DateID and the diary's text columns; any SQLite failure along the way goes
 * through DiaryDatabaseProblemOf.
 */
#include "store/DiaryDatabaseCheck.h"

#include "store/DiaryTable.h"
#include "store/SqliteHandles.h"

#include <QStringList>

#include <sqlite3.h>

namespace {

DiaryDatabaseState problem(DiaryDatabaseProblem kind, int code)
{
    DiaryDatabaseState state;
    state.problem = kind;
    state.code = code;
    return state;
}

} // namespace

DiaryDatabaseState DiaryDatabaseProblemOf(int code)
{
    // For example, SQLITE_BUSY_SNAPSHOT (517) masks to 5, which is SQLITE_BUSY, so it counts as
    // Busy while the state keeps the full 517.
    switch (code & 0xff) { // the primary code, without its extended detail
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return problem(DiaryDatabaseProblem::NotADatabase, code);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return problem(DiaryDatabaseProblem::Busy, code);
    default:
        return problem(DiaryDatabaseProblem::CannotOpen, code);
    }
}

DiaryDatabaseState CheckDiaryTable(const SqliteConnection& db)
{
    SqliteStatement columns(db, QStringLiteral("PRAGMA table_info(TBdiary)"));
    if (columns.prepareResult() != SQLITE_OK)
        return DiaryDatabaseProblemOf(columns.prepareResult());
    QStringList found;
    int result = SQLITE_OK;
    while ((result = columns.step()) == SQLITE_ROW)
        found.append(columns.columnText(1));
    if (result != SQLITE_DONE)
        return DiaryDatabaseProblemOf(result);
    if (found.isEmpty())
        return problem(DiaryDatabaseProblem::NoDiaryTable, 0);
    // Names are compared without case, as SQLite treats column names; only the first missing one
    // is reported.
    for (const QString& column : QStringList{QStringLiteral("DateID")} + DiaryTextColumns()) {
        if (!found.contains(column, Qt::CaseInsensitive)) {
            DiaryDatabaseState state = problem(DiaryDatabaseProblem::MissingColumn, 0);
            state.missingColumn = column;
            return state;
        }
    }
    return DiaryDatabaseState();
}
