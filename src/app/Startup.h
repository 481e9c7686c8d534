#pragma once

#include <QString>

class StartupSteps;
struct DiaryDatabaseState;

enum class StartupEnd
{
    AnotherCopyRunning,
    LockFailed,
    NoDocumentsFolder,
    DataFolderFailed,
    SettingsCancelled,
    DatabaseUnusable,
    LoginRefused,
    MainWindowClosed,
};

// The process's exit status for an end: 0 when the program ended as the user or another copy
// asked, 1 when it could not run.
int ExitCodeOf(StartupEnd end);

// The whole life of the program: single instance, data folder, settings file, starting year,
// database, login, a backup or restore that did not finish, and the main window, in that order.
// `documentsFolder` is the user's Documents folder (empty when there is none); `instanceName` names
// the single-instance lock.
StartupEnd RunStartup(const QString& instanceName, const QString& documentsFolder,
                      StartupSteps& steps);

// Why the diary's database cannot be used, in one line: "日記の表 TBdiary がありません。" and the
// like, the reason an encrypted diary does not open among them.
QString DatabaseProblemText(const DiaryDatabaseState& state);

// What the user is told when SETUP word holds a password in the Windows version's form, which
// cannot be checked: how to set a new one in the settings file at `settingsFile`.
QString OldFormPasswordText(const QString& settingsFile);

// What the next start says when a restore from `backupFolder` did not finish, and asks
// whether to run it again.
QString UnfinishedRestoreText(const QString& backupFolder);
// What the next start says when a backup to `backupFolder` did not finish.
QString UnfinishedBackupText(const QString& backupFolder);
