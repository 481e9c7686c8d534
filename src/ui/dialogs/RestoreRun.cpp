#include "ui/dialogs/RestoreRun.h"

#include "common/DataContext.h"
#include "common/Messages.h"
#include "common/PathKind.h"
#include "files/DatabaseReplacement.h"
#include "files/FileCopy.h"
#include "files/UnfinishedJob.h"
#include "store/Diary.h"
#include "ui/dialogs/CDlgProgressBackUp.h"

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
        if (!CopyFileReplacing(QFile::encodeName(source), QFile::encodeName(data.item(name)),
                               CopyPermissions::Target)) {
            ShowStop(
                QStringLiteral("設定データを復元出来ませんでした、\n復元処理を中止します！\n%1")
                    .arg(data.item(name)));
            return false;
        }
    }
    return true;
}

// What the restore did besides the job's walk, told after the job's own result.
QString ReplacementText(const QString& result, const DatabaseReplacement& database,
                        bool settingsToo, bool finished)
{
    QString text = settingsToo
                       ? QStringLiteral("データベースと設定データを、バックアップのものに置き換え"
                                        "ました。")
                       : QStringLiteral("データベースを、バックアップのものに置き換えました。");
    if (!database.keptAs().isEmpty())
        text += QStringLiteral("\n置き換える前のデータベースは、次の場所に残してあります：\n") +
                database.keptAs();
    if (!finished)
        text += QStringLiteral("\n次回の起動時に、復元をもう一度実行するかお尋ねします。");
    return result.endsWith(QLatin1Char('\n')) ? text : QLatin1Char('\n') + text;
}

} // namespace

void RunRestore(QWidget* parent, Diary& diary, const DataContext& context,
                const QString& backupFolder, bool settingsToo)
{
    const DataFolder& data = context.dataFolder();
    const DataFolder backup = DataFolder::at(backupFolder);
    const QString record = UnfinishedJobFile(context.safetyRoot());
    if (record.isEmpty()) {
        ShowStop(QStringLiteral("復元前のデータベースを残す場所がありません、\n"
                                "復元処理を中止します！"));
        return;
    }
    // A restore run again at start-up finds its record: a failure now leaves the data folder as
    // the first run left it, still to be told.
    const bool resumed = ReadUnfinishedJob(record).has_value();
    QString error;
    if (!RecordUnfinishedJob(record, {JobKind::Restore, data.path(), backupFolder, settingsToo},
                             &error)) {
        ShowStop(QStringLiteral("復元の記録を書き込めませんでした、\n復元処理を中止します！\n"
                                "%1\n%2")
                     .arg(record, error));
        return;
    }
    // The backup's database is copied and checked before anything in the data folder changes;
    // the live one is replaced only by a whole, sound copy, and is kept with the safety copies.
    DatabaseReplacement database(backup.databaseFile(), diary, context.safetyRoot());
    if (!database.stage()) {
        if (!resumed)
            ClearUnfinishedJob(record); // nothing changed
        ShowStop(database.failure());
        return;
    }
    if (settingsToo && !RestoreSettingsFiles(backup, data))
        return;
    if (!database.putInPlace()) {
        if (!settingsToo && !resumed)
            ClearUnfinishedJob(record); // nothing changed
        ShowStop(database.failure());
        return;
    }

    CDlgProgressBackUp progress(parent, diary, backupFolder, JobKind::Restore);
    progress.exec();
    const bool finished = progress.completed() == 1;
    if (finished)
        ClearUnfinishedJob(record);
    ShowJobOutcome(progress, ReplacementText(progress.result(), database, settingsToo, finished));
}
