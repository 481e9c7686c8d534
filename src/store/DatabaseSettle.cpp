#include "store/DatabaseSettle.h"

#include "common/PathKind.h"
#include "store/SqliteHandles.h"

void SettleDatabase(const SqliteConnection& db)
{
    if (db.openResult() != 0)
        return;
    SqliteStatement statement(db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
    if (statement.prepareResult() == 0)
        statement.step();
}

void SettleDatabaseFile(const QString& path)
{
    if (GetPathKind(path) != 1)
        return; // opening would create an empty database
    SettleDatabase(SqliteConnection(path));
}
