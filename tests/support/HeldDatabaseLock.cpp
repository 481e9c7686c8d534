/*
 * A worker thread opens the database, begins an exclusive transaction, and reports through
 * m_started and m_held under m_mutex. The constructor waits for that report. The destructor sets
 * m_release and joins, which ends the worker's timed wait early.
 */
#include "support/HeldDatabaseLock.h"

#include <QFile>

#include <sqlite3.h>

#include <chrono>

HeldDatabaseLock::HeldDatabaseLock(const QString& path, int forMs)
    : m_thread([this, path, forMs] { hold(path, forMs); })
{
    std::unique_lock lock(m_mutex);
    // Waits for m_started, not m_held, so it also returns when the lock could not be taken.
    m_changed.wait(lock, [this] { return m_started; });
}

HeldDatabaseLock::~HeldDatabaseLock()
{
    {
        const std::lock_guard lock(m_mutex);
        m_release = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void HeldDatabaseLock::hold(const QString& path, int forMs)
{
    sqlite3* db = nullptr;
    const bool held = sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                                      SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                      sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    {
        std::unique_lock lock(m_mutex);
        m_started = true;
        m_held = held;
        m_changed.notify_all();
        // Returns on release or once forMs has passed; the rollback runs after the mutex is let
        // go.
        m_changed.wait_for(lock, std::chrono::milliseconds(forMs), [this] { return m_release; });
    }
    if (held)
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    // Closed even when opening failed, since a failed open can still leave a handle.
    sqlite3_close(db);
}
