#include "store/DiaryDatabaseCheck.h"

#include "store/DiaryTable.h"
#include "store/SqliteHandles.h"

#include <QFile>
#include <QStringList>

#include <sqlite3.h>
#include <sys/stat.h>

namespace {

DiaryDatabaseState problem(DiaryDatabaseProblem kind, int code)
{
    DiaryDatabaseState state;
    state.problem = kind;
    state.code = code;
    return state;
}

DiaryDatabaseState failureOf(int code)
{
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

DiaryDatabaseState checkDiaryTable(const QString& databasePath)
{
    const SqliteConnection db(databasePath);
    if (db.openResult() != SQLITE_OK)
        return failureOf(db.openResult());
    SqliteStatement columns(db, QStringLiteral("PRAGMA table_info(TBdiary)"));
    if (columns.prepareResult() != SQLITE_OK)
        return failureOf(columns.prepareResult());
    QStringList found;
    int result = SQLITE_OK;
    while ((result = columns.step()) == SQLITE_ROW)
        found.append(columns.columnText(1));
    if (result != SQLITE_DONE)
        return failureOf(result);
    if (found.isEmpty())
        return problem(DiaryDatabaseProblem::NoDiaryTable, 0);
    for (const QString& column : QStringList{QStringLiteral("DateID")} + DiaryTextColumns()) {
        if (!found.contains(column, Qt::CaseInsensitive)) {
            DiaryDatabaseState state = problem(DiaryDatabaseProblem::MissingColumn, 0);
            state.missingColumn = column;
            return state;
        }
    }
    return DiaryDatabaseState();
}

} // namespace

DiaryDatabaseState PrepareDiaryDatabase(const QString& databasePath)
{
    struct stat status;
    if (stat(QFile::encodeName(databasePath).constData(), &status) == 0) {
        if (S_ISDIR(status.st_mode))
            return problem(DiaryDatabaseProblem::FolderInTheWay, 0);
        if (!S_ISREG(status.st_mode))
            return problem(DiaryDatabaseProblem::NotAFile, 0);
        if (status.st_size > 0)
            return checkDiaryTable(databasePath);
    }
    const int created = CreateDiaryDatabase(databasePath);
    if (created != SQLITE_OK)
        return problem(DiaryDatabaseProblem::CannotCreate, created);
    return DiaryDatabaseState();
}
