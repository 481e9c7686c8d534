#pragma once

#include "files/JobProgress.h"

#include <QChar>
#include <QString>

#include <atomic>

// One backup or restore between the data folder and a backup folder:
//   'D' creates a new backup folder as a copy of the data folder;
//   'B' brings an existing backup up to date (deletes what the data folder no longer has,
//       then copies what is new or changed since the last backup);
//   'R' restores the data folder from a backup (copies what is missing or newer).
// RunJob runs on a worker thread and talks to the progress dialog only through JobProgress;
// the dialog's thread may call abort() meanwhile. Counts and result are read after RunJob.
class BackupJob
{
public:
    BackupJob(QString dataFolder, QString backupFolder, QChar job);
    Q_DISABLE_COPY_MOVE(BackupJob)

    // Returns completed().
    int RunJob(JobProgress& progress);
    // Asks the walks to stop before their next entry; a new backup cannot be stopped.
    void abort() { m_bAbort.store(1); }

    QChar job() const { return m_chJob; }
    const QString& result() const { return m_strResult; }
    // 1 when the job ran to its end without a failure, 0 when it was stopped or failed.
    int completed() const { return m_bCompleted; }
    int copiedFolders() const { return m_nCopiedFolders; }
    int copiedFiles() const { return m_nCopiedFiles; }
    int deletedFolders() const { return m_nDeletedFolders; }
    int deletedFiles() const { return m_nDeletedFiles; }
    int failures() const { return m_nFailures; }

private:
    void createBackup(JobProgress& progress);
    void updateBackup(JobProgress& progress);
    void restore(JobProgress& progress);
    // Bar range for the tree at `folder`: its folders and files together.
    static int CountEntries(const QByteArray& folder);
    int doneUnlessStopped() const { return m_bAbort.load() == 0 ? 1 : 0; }

    std::atomic<int> m_bAbort{0};
    const QString m_strDataFolder;
    const QString m_strBackupFolder;
    const QChar m_chJob;
    int m_nCopiedFolders = 0;
    int m_nCopiedFiles = 0;
    int m_nDeletedFolders = 0;
    int m_nDeletedFiles = 0;
    int m_nFailures = 0;
    QString m_strResult;
    int m_bCompleted = 1;
};
