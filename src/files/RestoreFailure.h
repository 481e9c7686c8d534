#pragma once

#include "store/SealedDiary.h"

#include <QString>

// Why a restore stopped before its walk began, and the file concerned. Unless said otherwise
// the data folder is as it was.
struct RestoreFailure
{
    enum class Kind
    {
        NoPlaceToKeep,       // no safety root: nowhere to record the restore or keep the database
        RecordNotWritten,    // `path` the record of the restore, `detail` why
        BackupNotCopied,     // `path` the backup's database
        BackupNotADiary,     // `path` the backup's database: damaged, or no diary (a sealed one's
                             // reason in `sealFailure`)
        BackupPasswordWrong, // `path` the backup's database: the password given does not open it
        BackupPasswordNotGiven, // the backup's password was asked and not given: nothing to tell
        SettingsNotCopied,      // `path` the data folder's file; the database is still the old one
        LiveNotKept,            // `path` the live database, `detail` where it was to be kept
        JournalNotKept,         // `path` the live database's journal
        NotReplaced,            // `path` the live database, which stays
    };
    Kind kind = Kind::NotReplaced;
    QString path;
    QString detail;
    SealFailure sealFailure = SealFailure::None;
};
