#include "store/DatabaseSettle.h"

#include "common/PathKind.h"
#include "store/SqliteHandles.h"

void SettleDatabase(const QString& path)
{
    if (GetPathKind(path) != 1)
        return; // opening would create an empty database
    const SqliteConnection connection(path);
    if (connection.openResult() != 0)
        return;
    SqliteStatement statement(connection, QStringLiteral("SELECT count(*) FROM sqlite_master"));
    if (statement.prepareResult() == 0)
        statement.step();
}
