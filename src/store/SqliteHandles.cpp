#include "store/SqliteHandles.h"

#include "common/PathBytes.h"
#include "common/PrivateFiles.h"

#include <sqlite3.h>

SqliteConnection::SqliteConnection(const QString& path, Mode mode, int busyWaitMs)
{
    if (mode == Create) {
        // SQLite would make a missing file readable by everyone, and its journals take the
        // database file's mode; a failure here is the open's to report.
        MakePrivateFile(path);
        m_result = sqlite3_open16(path.utf16(), &m_db);
    } else {
        // The UTF-8 interface is the only one that takes flags; the file name goes to the file
        // system as bytes, so it is given as the bytes the path stands for.
        m_result = sqlite3_open_v2(PathBytesOfText(path).constData(), &m_db,
                                   mode == ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE,
                                   nullptr);
    }
    if (m_result == SQLITE_OK)
        sqlite3_busy_timeout(m_db, busyWaitMs);
}

SqliteConnection::SqliteConnection(const InMemory& memory, Mode mode, int busyWaitMs)
{
    const int access = mode == ReadOnly ? SQLITE_OPEN_READONLY
                       : mode == Create ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                                        : SQLITE_OPEN_READWRITE;
    const QByteArray uri = "file:" + memory.name + "?vfs=memdb";
    m_result = sqlite3_open_v2(uri.constData(), &m_db, access | SQLITE_OPEN_URI, nullptr);
    // memdb keeps its journal in memory already; temporary tables and sorts would go to a file
    // in the temporary folder without the second pragma.
    if (m_result == SQLITE_OK)
        m_result = sqlite3_exec(m_db, "PRAGMA journal_mode=MEMORY; PRAGMA temp_store=MEMORY;",
                                nullptr, nullptr, nullptr);
    if (m_result == SQLITE_OK)
        sqlite3_busy_timeout(m_db, busyWaitMs);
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

int SqliteStatement::bindStoredText(int index, const std::optional<QString>& value)
{
    return value ? bindText(index, *value) : sqlite3_bind_null(m_stmt, index);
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

std::optional<QString> SqliteStatement::columnStoredText(int column) const
{
    if (sqlite3_column_type(m_stmt, column) == SQLITE_NULL)
        return std::nullopt;
    return columnText(column);
}
