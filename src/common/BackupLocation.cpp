/*
 * Names the backup folder and works out where the restore's picker starts. Storing the remembered
 * location is left to Settings.
 */
#include "common/BackupLocation.h"

#include "common/PathKind.h"
#include "common/Settings.h"

const QString& BackupFolderName()
{
    static const QString name = QStringLiteral("Velquist_BAK");
    return name;
}

QString RestoreStartFolder(const QString& remembered)
{
    if (remembered.isEmpty() || GetPathKind(remembered) != 2)
        return remembered;
    // A slash is added only when missing, so "/x" and "/x/" both lead to "/x/Velquist.db3".
    const QString folder =
        remembered.endsWith(QLatin1Char('/')) ? remembered : remembered + QLatin1Char('/');
    if (GetPathKind(folder + QStringLiteral("Velquist.db3")) != 0)
        return remembered;
    // The sub-folder is preferred only when GetPathKind gives it 2, as it did for the location.
    const QString backup = folder + BackupFolderName();
    return GetPathKind(backup) == 2 ? backup : remembered;
}

QString RememberedBackupLocation(const ProfileFile& settings)
{
    return Settings::backupLocation(settings);
}

bool RememberBackupLocation(ProfileFile& settings, const QString& folder)
{
    return Settings::setBackupLocation(settings, folder);
}
