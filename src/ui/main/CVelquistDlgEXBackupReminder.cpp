// The start-up reminder that the diary has gone long without a backup.
#include "common/AppFiles.h"
#include "common/Clock.h"
#include "common/Messages.h"
#include "store/BackupReminder.h"
#include "ui/main/CVelquistDlgEX.h"

void CVelquistDlgEX::OnBackupReminder()
{
    const QDate today = CurrentDate();
    const BackupReminderFacts facts = ReadBackupReminderFacts(AppDataFolder(), AppProfile());
    if (!ShouldRemindOfBackup(facts, today))
        return;
    // Once a day: noted before asking, whatever the answer.
    if (!RecordBackupReminder(AppProfile(), today)) {
        ShowMessage(QStringLiteral("設定ファイルに書き込めませんでした。\n%1\n%2")
                        .arg(AppProfile().path(), AppProfile().errorString()),
                    ApplicationName(), MessageIcon::Exclamation);
    }
    if (ShowMessage(BackupReminderText(facts.lastBackup, today), ApplicationName(),
                    MessageIcon::Question, MessageButtons::YesNo) == MessageAnswer::Yes)
        OnBackUp();
}
