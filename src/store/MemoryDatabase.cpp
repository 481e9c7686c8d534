/*
 * Holds an encrypted diary's database in a named, shared in-memory SQLite database that an anchor
 * connection keeps alive, and moves whole images into and out of it. load opens the anchor and
 * fills it by backing up a read-only connection over the image; image serializes the anchor's
 * database into a DatabaseImage, whose bytes are wiped before SQLite frees them. OpenDatabaseImage
 * serves both fill and the checking of a copy.
 */
#include "store/MemoryDatabase.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <sodium.h>
#include <sqlite3.h>

#include <atomic>
#include <utility>

namespace {

// Names are the process's alone: the id of the process, a count and a random part.
QByteArray uniqueName(const char* kind)
{
    // Atomic, so two threads making names at once still get distinct counts; the random part is
    // written in base 36.
    static std::atomic<quint64> made{0};
    return QByteArray("velquist-") + kind + '-' +
           QByteArray::number(QCoreApplication::applicationPid()) + '-' +
           QByteArray::number(++made) + '-' +
           QByteArray::number(QRandomGenerator::global()->generate64(), 36);
}

// Long enough for any statement of this program's own, which is all that shares the database.
constexpr int AnchorBusyWaitMs = 5000;

} // namespace

DatabaseImage::DatabaseImage(DatabaseImage&& other) noexcept
    : m_bytes(std::exchange(other.m_bytes, nullptr)), m_size(std::exchange(other.m_size, 0))
{
}

DatabaseImage& DatabaseImage::operator=(DatabaseImage&& other) noexcept
{
    if (this != &other) {
        // `gone` takes the bytes this object held, so they are wiped and freed when it leaves
        // scope; the self check keeps an object from wiping its own bytes.
        DatabaseImage gone(std::move(*this));
        m_bytes = std::exchange(other.m_bytes, nullptr);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

DatabaseImage::~DatabaseImage()
{
    if (!m_bytes)
        return;
    // sqlite3_free does not clear memory, so the bytes are zeroed first, with a call that is not
    // dropped as a dead store.
    sodium_memzero(m_bytes, size_t(m_size));
    sqlite3_free(m_bytes);
}

void WipeBytes(QByteArray& bytes)
{
    if (!bytes.isEmpty())
        sodium_memzero(bytes.data(), size_t(bytes.size()));
    bytes.clear();
}

MemoryDatabase::MemoryDatabase() : m_name('/' + uniqueName("diary")) {}

MemoryDatabase::~MemoryDatabase() = default;

std::unique_ptr<MemoryDatabase> MemoryDatabase::load(QByteArrayView image, int& code)
{
    std::unique_ptr<MemoryDatabase> database(new MemoryDatabase);
    // The anchor keeps the shared database in existence while other connections come and go.
    database->m_anchor = std::make_unique<SqliteConnection>(
        SqliteConnection::InMemory{database->m_name}, SqliteConnection::Create, AnchorBusyWaitMs);
    code = database->m_anchor->openResult();
    if (code == SQLITE_OK)
        code = database->fill(image);
    // On failure the new object is destroyed, and with it the anchor and its database.
    if (code != SQLITE_OK)
        return nullptr;
    return database;
}

int MemoryDatabase::fill(QByteArrayView image)
{
    int code = SQLITE_OK;
    const std::unique_ptr<SqliteConnection> source = OpenDatabaseImage(image, code);
    if (!source)
        return code;
    // Page by page into the shared database; a database deserialized in place would be its
    // connection's alone.
    sqlite3_backup* backup =
        sqlite3_backup_init(m_anchor->handle(), "main", source->handle(), "main");
    if (!backup)
        return sqlite3_extended_errcode(m_anchor->handle());
    // A step of -1 copies every page at once; the backup is finished even after a failed step, and
    // the step's code wins over finish's.
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    return stepped == SQLITE_DONE ? finished : stepped;
}

std::unique_ptr<SqliteConnection> MemoryDatabase::open(SqliteConnection::Mode mode,
                                                       int busyWaitMs) const
{
    return std::make_unique<SqliteConnection>(SqliteConnection::InMemory{m_name}, mode, busyWaitMs);
}

DatabaseImage MemoryDatabase::image(int& code) const
{
    return ImageOfDatabase(*m_anchor, code);
}

DatabaseImage ImageOfDatabase(const SqliteConnection& db, int& code)
{
    code = db.openResult();
    if (code != SQLITE_OK)
        return {};
    sqlite3_int64 size = 0;
    // A copy made under one read transaction, page by page.
    unsigned char* bytes = sqlite3_serialize(db.handle(), "main", &size, 0);
    if (!bytes) {
        code = sqlite3_extended_errcode(db.handle());
        // A null result with no error code recorded is taken as out of memory.
        if (code == SQLITE_OK)
            code = SQLITE_NOMEM;
        return {};
    }
    return DatabaseImage(bytes, size);
}

std::unique_ptr<SqliteConnection> OpenDatabaseImage(QByteArrayView image, int& code)
{
    auto db = std::make_unique<SqliteConnection>(SqliteConnection::InMemory{uniqueName("image")},
                                                 SqliteConnection::Create);
    code = db->openResult();
    if (code != SQLITE_OK)
        return nullptr;
    // Read in place: SQLite neither copies nor frees bytes it may not write.
    auto* bytes = reinterpret_cast<unsigned char*>(const_cast<char*>(image.data()));
    // With READONLY and neither FREEONCLOSE nor RESIZEABLE, the image's size serves as both the
    // database size and the buffer size.
    code = sqlite3_deserialize(db->handle(), "main", bytes, image.size(), image.size(),
                               SQLITE_DESERIALIZE_READONLY);
    if (code != SQLITE_OK)
        return nullptr;
    return db;
}
