// "復元実行": the data folder brought back from a backup the user chooses.
#include "common/AppFiles.h"
#include "common/BackupLocation.h"
#include "common/Choosers.h"
#include "common/Messages.h"
#include "common/PathKind.h"
#include "files/BackupJob.h"
#include "files/DatabaseReplacement.h"
#include "files/FileCopy.h"
#include "files/FolderOverlap.h"
#include "ui/dialogs/CDlgProgressBackUp.h"
#include "ui/dialogs/CDlgSetIni.h"

#include <QCheckBox>
#include <QFile>

namespace {

void ShowStop(const QString& text)
{
    ShowMessage(text, ApplicationName(), MessageIcon::Error);
}

// Copies the settings file and the search dialog's two files from the backup, each replacing
// the data folder's. A file the backup lacks is left as it is; false, after telling the user,
// when one that is there could not be copied.
bool RestoreSettingsFiles(const DataFolder& backup, const DataFolder& data)
{
    const QString names[] = {QStringLiteral("Velquist.ini"), QStringLiteral("searchCheck.sr"),
                             QStringLiteral("arCombo1.sr")};
    for (const QString& name : names) {
        const QString source = backup.item(name);
        if (GetPathKind(source) == 0)
            continue;
        if (!CopyFileReplacing(QFile::encodeName(source), QFile::encodeName(data.item(name)))) {
            ShowStop(
                QStringLiteral("設定データを復元出来ませんでした、\n復元処理を中止します！\n%1")
                    .arg(data.item(name)));
            return false;
        }
    }
    return true;
}

} // namespace

void CDlgSetIni::OnRestore()
{
    const QString remembered = RememberedBackupLocation();
    const QString chosen = Choosers::current().chooseFolder(
        QStringLiteral("復元実行"),
        QStringLiteral("<<<<< 復元するバックアップデータを指定してください >>>>>"), remembered);
    if (chosen.isEmpty())
        return;

    const DataFolder& data = AppDataFolder();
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
        ShowStop(BackupJob::OverlapText(QLatin1Char('R'), chosen, data.path()));
        return;
    }
    const DataFolder backup = DataFolder::at(chosen);
    if (GetPathKind(backup.databaseFile()) == 0) {
        ShowMessage(QStringLiteral("バックアップデータが指定されていません！\n%1\n").arg(chosen),
                    ApplicationName(), MessageIcon::Question);
        return;
    }
    // A smaller database is most likely an older one: restoring it would lose entries.
    if (ReadableFileSize(data.databaseFile()) > ReadableFileSize(backup.databaseFile())) {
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

    // The backup's database is copied and checked before anything in the data folder changes;
    // the live one is replaced only by a whole, sound copy, and is kept under a new name.
    DatabaseReplacement database(backup.databaseFile(), data.databaseFile());
    if (!database.stage()) {
        ShowStop(database.failure());
        return;
    }
    if (settingsToo && !RestoreSettingsFiles(backup, data))
        return;
    if (!database.putInPlace()) {
        ShowStop(database.failure());
        return;
    }

    CDlgProgressBackUp progress(this, data.path(), chosen, QLatin1Char('R'));
    progress.exec();
    QString kept;
    if (!database.keptAs().isEmpty()) {
        kept = QStringLiteral("復元前のデータベースは、次の名前で残してあります：\n") +
               database.keptAs();
        if (!progress.result().endsWith(QLatin1Char('\n')))
            kept.prepend(QLatin1Char('\n'));
    }
    ShowJobOutcome(progress, kept);
}
