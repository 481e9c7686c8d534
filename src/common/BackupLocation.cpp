#include "common/BackupLocation.h"

#include "common/AppFiles.h"
#include "common/Messages.h"

namespace {
const QString kSection = QStringLiteral("PATH");
const QString kKey = QStringLiteral("backup");
} // namespace

QString RememberedBackupLocation()
{
    return AppProfile().getString(kSection, kKey);
}

bool RememberBackupLocation(const QString& folder)
{
    ProfileFile& profile = AppProfile();
    if (profile.writeString(kSection, kKey, folder))
        return true;
    ShowMessage(QStringLiteral("設定ファイルに書き込めませんでした。\n%1\n%2")
                    .arg(profile.path(), profile.errorString()),
                QStringLiteral("ERROR"), MessageIcon::Error);
    return false;
}
