#include "store/SqliteHandles.h"

#include <sqlite3.h>

namespace {

// Up to five seconds in steps of one millisecond: long enough for any other connection to
// finish what it holds the file for, short enough to notice it released the lock at once.
int WaitForLock(void*, int attempts)
{
    if (attempts >= 5000)
        return 0;
    sqlite3_sleep(1);
    return 1;
}

} // namespace

SqliteConnection::SqliteConnection(const QString& path)
{
    m_result = sqlite3_open16(path.utf16(), &m_db);
    // The safety copy reads the file from another thread; a save that meets its brief lock
    // waits for it instead of failing.
    if (m_result == SQLITE_OK)
        sqlite3_busy_handler(m_db, WaitForLock, nullptr);
}

SqliteConnection::~SqliteConnection()
{
    sqlite3_close(m_db); // also frees the handle a failed open leaves behind
}

SqliteStatement::SqliteStatement(const SqliteConnection& connection, const QString& sql)
{
    m_result =
        sqlite3_prepare16_v2(connection.handle(), sql.utf16(),
                             static_cast<int>(sql.size() * sizeof(char16_t)), &m_stmt, nullptr);
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_stmt);
}

int SqliteStatement::bindText(int index, const QString& value)
{
    static const char16_t empty[] = u"";
    const void* text = value.isNull() ? static_cast<const void*>(empty) : value.utf16();
    return sqlite3_bind_text16(m_stmt, index, text,
                               static_cast<int>(value.size() * sizeof(char16_t)), SQLITE_TRANSIENT);
}

int SqliteStatement::step()
{
    return sqlite3_step(m_stmt);
}

QString SqliteStatement::columnText(int column) const
{
    const void* text = sqlite3_column_text16(m_stmt, column);
    if (!text)
        return QString();
    const int bytes = sqlite3_column_bytes16(m_stmt, column);
    return QString(reinterpret_cast<const QChar*>(text), bytes / static_cast<int>(sizeof(QChar)));
}
