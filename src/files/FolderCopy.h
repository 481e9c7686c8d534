#pragma once

#include <QByteArray>
#include <QList>

// Copies the file or folder at `source`, with everything inside, into `destinationFolder`
// under its own name, creating missing folders and replacing files that are there. Inside the
// copied tree links are copied as links, never entered. Refuses to copy a folder into itself
// or into a folder inside it. True when everything was copied; after a failure the copy goes
// on with the other entries and the result is false.
bool ShellCopyFolder(const QByteArray& source, const QByteArray& destinationFolder);

// What a copy that goes on past what it cannot take met on its way. Entries that hold no data
// to copy (FIFOs, sockets, devices) are skipped; entries that could not be copied failed. The
// first few paths of each are kept, so the user can be told where to look.
class CopyNotes
{
public:
    void skip(const QByteArray& path) { note(m_skipped, m_skippedPaths, path); }
    void fail(const QByteArray& path) { note(m_failed, m_failedPaths, path); }

    int skipped() const { return m_skipped; }
    int failed() const { return m_failed; }
    const QList<QByteArray>& skippedPaths() const { return m_skippedPaths; }
    const QList<QByteArray>& failedPaths() const { return m_failedPaths; }

    static constexpr int ShownPaths = 5;

private:
    static void note(int& count, QList<QByteArray>& paths, const QByteArray& path)
    {
        ++count;
        if (paths.size() < ShownPaths)
            paths.append(path);
    }

    int m_skipped = 0;
    int m_failed = 0;
    QList<QByteArray> m_skippedPaths;
    QList<QByteArray> m_failedPaths;
};

// Copies the folder `source` into `destinationFolder` under its own name like ShellCopyFolder,
// but copies everything it can: an entry it cannot copy, or a folder it cannot read, is noted
// in `notes` by its path under `source`, and the copy goes on. False only when the copy's own
// top folder could not be made.
bool CopyFolderInto(const QByteArray& source, const QByteArray& destinationFolder,
                    CopyNotes& notes);
