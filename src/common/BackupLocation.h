#pragma once

#include <QString>

// The remembered backup location (section PATH, key "backup" of the settings file), where the
// folder pickers of backup and restore start. A backup remembers the folder holding the backup,
// a restore the backup folder itself.
QString RememberedBackupLocation();

// Stores `folder`. When the settings file cannot be written the user is told why, and the
// result is false.
bool RememberBackupLocation(const QString& folder);
