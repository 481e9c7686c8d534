#pragma once

#include "files/JobProgress.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>

// What every level of one copy or prune walk shares: where its progress goes, the caller's
// stop request, the total counted beforehand, and the running item and failure counts.
class WalkProgress
{
public:
    WalkProgress(JobProgress& sink, const std::atomic<int>& abort, int total)
        : m_sink(sink), m_abort(abort), m_total(total)
    {
    }

    // Read before every entry, so a stop lets the entry in hand finish and starts no other.
    bool abortRequested() const { return m_abort.load() != 0; }
    // One more entry visited; counted before its subtree is walked.
    void countEntry() { ++m_items; }
    // An entry that should have been copied, deleted or listed and was not; the first few
    // paths are kept so the user can be told where to look.
    void countFailure(const QByteArray& path);
    // Bar position and percentage text for the entries visited so far.
    void report();

    int items() const { return m_items; }
    int failures() const { return m_failures; }
    // The paths of the first failures, at most ShownFailures of them, in the order they failed.
    const QList<QByteArray>& failedPaths() const { return m_failedPaths; }

    static constexpr int ShownFailures = 5;

    // "進捗： n%", the share truncated toward zero.
    static QString PercentText(int items, int total);

private:
    JobProgress& m_sink;
    const std::atomic<int>& m_abort;
    int m_total;
    int m_items = 0;
    int m_failures = 0;
    QList<QByteArray> m_failedPaths;
};
