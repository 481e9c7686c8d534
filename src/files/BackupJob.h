#pragma once

#include "files/CopyNotes.h"
#include "files/JobKind.h"
#include "files/JobProgress.h"

#include <QString>

#include <atomic>

class Diary;

// One backup or restore between the data folder and a backup folder:
//   a new backup is a copy of the data folder in a new backup folder;
//   an update brings an existing backup up to date (deletes what the data folder no longer
//       has, then copies what is new or changed since the last backup);
//   a restore copies into the data folder from a backup what is missing or newer there.
// A job between folders that lie one inside the other is refused before anything is touched.
// An update deletes nothing unless every folder of the data folder could be read. FIFOs,
// sockets and devices are skipped and named. A backup whose database could not be copied has
// failed, whatever else it copied. What a killed job left under temporary names is removed
// first.
// RunJob runs on a worker thread and talks to the progress dialog only through JobProgress;
// the dialog's thread may call abort() meanwhile. Counts and result are read after RunJob.
class BackupJob
{
public:
    // Between the folder of `diary` and `backupFolder`.
    BackupJob(const Diary& diary, QString backupFolder, JobKind kind);
    Q_DISABLE_COPY_MOVE(BackupJob)

    // Returns completed().
    int RunJob(JobProgress& progress);
    // Asks the walks to stop before their next entry; a new backup cannot be stopped.
    void abort() { m_bAbort.store(1); }

    JobKind kind() const { return m_kind; }
    const QString& result() const { return m_strResult; }
    // 1 when the job ran to its end (files it could not copy or delete are named in the
    // result), 0 when it was stopped or failed (a backup without its database).
    int completed() const { return m_bCompleted; }
    // True when a stop request cut an update or a restore short.
    bool stopped() const { return m_bStopped; }
    int copiedFolders() const { return m_nCopiedFolders; }
    int copiedFiles() const { return m_nCopiedFiles; }
    int deletedFolders() const { return m_nDeletedFolders; }
    int deletedFiles() const { return m_nDeletedFiles; }
    int failures() const { return m_notes.failed(); }

    // Why a job between `folder` (the backup, or for a restore its source) and the
    // data folder is refused when either lies inside the other.
    static QString OverlapText(JobKind kind, const QString& folder, const QString& dataFolder);

private:
    void createBackup(JobProgress& progress);
    void updateBackup(JobProgress& progress);
    void restore(JobProgress& progress);
    void removeLeftovers();
    // Bar range for the tree at `folder`: its folders and files together, leaving out (and
    // removing) what an unfinished copy left.
    static int CountEntries(const QByteArray& folder);
    int doneUnlessStopped() const { return m_bAbort.load() == 0 ? 1 : 0; }

    std::atomic<int> m_bAbort{0};
    const Diary& m_diary;
    const QString m_strDataFolder;
    const QString m_strBackupFolder;
    const JobKind m_kind;
    int m_nCopiedFolders = 0;
    int m_nCopiedFiles = 0;
    int m_nDeletedFolders = 0;
    int m_nDeletedFiles = 0;
    CopyNotes m_notes;
    QString m_strResult;
    int m_bCompleted = 1;
    bool m_bStopped = false;
};
