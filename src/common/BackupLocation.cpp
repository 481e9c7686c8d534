#include "common/BackupLocation.h"

#include "common/AppFiles.h"
#include "common/Messages.h"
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
    const QString folder =
        remembered.endsWith(QLatin1Char('/')) ? remembered : remembered + QLatin1Char('/');
    if (GetPathKind(folder + QStringLiteral("Velquist.db3")) != 0)
        return remembered;
    const QString backup = folder + BackupFolderName();
    return GetPathKind(backup) == 2 ? backup : remembered;
}

QString RememberedBackupLocation()
{
    return Settings::backupLocation(AppProfile());
}

bool RememberBackupLocation(const QString& folder)
{
    ProfileFile& profile = AppProfile();
    if (Settings::setBackupLocation(profile, folder))
        return true;
    ShowMessage(QStringLiteral("設定ファイルに書き込めませんでした。\n%1\n%2")
                    .arg(profile.path(), profile.errorString()),
                QStringLiteral("ERROR"), MessageIcon::Error);
    return false;
}
