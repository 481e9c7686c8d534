/*
 * Opens the database for each call, reads one column of the TBdiary row with the given DateID as
 * raw bytes, and closes it again before returning.
 */
#include "support/StoredColumns.h"

#include <sqlite3.h>

std::optional<QByteArray> StoredBytes(const QString& databasePath, const QString& dateId,
                                      const QString& column)
{
    sqlite3* db = nullptr;
    sqlite3_open16(databasePath.utf16(), &db);
    // CAST to BLOB hands back the stored bytes unconverted.
    const QString sql =
        QStringLiteral("SELECT CAST(%1 AS BLOB) FROM TBdiary WHERE DateID=?").arg(column);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare16_v2(db, sql.utf16(), -1, &stmt, nullptr);
    sqlite3_bind_text16(stmt, 1, dateId.utf16(), -1, SQLITE_TRANSIENT);
    std::optional<QByteArray> bytes;
    // Only the first matching row is read; a missing row and a NULL column both leave the optional
    // empty, so callers can tell them apart from stored bytes.
    if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_type(stmt, 0) != SQLITE_NULL) {
        bytes = QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, 0)),
                           sqlite3_column_bytes(stmt, 0));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return bytes;
}
