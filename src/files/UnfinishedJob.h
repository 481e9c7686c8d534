#pragma once

#include "files/JobKind.h"

#include <QString>

#include <optional>

// The record of a backup or restore under way. It is written before the job changes anything
// and removed only once the job has run to its end, so a job cut short by a kill, a crash, the
// end of the session or the user's stop leaves it behind and the next start can say so. It
// lives beside the safety copies, outside the data folder: a restore adds nothing there that
// the backup does not hold, and no backup carries the record along.
struct UnfinishedJob
{
    JobKind kind;
    QString dataFolder;       // the data folder the job ran on
    QString backupFolder;     // the backup it wrote or, for a restore, restored from
    bool settingsToo = false; // a restore that brings the settings files back as well
};

// The letter that stands for a kind of job in the record ('D' a new backup, 'B' an update,
// 'R' a restore), and the kind a letter stands for: nullopt for any other.
char JobKindLetter(JobKind kind);
std::optional<JobKind> JobKindFromLetter(char letter);

// The record's file for the safety copies at `safetyRoot` (SafetyCopyRoot); empty when that is.
QString UnfinishedJobFile(const QString& safetyRoot);

// Writes the record, replacing any; false, with `error` saying why, when it cannot be written.
bool RecordUnfinishedJob(const QString& file, const UnfinishedJob& job, QString* error);
// The record, or nullopt when there is none or it is not one this program wrote.
std::optional<UnfinishedJob> ReadUnfinishedJob(const QString& file);
// Removes the record; true when none is left.
bool ClearUnfinishedJob(const QString& file);
