#pragma once

#include "files/RestoreFailure.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class Diary;
struct DiarySeal;

// Asks the user for the password of an encrypted backup that the diary's own key does not
// open; nullopt when none was given.
using BackupPasswordQuestion = std::function<std::optional<QString>()>;

// Puts a backup's database in place of the live one for a restore, so that no failure and no
// kill can leave the data folder without a whole database:
//   stage()      copies the backup's database to a temporary name in the data folder, with
//                the live one's mode (its owner's alone when there is none), and checks that
//                the copy is a readable diary. An encrypted backup is opened with the diary's
//                key, or else with its own password (asked); while the diary is encrypted the
//                copy is sealed under the diary's password, so that it stays the one that opens
//                it, and otherwise it keeps the backup's;
//   putInPlace() has the diary settle its live database and keep it (with any journal beside
//                it, so that journal can never be rolled onto the restored file) in a folder of
//                its own under the safety copies' root, outside the data folder, then renames
//                the staged copy over the live name in one step; the diary then tells its
//                listeners that it was replaced.
// A staged copy that was not put in place is removed when the object goes.
class DatabaseReplacement
{
public:
    // `keepRoot` is where the replaced database is kept (SafetyCopyRoot).
    DatabaseReplacement(QString backupDatabase, Diary& diary, QString keepRoot,
                        BackupPasswordQuestion askPassword = {});
    ~DatabaseReplacement();
    Q_DISABLE_COPY_MOVE(DatabaseReplacement)

    // False, with failure() set (BackupNotCopied, BackupNotADiary, BackupPasswordWrong,
    // BackupPasswordNotGiven), when the copy failed or is not a sound diary database.
    bool stage();
    // False, with failure() set (LiveNotKept, JournalNotKept, NotReplaced) and the live
    // database as it was, when it could not be kept or replaced.
    bool putInPlace();

    // The kept database, "<keepRoot>/<KeptDatabaseFolderName>/Velquist.db3"; empty when there
    // was no live database to keep.
    const QString& keptAs() const { return m_keptAs; }
    const RestoreFailure& failure() const { return m_failure; }
    // The seal the backup's own password opened; null when none was asked.
    const std::shared_ptr<const DiarySeal>& backupSeal() const { return m_backupSeal; }

private:
    bool stageSealed();
    bool swap();
    bool keepLiveDatabase();
    bool keepJournal(const QString& journal);
    void dropKeptFolder();

    const QString m_backupDatabase;
    Diary& m_diary;
    const QString m_liveDatabase;
    const QString m_keepRoot;
    const QString m_staged;
    const BackupPasswordQuestion m_askPassword;
    std::shared_ptr<const DiarySeal> m_backupSeal;
    // What opens the staged copy: null for a plain one.
    std::shared_ptr<const DiarySeal> m_stagedSeal;
    bool m_placed = false;
    QString m_keptAs;
    RestoreFailure m_failure;
};
