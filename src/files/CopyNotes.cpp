/*
 * Counts skips and failures, keeping at most ShownPaths paths of each; the vital path's failure is
 * kept apart.
 */
#include "files/CopyNotes.h"

void CopyNotes::skip(const QByteArray& path)
{
    ++m_skipped;
    note(m_skippedPaths, path);
}

void CopyNotes::fail(const QByteArray& path, int error)
{
    ++m_failed;
    // An empty vital path matches nothing, so a default-constructed CopyNotes lists every failure.
    if (!m_vitalPath.isEmpty() && path == m_vitalPath)
        m_vitalError = error;
    else
        note(m_failedPaths, path);
}

void CopyNotes::append(const CopyNotes& other)
{
    m_skipped += other.m_skipped;
    m_failed += other.m_failed;
    // The counts add up in full, while the lists stay capped at ShownPaths.
    for (const QByteArray& path : other.m_skippedPaths)
        note(m_skippedPaths, path);
    for (const QByteArray& path : other.m_failedPaths)
        note(m_failedPaths, path);
    // A vital failure noted here already is kept; the other's is dropped.
    if (other.m_vitalError && !m_vitalError) {
        m_vitalPath = other.m_vitalPath;
        m_vitalError = other.m_vitalError;
    }
}

void CopyNotes::note(QList<QByteArray>& paths, const QByteArray& path)
{
    if (paths.size() < ShownPaths)
        paths.append(path);
}
