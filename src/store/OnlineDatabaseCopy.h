#pragma once

#include <QString>

#include <atomic>

class SqliteConnection;

// Copies a live database page by page with SQLite's online backup, a few pages at a time and
// with a short pause between steps, so that the file is never locked for longer than one small
// step and a save from another connection gets through meanwhile. A write from another
// connection makes SQLite start the copy over; after `restartLimit` restarts the rest is copied
// in one step, so the copy always ends. The copy is a committed state of the whole database,
// written to the disk as it goes rather than all at the end.
struct OnlineCopyPacing
{
    int pagesPerStep = 128;
    int pauseMilliseconds = 1;
    int restartLimit = 5;
};

class OnlineDatabaseCopy
{
public:
    using Pacing = OnlineCopyPacing;

    // `source` is open on the live database; the copy goes to the file `target`.
    OnlineDatabaseCopy(const SqliteConnection& source, QString target, Pacing pacing = Pacing());

    enum class End
    {
        Copied,
        Stopped,
        Failed
    };
    struct Outcome
    {
        End end = End::Failed;
        int code = 0;     // SQLite's code, the failure's when the copy failed
        int restarts = 0; // how often another connection's write made the copy start over
    };

    // Copied when the target holds the whole copy; Stopped when `stop` was set between two
    // steps; else Failed.
    Outcome run(const std::atomic<bool>& stop);

private:
    // SQLITE_OK when copied, SQLITE_INTERRUPT when stopped, else the failure's code.
    int copy(const std::atomic<bool>& stop);

    const SqliteConnection& m_source;
    const QString m_target;
    const Pacing m_pacing;
    int m_restarts = 0;
};
