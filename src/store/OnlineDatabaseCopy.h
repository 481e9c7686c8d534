#pragma once

#include <QString>

#include <atomic>

// Copies a live database page by page with SQLite's online backup, a few pages at a time and
// with a short pause between steps, so that the file is never locked for longer than one small
// step and a save from another connection gets through meanwhile. A write from another
// connection makes SQLite start the copy over; after `restartLimit` restarts the rest is copied
// in one step, so the copy always ends. The copy is a committed state of the whole database,
// written to the disk as it goes rather than all at the end.
class OnlineDatabaseCopy
{
public:
    struct Pacing
    {
        int pagesPerStep = 128;
        int pauseMilliseconds = 1;
        int restartLimit = 5;
    };

    OnlineDatabaseCopy(QString source, QString target);
    OnlineDatabaseCopy(QString source, QString target, Pacing pacing);

    enum class End
    {
        Copied,
        Stopped,
        Failed
    };
    struct Outcome
    {
        End end = End::Failed;
        int code = 0; // SQLite's code, the failure's when the copy failed
    };

    // Copied when the target holds the whole copy; Stopped when `stop` was set between two
    // steps; else Failed. A missing source is never created: it fails as "can't open".
    Outcome run(const std::atomic<bool>& stop);

    // How often another connection's write made the copy start over.
    int restarts() const { return m_restarts; }

private:
    // SQLITE_OK when copied, SQLITE_INTERRUPT when stopped, else the failure's code.
    int copy(const std::atomic<bool>& stop);

    const QString m_source;
    const QString m_target;
    const Pacing m_pacing;
    int m_restarts = 0;
};
