#pragma once

#include "files/DatabaseReplacement.h"
#include "files/RestoreFailure.h"

#include <QString>

#include <memory>
#include <optional>

class Diary;
struct DiarySeal;

// Why restoring from a folder is refused before anything is asked or changed.
enum class RestoreRefusal
{
    DataFolderItself, // the chosen folder is the data folder
    Overlapping,      // one of the two folders lies inside the other
    NoDatabase,       // the chosen folder holds no Velquist.db3
    SmallerDatabase,  // the backup's database is smaller than the live one: most likely older
};

// The refusal of a restore of `diary`'s folder from `backupFolder`, nullopt when it may go on.
// A database that cannot be read counts as 0 bytes in the size guard.
std::optional<RestoreRefusal> CheckRestoreSource(const Diary& diary, const QString& backupFolder);

// Brings the folder of `diary` back from a backup folder, once the user has agreed:
//   replaceDatabase() records the restore as unfinished (UnfinishedJob) before it changes
//                     anything, puts the backup's database (checked first) in place of the live
//                     one, which is kept with the safety copies, and with `settingsToo` copies
//                     the settings file and the search dialog's two files;
//   the walk of the restore job (BackupJob) then copies whatever else is missing or newer;
//   finish() clears the record once the walk ran to its end.
// A restore cut short keeps its record, so the next start tells it and offers it again.
// An encrypted backup that the diary's key does not open is opened with its own password,
// asked through `askPassword` (DatabaseReplacement).
class RestoreJob
{
public:
    // The record and the replaced database go under `safetyRoot` (SafetyCopyRoot).
    RestoreJob(Diary& diary, QString safetyRoot, QString backupFolder, bool settingsToo,
               BackupPasswordQuestion askPassword = {});

    // nullopt once the database is in place (the diary has told its listeners) and the walk
    // may run; else why not.
    std::optional<RestoreFailure> replaceDatabase();
    // After the walk; `walkCompleted` when it ran to its end. The small files that hold the
    // diary's words (some perhaps brought by the walk) are brought to the restored diary's form.
    void finish(bool walkCompleted);

    const QString& backupFolder() const { return m_backupFolder; }
    bool settingsToo() const { return m_settingsToo; }
    // Where the replaced database is kept; empty when there was none.
    const QString& keptAs() const { return m_keptAs; }
    // What sealed the diary before the restore; null when it was plain (or locked).
    const std::shared_ptr<const DiarySeal>& formerSeal() const { return m_formerSeal; }
    // True when the backup's password (asked) opens the diary from now on: an encrypted backup
    // restored over a plain diary.
    bool sealedByTheBackup() const { return m_sealedByTheBackup; }

private:
    std::optional<RestoreFailure> copySettingsFiles();

    Diary& m_diary;
    const QString m_safetyRoot;
    const QString m_backupFolder;
    const bool m_settingsToo;
    const BackupPasswordQuestion m_askPassword;
    QString m_record;
    QString m_keptAs;
    std::shared_ptr<const DiarySeal> m_formerSeal;
    std::shared_ptr<const DiarySeal> m_backupSeal;
    bool m_sealedByTheBackup = false;
};
