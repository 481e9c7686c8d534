#include "store/DatabaseCheck.h"

#include "common/PathKind.h"
#include "store/MemoryDatabase.h"
#include "store/SqliteHandles.h"

#include <sqlite3.h>

namespace {

// SQLite's progress callback: a nonzero answer interrupts the running statement, which the check
// then reports as failed.
int StopRequested(void* stop)
{
    return static_cast<const std::atomic<bool>*>(stop)->load() ? 1 : 0;
}

} // namespace

bool PassesQuickCheck(const QString& path, const std::atomic<bool>* stop)
{
    return PassesQuickCheck(SqliteConnection(path, SqliteConnection::ReadOnly), stop);
}

bool PassesQuickCheck(const SqliteConnection& connection, const std::atomic<bool>* stop)
{
    if (connection.openResult() != SQLITE_OK)
        return false;
    // Polls the flag every 1000 virtual machine steps. The handler stays on the connection after
    // the check returns.
    if (stop)
        sqlite3_progress_handler(connection.handle(), 1000, StopRequested,
                                 const_cast<std::atomic<bool>*>(stop));
    SqliteStatement check(connection, QStringLiteral("PRAGMA quick_check"));
    // A sound file answers one row, "ok"; a damaged one lists what is wrong.
    return check.prepareResult() == SQLITE_OK && check.step() == SQLITE_ROW &&
           check.columnText(0) == QStringLiteral("ok") && check.step() == SQLITE_DONE;
}

namespace {

bool HoldsTheDiaryTable(const SqliteConnection& connection)
{
    if (connection.openResult() != SQLITE_OK)
        return false;
    SqliteStatement table(connection,
                          QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' "
                                         "AND name='TBdiary'"));
    return table.prepareResult() == SQLITE_OK && table.step() == SQLITE_ROW &&
           table.columnText(0) == QStringLiteral("1");
}

} // namespace

bool IsSoundDiaryDatabase(const QString& path)
{
    // Only a path for which GetPathKind answers 1 is opened. The table check then runs on a second
    // read-only connection.
    if (GetPathKind(path) != 1 || !PassesQuickCheck(path))
        return false;
    return HoldsTheDiaryTable(SqliteConnection(path, SqliteConnection::ReadOnly));
}

bool IsSoundDiaryImage(QByteArrayView image)
{
    int code = SQLITE_OK;
    const std::unique_ptr<SqliteConnection> db = OpenDatabaseImage(image, code);
    // A null connection, when the image cannot be opened, fails at once. The open's code is not
    // used.
    return db && PassesQuickCheck(*db) && HoldsTheDiaryTable(*db);
}
