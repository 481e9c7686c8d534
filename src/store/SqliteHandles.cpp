#include "store/SqliteHandles.h"

#include <sqlite3.h>

SqliteConnection::SqliteConnection(const QString& path, SqliteOpen mode)
{
    if (mode == SqliteOpen::ReadWrite)
        m_result = sqlite3_open16(path.utf16(), &m_db);
    else // the UTF-16 open has no flags; it hands SQLite the path as UTF-8 too
        m_result = sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr);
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

int SqliteStatement::reset()
{
    return sqlite3_reset(m_stmt);
}

QString SqliteStatement::columnText(int column) const
{
    const void* text = sqlite3_column_text16(m_stmt, column);
    if (!text)
        return QString();
    const int bytes = sqlite3_column_bytes16(m_stmt, column);
    return QString(reinterpret_cast<const QChar*>(text), bytes / static_cast<int>(sizeof(QChar)));
}
