#include "store/OnlineDatabaseCopy.h"

#include "store/SqliteHandles.h"

#include <QFile>
#include <QScopeGuard>

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {
const int kBusyStepsAllowed = 6;
// Pages (4 MB of the usual 4 KB pages) after which the copied part is put on the disk.
const int kPagesBetweenSyncs = 1024;
} // namespace

OnlineDatabaseCopy::OnlineDatabaseCopy(const SqliteConnection& source, QString target,
                                       Pacing pacing)
    : m_source(source), m_target(std::move(target)), m_pacing(pacing)
{
}

OnlineDatabaseCopy::Outcome OnlineDatabaseCopy::run(const std::atomic<bool>& stop)
{
    const int code = copy(stop);
    const End end = code == SQLITE_OK          ? End::Copied
                    : code == SQLITE_INTERRUPT ? End::Stopped
                                               : End::Failed;
    return {end, code, m_restarts};
}

int OnlineDatabaseCopy::copy(const std::atomic<bool>& stop)
{
    m_restarts = 0;
    if (m_source.openResult() != SQLITE_OK)
        return m_source.openResult();
    const SqliteConnection target(m_target, SqliteConnection::Create);
    if (target.openResult() != SQLITE_OK)
        return target.openResult();

    sqlite3_backup* backup =
        sqlite3_backup_init(target.handle(), "main", m_source.handle(), "main");
    if (!backup)
        return sqlite3_errcode(target.handle());
    // The copy goes to the disk a few megabytes at a time: left for the end, the whole file
    // would be written at once, and a save meanwhile would wait behind it for its own sync.
    const int written = open(QFile::encodeName(m_target).constData(), O_RDONLY | O_CLOEXEC);
    const auto closeWritten = qScopeGuard([written] {
        if (written >= 0)
            close(written);
    });
    int syncedAt = 0;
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
            if (copied >= 0 && now <= copied) {
                ++m_restarts;
                syncedAt = 0;
            }
            copied = now;
            if (written >= 0 && copied - syncedAt >= kPagesBetweenSyncs) {
                fdatasync(written);
                syncedAt = copied;
            }
        }
        if (result == SQLITE_OK)
            std::this_thread::sleep_for(std::chrono::milliseconds(m_pacing.pauseMilliseconds));
    }
    const int finished = sqlite3_backup_finish(backup);
    if (result != SQLITE_DONE)
        return result;
    return finished;
}
