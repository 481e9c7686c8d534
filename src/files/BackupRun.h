#pragma once

#include "files/JobKind.h"

#include <QDateTime>
#include <QString>

class BackupJob;
class ProfileFile;

// Where a backup into the folder the user chose goes, and which job it is: the folder itself
// when it holds a database (a backup already, brought up to date), else "Velquist_BAK" inside
// it, brought up to date when it is there and made new when not.
struct BackupPlan
{
    JobKind kind = JobKind::NewBackup;
    QString target; // the backup folder
    QString holder; // the folder holding it, remembered for the next backup
    // The target and the data folder lie one inside the other: an update deletes what the data
    // folder lacks, and there it would delete the diary itself. Refused.
    bool overlapsDataFolder = false;
};

BackupPlan PlanBackup(const QString& dataFolder, const QString& chosen);

// What is kept around a backup's walk: the record of an unfinished job, which lets the next
// start tell a backup cut short, the remembered location and the time of the last whole backup
// that the reminder goes by.
class BackupRun
{
public:
    // The record goes under `safetyRoot` (SafetyCopyRoot); none when it is empty.
    BackupRun(const QString& dataFolder, BackupPlan plan, const QString& safetyRoot);

    // Before the walk. Without the record the backup is still worth making; only the notice
    // at the next start would be missing.
    void begin();
    // After the walk of `job`, which `ranToItsEnd` or not (a job that never started did not):
    // the record goes unless a stop cut the job short; the holder is remembered unless it is
    // `remembered` already; a job that ran to its end with every file copied counts as the last
    // backup, taken `now`. False, with the settings' errorString() set, when the settings file
    // could not be written.
    bool end(bool ranToItsEnd, const BackupJob& job, ProfileFile& settings,
             const QString& remembered, const QDateTime& now);

    const BackupPlan& plan() const { return m_plan; }

private:
    const QString m_dataFolder;
    const BackupPlan m_plan;
    const QString m_record;
    bool m_recorded = false;
};
