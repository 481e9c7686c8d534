#pragma once

#include "files/CopyNotes.h"
#include "files/JobProgress.h"

#include <QByteArray>
#include <QString>

#include <atomic>

// What every level of one copy or prune walk shares: where its progress goes, the caller's
// stop request, the total counted beforehand, the running item count and what the walk could
// not copy or delete (see CopyNotes).
class WalkProgress
{
public:
    // A failure at `vitalPath` is kept apart with its reason (CopyNotes).
    WalkProgress(JobProgress& sink, const std::atomic<int>& abort, int total,
                 QByteArray vitalPath = {})
        : m_sink(sink), m_abort(abort), m_total(total), m_notes(std::move(vitalPath))
    {
    }

    // Read before every entry, so a stop lets the entry in hand finish and starts no other.
    bool abortRequested() const { return m_abort.load() != 0; }
    // One more entry visited; counted before its subtree is walked.
    void countEntry() { ++m_items; }
    // An entry that should have been copied, deleted or listed and was not; `error` is the
    // system's error number that says why, 0 when none does.
    void countFailure(const QByteArray& path, int error = 0) { m_notes.fail(path, error); }
    // An entry that holds no data to copy (a FIFO, a socket, a device), left out.
    void countSkip(const QByteArray& path) { m_notes.skip(path); }
    // Bar position and percentage text for the entries visited so far.
    void report();

    int items() const { return m_items; }
    int failures() const { return m_notes.failed(); }
    CopyNotes& notes() { return m_notes; }
    const CopyNotes& notes() const { return m_notes; }

    // "進捗： n%", the share truncated toward zero.
    static QString PercentText(int items, int total);

private:
    JobProgress& m_sink;
    const std::atomic<int>& m_abort;
    int m_total;
    int m_items = 0;
    CopyNotes m_notes;
};
