/*
 * Shows an error box with the settings file's path and its error string, titled ERROR.
 */
#include "ui/SettingsWriteFailure.h"

#include "common/Messages.h"
#include "common/ProfileFile.h"

void TellSettingsNotWritten(const ProfileFile& settings)
{
    ShowMessage(QStringLiteral("設定ファイルに書き込めませんでした。\n%1\n%2")
                    .arg(settings.path(), settings.errorString()),
                QStringLiteral("ERROR"), MessageIcon::Error);
}
