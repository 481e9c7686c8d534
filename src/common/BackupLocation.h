#pragma once

#include <QString>

// The remembered backup location (section PATH, key "backup" of the settings file), where the
// folder pickers of backup and restore start. A backup remembers the folder holding the backup,
// a restore the backup folder itself.
QString RememberedBackupLocation();

// The name a new backup folder gets inside the folder the user chose: "Velquist_BAK".
const QString& BackupFolderName();

// Where the restore's picker starts from the remembered location: the backup folder itself.
// After a backup the location is the folder that holds it, so when that folder is no backup
// of its own (it holds no diary) and has a "Velquist_BAK" folder inside, that one; otherwise
// the location as it is.
QString RestoreStartFolder(const QString& remembered);

// Stores `folder`. When the settings file cannot be written the user is told why, and the
// result is false.
bool RememberBackupLocation(const QString& folder);
