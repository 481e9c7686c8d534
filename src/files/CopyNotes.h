#pragma once

#include <QByteArray>
#include <QList>

#include <optional>

// What a copy that goes on past what it cannot take met on its way. Entries that hold no data
// to copy (FIFOs, sockets, devices) are skipped; entries that could not be copied (or deleted,
// or listed) failed. The first few paths of each are kept, so the user can be told where to
// look. One entry may be vital (the database, without which a backup is none): its failure
// is kept apart with its reason, whatever its place among the others.
class CopyNotes
{
public:
    CopyNotes() = default;
    explicit CopyNotes(QByteArray vitalPath) : m_vitalPath(std::move(vitalPath)) {}

    void skip(const QByteArray& path);
    // `error` is the system's error number that says why, 0 when none does.
    void fail(const QByteArray& path, int error = 0);
    // Adds what `other` noted after what is noted here, its vital failure included.
    void append(const CopyNotes& other);

    int skipped() const { return m_skipped; }
    // Every failure, the vital entry's included.
    int failed() const { return m_failed; }
    const QList<QByteArray>& skippedPaths() const { return m_skippedPaths; }
    // The first failures but the vital entry's, in the order they failed.
    const QList<QByteArray>& failedPaths() const { return m_failedPaths; }
    // The error number the vital entry failed with; nullopt unless it failed.
    const std::optional<int>& vitalError() const { return m_vitalError; }
    const QByteArray& vitalPath() const { return m_vitalPath; }

    static constexpr int ShownPaths = 5;

private:
    static void note(QList<QByteArray>& paths, const QByteArray& path);

    QByteArray m_vitalPath;
    std::optional<int> m_vitalError;
    int m_skipped = 0;
    int m_failed = 0;
    QList<QByteArray> m_skippedPaths;
    QList<QByteArray> m_failedPaths;
};
