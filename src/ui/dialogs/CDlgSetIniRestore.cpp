// "復元実行": the data folder brought back from a backup the user chooses.
#include "common/BackupLocation.h"
#include "common/Choosers.h"
#include "common/Messages.h"
#include "files/BackupJob.h"
#include "files/RestoreJob.h"
#include "store/Diary.h"
#include "ui/SettingsWriteFailure.h"
#include "ui/dialogs/CDlgSetIni.h"
#include "ui/dialogs/RestoreRun.h"

#include <QCheckBox>

namespace {

// Says why a restore from `chosen` into the data folder `data` is refused.
void TellRefusal(RestoreRefusal refusal, const QString& chosen, const QString& data)
{
    // Each refusal has its own message and icon. The data folder appears only for
    // DataFolderItself, and the chosen path for Overlapping and NoDatabase.
    switch (refusal) {
    case RestoreRefusal::DataFolderItself:
        ShowMessage(
            QStringLiteral("エラー：\n%1\n同一データを指定しています、実行出来ません！").arg(data),
            ApplicationName(), MessageIcon::None);
        return;
    case RestoreRefusal::Overlapping:
        ShowMessage(BackupJob::OverlapText(JobKind::Restore, chosen, data), ApplicationName(),
                    MessageIcon::Error);
        return;
    case RestoreRefusal::NoDatabase:
        ShowMessage(QStringLiteral("バックアップデータが指定されていません！\n%1\n").arg(chosen),
                    ApplicationName(), MessageIcon::Question);
        return;
    case RestoreRefusal::SmallerDatabase:
        ShowMessage(
            QStringLiteral("遮断トラップ作動：\n復元しようとしているデータのサイズが小さいです、\n"
                           "データが失われますので、復元処理を中止します！\n"
                           "データの更新日時をご確認下さい。\n"),
            ApplicationName(), MessageIcon::Error);
        return;
    }
}

} // namespace

void CDlgSetIni::OnRestore()
{
    ProfileFile& settings = m_context.settings();
    const QString chosen = Choosers::current().chooseFolder(
        QStringLiteral("復元実行"),
        QStringLiteral("<<<<< 復元するバックアップデータを指定してください >>>>>"),
        RestoreStartFolder(RememberedBackupLocation(settings)));
    // An empty path means no folder was chosen, and nothing is changed.
    if (chosen.isEmpty())
        return;
    // The source is checked before anything is remembered or asked, so a refused folder leaves the
    // settings untouched.
    if (const std::optional<RestoreRefusal> refusal = CheckRestoreSource(m_diary, chosen)) {
        TellRefusal(*refusal, chosen, m_context.dataFolder().path());
        return;
    }
    // The location is remembered before the confirmation, so it is kept even when the user then
    // cancels. A failed write is told but does not stop the restore.
    if (!RememberBackupLocation(settings, chosen))
        TellSettingsNotWritten(settings);

    const bool settingsToo = m_restoreSettingsToo->isChecked();
    const QString question =
        settingsToo ? QStringLiteral("設定データを含め、全て復元します、よろしいですか？\n")
                    : QStringLiteral("設定データを除外して、復元を行います、よろしいですか？\n");
    if (ShowMessage(question + QStringLiteral("所要時間が掛かります、完了までお待ち下さい、\n"
                                              "復元が完了するとメッセージを表示致します。"),
                    ApplicationName(), MessageIcon::Question,
                    MessageButtons::OkCancel) != MessageAnswer::Ok)
        return;

    // The checkbox is read again here rather than taken from settingsToo. When this gives false,
    // m_restored and the shown settings stay as they were.
    if (!RunRestore(this, m_diary, m_context, chosen, m_restoreSettingsToo->isChecked()))
        return;
    // What the dialog shows may have come back with the restore: saved as it stands, it would
    // write the settings over the restored ones.
    m_restored = true;
    loadSettings();
}
