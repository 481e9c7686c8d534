/*
 * Picks the backup target and its job kind, then keeps the bookkeeping around the job's walk.
 * begin writes the unfinished-job record, and end clears it and writes the settings. begin must
 * come before end, or end never clears the record.
 */
#include "files/BackupRun.h"

#include "common/BackupLocation.h"
#include "common/PathKind.h"
#include "files/BackupJob.h"
#include "files/Paths.h"
#include "files/UnfinishedJob.h"
#include "store/BackupReminder.h"

#include <QFile>

BackupPlan PlanBackup(const QString& dataFolder, const QString& chosen)
{
    BackupPlan plan;
    plan.target = GetPathKind(chosen + QStringLiteral("/Velquist.db3")) != 0
                      ? chosen
                      : chosen + QLatin1Char('/') + BackupFolderName();
    plan.holder = ParentOf(plan.target);
    plan.kind = GetPathKind(plan.target) != 0 ? JobKind::UpdateBackup : JobKind::NewBackup;
    plan.overlapsDataFolder =
        FoldersOverlap(QFile::encodeName(plan.target), QFile::encodeName(dataFolder));
    return plan;
}

BackupRun::BackupRun(const QString& dataFolder, BackupPlan plan, const QString& safetyRoot)
    : m_dataFolder(dataFolder), m_plan(std::move(plan)), m_record(UnfinishedJobFile(safetyRoot))
{
}

void BackupRun::begin()
{
    // m_recorded stays false when there is no record path or the write fails, so end then leaves
    // the record alone.
    m_recorded =
        !m_record.isEmpty() &&
        RecordUnfinishedJob(m_record, {m_plan.kind, m_dataFolder, m_plan.target, false}, nullptr);
}

bool BackupRun::end(bool ranToItsEnd, const BackupJob& job, ProfileFile& settings,
                    const QString& remembered, const QDateTime& now)
{
    if (m_recorded && !job.stopped())
        ClearUnfinishedJob(m_record);
    bool written = true;
    if (m_plan.holder != remembered)
        written = RememberBackupLocation(settings, m_plan.holder);
    // Only a backup that ran to its end with every file copied counts for the reminder.
    if (ranToItsEnd && job.failures() == 0)
        written = RecordBackupTime(settings, now) && written;
    return written;
}
