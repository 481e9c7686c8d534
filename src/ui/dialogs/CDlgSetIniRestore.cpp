// "復元実行": the data folder brought back from a backup the user chooses.
#include "common/BackupLocation.h"
#include "common/Choosers.h"
#include "common/Messages.h"
#include "common/PathKind.h"
#include "files/BackupJob.h"
#include "files/DatabaseReplacement.h"
#include "files/Paths.h"
#include "store/Diary.h"
#include "ui/dialogs/CDlgSetIni.h"
#include "ui/dialogs/RestoreRun.h"

#include <QCheckBox>
#include <QFile>

namespace {

void ShowStop(const QString& text)
{
    ShowMessage(text, ApplicationName(), MessageIcon::Error);
}

} // namespace

void CDlgSetIni::OnRestore()
{
    const QString chosen = Choosers::current().chooseFolder(
        QStringLiteral("復元実行"),
        QStringLiteral("<<<<< 復元するバックアップデータを指定してください >>>>>"),
        RestoreStartFolder(RememberedBackupLocation()));
    if (chosen.isEmpty())
        return;

    const DataFolder& data = m_context.dataFolder();
    const QByteArray chosenPath = QFile::encodeName(chosen);
    const QByteArray dataPath = QFile::encodeName(data.path());
    if (chosen == data.path() ||
        (IsSameOrInside(chosenPath, dataPath) && IsSameOrInside(dataPath, chosenPath))) {
        ShowMessage(QStringLiteral("エラー：\n%1\n同一データを指定しています、実行出来ません！")
                        .arg(data.path()),
                    ApplicationName(), MessageIcon::None);
        return;
    }
    // A folder inside the data folder, or one holding it, would copy the diary into itself.
    if (FoldersOverlap(chosenPath, dataPath)) {
        ShowStop(BackupJob::OverlapText(JobKind::Restore, chosen, data.path()));
        return;
    }
    const DataFolder backup = DataFolder::at(chosen);
    if (GetPathKind(backup.databaseFile()) == 0) {
        ShowMessage(QStringLiteral("バックアップデータが指定されていません！\n%1\n").arg(chosen),
                    ApplicationName(), MessageIcon::Question);
        return;
    }
    // A smaller database is most likely an older one: restoring it would lose entries.
    if (m_diary.fileSize() > ReadableFileSize(backup.databaseFile())) {
        ShowStop(
            QStringLiteral("遮断トラップ作動：\n復元しようとしているデータのサイズが小さいです、\n"
                           "データが失われますので、復元処理を中止します！\n"
                           "データの更新日時をご確認下さい。\n"));
        return;
    }
    RememberBackupLocation(chosen);

    const bool settingsToo = m_restoreSettingsToo->isChecked();
    const QString question =
        settingsToo ? QStringLiteral("設定データを含め、全て復元します、よろしいですか？\n")
                    : QStringLiteral("設定データを除外して、復元を行います、よろしいですか？\n");
    if (ShowMessage(question + QStringLiteral("所要時間が掛かります、完了までお待ち下さい、\n"
                                              "復元が完了するとメッセージを表示致します。"),
                    ApplicationName(), MessageIcon::Question,
                    MessageButtons::OkCancel) != MessageAnswer::Ok)
        return;

    RunRestore(this, m_diary, m_context, chosen, m_restoreSettingsToo->isChecked());
}
