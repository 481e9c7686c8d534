#pragma once

#include "store/SqliteHandles.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <memory>

// A whole SQLite database file's bytes, held where SQLite allocated them and wiped before they
// are freed: the open diary's words, never to be left behind in freed memory.
class DatabaseImage
{
public:
    DatabaseImage() = default;
    DatabaseImage(unsigned char* bytes, qint64 size) : m_bytes(bytes), m_size(size) {}
    DatabaseImage(DatabaseImage&& other) noexcept;
    DatabaseImage& operator=(DatabaseImage&& other) noexcept;
    ~DatabaseImage();
    Q_DISABLE_COPY(DatabaseImage)

    bool isNull() const { return m_bytes == nullptr; }
    // Valid while this object lives.
    QByteArray view() const
    {
        return QByteArray::fromRawData(reinterpret_cast<const char*>(m_bytes), qsizetype(m_size));
    }

private:
    unsigned char* m_bytes = nullptr;
    qint64 m_size = 0;
};

// The wiping of plain bytes held in a QByteArray (an image as it came out of its seal).
void WipeBytes(QByteArray& bytes);

// An open encrypted diary's database, in memory (SqliteConnection::InMemory) under a name of
// its own, so that every connection the diary opens shares it and no byte of it reaches a disk.
// It lives as long as this object (and any connection still open to it).
class MemoryDatabase
{
public:
    // A database holding `image` (a whole database file's bytes), or nullptr with SQLite's
    // code in `code` (SQLITE_NOTADB for bytes that are no database).
    static std::unique_ptr<MemoryDatabase> load(QByteArrayView image, int& code);
    ~MemoryDatabase();
    Q_DISABLE_COPY_MOVE(MemoryDatabase)

    // Puts `image` in place of the whole content; SQLITE_OK or SQLite's code, with the content
    // as it was.
    int fill(QByteArrayView image);
    std::unique_ptr<SqliteConnection> open(SqliteConnection::Mode mode, int busyWaitMs) const;
    // The whole database as its file would hold it, read in one transaction so that no write
    // comes between its pages; a null image with SQLite's code in `code` when it failed.
    DatabaseImage image(int& code) const;

private:
    MemoryDatabase();

    const QByteArray m_name;
    std::unique_ptr<SqliteConnection> m_anchor;
};

// The image of the database `db` is open on (a file's or one in memory), read in one
// transaction; a null image with SQLite's code in `code` when it failed.
DatabaseImage ImageOfDatabase(const SqliteConnection& db, int& code);

// A connection of its own to the database `image` holds, read-only: for checking a copy
// without writing it anywhere. `image` must outlive the connection.
std::unique_ptr<SqliteConnection> OpenDatabaseImage(QByteArrayView image, int& code);
