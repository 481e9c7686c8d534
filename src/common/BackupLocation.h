#pragma once

#include <QString>

class ProfileFile;

// The remembered backup location (section PATH, key "backup" of the settings file), where the
// folder pickers of backup and restore start. A backup remembers the folder holding the backup,
// a restore the backup folder itself.
QString RememberedBackupLocation(const ProfileFile& settings);

// The name a new backup folder gets inside the folder the user chose: "Velquist_BAK".
const QString& BackupFolderName();

// Where the restore's picker starts from the remembered location: the backup folder itself.
// After a backup the location is the folder that holds it, so when that folder is no backup
// of its own (it holds no diary) and has a "Velquist_BAK" folder inside, that one; otherwise
// the location as it is.
QString RestoreStartFolder(const QString& remembered);

// Stores `folder`; false, with the settings' errorString() set, when the file could not be
// written.
bool RememberBackupLocation(ProfileFile& settings, const QString& folder);
