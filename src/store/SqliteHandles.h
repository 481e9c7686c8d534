#pragma once

#include <QString>
#include <QtGlobal>

struct sqlite3;
struct sqlite3_stmt;

// One connection for one operation, closed on every path. Opened for writing through the UTF-16
// interface, which creates a missing file; opened for reading, it neither creates nor changes
// the file, and a missing file fails to open.
class SqliteConnection
{
public:
    enum Mode
    {
        ReadWrite,
        ReadOnly,
    };

    explicit SqliteConnection(const QString& path, Mode mode = ReadWrite);
    ~SqliteConnection();
    Q_DISABLE_COPY_MOVE(SqliteConnection)

    // SQLITE_OK when the open succeeded, else the open's code.
    int openResult() const { return m_result; }
    sqlite3* handle() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
    int m_result = 0;
};

// One prepared statement, finalized on every path. Text is bound as UTF-16; an empty QString
// is bound as '' and never as NULL.
class SqliteStatement
{
public:
    SqliteStatement(const SqliteConnection& connection, const QString& sql);
    ~SqliteStatement();
    Q_DISABLE_COPY_MOVE(SqliteStatement)

    int prepareResult() const { return m_result; }
    sqlite3_stmt* handle() const { return m_stmt; }

    // Parameters count from 1, as SQLite numbers them.
    int bindText(int index, const QString& value);
    int step();
    // Makes the statement ready to run again; the bound values stay.
    int reset();
    // Columns count from 0; a NULL column reads as empty text.
    QString columnText(int column) const;

private:
    sqlite3_stmt* m_stmt = nullptr;
    int m_result = 0;
};
