#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

struct sqlite3;
struct sqlite3_stmt;

// One connection for one operation, closed on every path. It opens only a database that is
// there: a missing file stays missing (an empty file made here would pass for a diary without
// its table); creating one is the first run's job alone. Opened for reading, the file is not
// changed either. A database that another process holds is waited for `busyWaitMs` before a
// statement gives up with SQLITE_BUSY.
class SqliteConnection
{
public:
    enum Mode
    {
        ReadWrite,
        ReadOnly,
        // Creates the file when it is missing, with UTF-16 text as the diary's format has it.
        Create,
    };
    // Long enough for any write of this program's to end; for work away from the window.
    static constexpr int DefaultBusyWaitMs = 5000;

    explicit SqliteConnection(const QString& path, Mode mode = ReadWrite,
                              int busyWaitMs = DefaultBusyWaitMs);
    // A database SQLite keeps in this process's memory (its memdb VFS) under `name`: every
    // connection opened with the same name starting with "/" shares it, and it lives as long as
    // one of them is open; another name makes a database of its own connection. Its journal and
    // temporary tables stay in memory too, so nothing of it is ever written to a disk.
    struct InMemory
    {
        QByteArray name;
    };
    SqliteConnection(const InMemory& memory, Mode mode, int busyWaitMs = DefaultBusyWaitMs);
    // A connection that was refused before any open: openResult() is `refusal`.
    explicit SqliteConnection(int refusal) : m_result(refusal) {}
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
    // Binds NULL for nullopt.
    int bindStoredText(int index, const std::optional<QString>& value);
    int step();
    // Makes the statement ready to run again; the bound values stay.
    int reset();
    // Columns count from 0; a NULL column reads as empty text.
    QString columnText(int column) const;
    // The column as stored: nullopt for NULL.
    std::optional<QString> columnStoredText(int column) const;

private:
    sqlite3_stmt* m_stmt = nullptr;
    int m_result = 0;
};
