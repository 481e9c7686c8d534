#include "files/OnlineDatabaseCopy.h"

#include "store/SqliteHandles.h"

#include <sqlite3.h>

#include <chrono>
#include <thread>

namespace {
const int kBusyStepsAllowed = 6;
}

OnlineDatabaseCopy::OnlineDatabaseCopy(QString source, QString target)
    : OnlineDatabaseCopy(std::move(source), std::move(target), Pacing{})
{
}

OnlineDatabaseCopy::OnlineDatabaseCopy(QString source, QString target, Pacing pacing)
    : m_source(std::move(source)), m_target(std::move(target)), m_pacing(pacing)
{
}

int OnlineDatabaseCopy::run(const std::atomic<bool>& stop)
{
    m_restarts = 0;
    // Read-write, so that a journal a crash left behind is rolled back before the copy.
    const SqliteConnection source(m_source);
    if (source.openResult() != SQLITE_OK)
        return source.openResult();
    const SqliteConnection target(m_target, SqliteConnection::Create);
    if (target.openResult() != SQLITE_OK)
        return target.openResult();

    sqlite3_backup* backup = sqlite3_backup_init(target.handle(), "main", source.handle(), "main");
    if (!backup)
        return sqlite3_errcode(target.handle());
    int result = SQLITE_OK;
    int copied = -1;
    int busyInARow = 0;
    while (result == SQLITE_OK) {
        if (stop.load()) {
            sqlite3_backup_finish(backup);
            return SQLITE_INTERRUPT;
        }
        const bool inOneStep = m_restarts >= m_pacing.restartLimit;
        result = sqlite3_backup_step(backup, inOneStep ? -1 : m_pacing.pagesPerStep);
        if (result == SQLITE_BUSY || result == SQLITE_LOCKED) {
            // Both connections already waited seconds for the lock; keep trying a little
            // longer before giving up.
            if (++busyInARow < kBusyStepsAllowed)
                result = SQLITE_OK;
        } else if (result == SQLITE_OK) {
            busyInARow = 0;
            // A step that took pages but left no more copied than before began again.
            const int now = sqlite3_backup_pagecount(backup) - sqlite3_backup_remaining(backup);
            if (copied >= 0 && now <= copied)
                ++m_restarts;
            copied = now;
        }
        if (result == SQLITE_OK)
            std::this_thread::sleep_for(std::chrono::milliseconds(m_pacing.pauseMilliseconds));
    }
    const int finished = sqlite3_backup_finish(backup);
    if (result != SQLITE_DONE)
        return result;
    return finished;
}
