#include "store/DatabaseCheck.h"

#include "store/SqliteHandles.h"

#include <sqlite3.h>

namespace {

int StopRequested(void* stop)
{
    return static_cast<const std::atomic<bool>*>(stop)->load() ? 1 : 0;
}

} // namespace

bool PassesQuickCheck(const QString& path, const std::atomic<bool>* stop)
{
    const SqliteConnection connection(path, SqliteConnection::ReadOnly);
    if (connection.openResult() != SQLITE_OK)
        return false;
    if (stop)
        sqlite3_progress_handler(connection.handle(), 1000, StopRequested,
                                 const_cast<std::atomic<bool>*>(stop));
    SqliteStatement check(connection, QStringLiteral("PRAGMA quick_check"));
    // A sound file answers one row, "ok"; a damaged one lists what is wrong.
    return check.prepareResult() == SQLITE_OK && check.step() == SQLITE_ROW &&
           check.columnText(0) == QStringLiteral("ok") && check.step() == SQLITE_DONE;
}
