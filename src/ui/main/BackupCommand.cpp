/*
 * Runs the main window's BackUp button. It saves unsaved edits if the user agrees, then asks for a
 * folder, starting from the remembered one. PlanBackup decides between a new backup and an update,
 * and the user confirms. BackupRun is begun before the progress dialog and ended after it, told
 * whether the dialog completed. A false result from its end is told as a failed settings write.
 */
#include "ui/main/BackupCommand.h"

#include "common/BackupLocation.h"
#include "common/Choosers.h"
#include "common/Clock.h"
#include "common/Messages.h"
#include "files/BackupJob.h"
#include "files/BackupRun.h"
#include "res/Template102.h"
#include "ui/DialogBuilder.h"
#include "ui/SettingsWriteFailure.h"
#include "ui/dialogs/CDlgProgressBackUp.h"
#include "ui/main/MainWindow.h"

#include <QPushButton>

namespace {

bool Confirmed(const QString& text, const QString& title)
{
    return ShowMessage(text, title, MessageIcon::Question, MessageButtons::OkCancel) ==
           MessageAnswer::Ok;
}

} // namespace

BackupCommand::BackupCommand(MainWindow& window) : m_window(window)
{
    connect(FindControl<QPushButton>(window.widget(), MainId::BackUp), &QPushButton::clicked, this,
            &BackupCommand::run);
}

void BackupCommand::run()
{
    if (m_window.HasUnsavedChanges()) {
        // Cancelling the question or a failed save stops the backup.
        if (!Confirmed(m_window.UnsavedChangesText(), ApplicationName()))
            return;
        // A backup without the day just typed would be taken for a complete one.
        if (!m_window.SaveCommand())
            return;
    }

    ProfileFile& settings = m_window.context().settings();
    const QString remembered = RememberedBackupLocation(settings);
    const QString chosen = Choosers::current().chooseFolder(
        QStringLiteral("バックアップ"), QStringLiteral("<<<<< バックアップ先フォルダを指定 >>>>>"),
        remembered);
    if (chosen.isEmpty())
        return;

    const QString dataFolder = m_window.context().dataFolder().path();
    const BackupPlan plan = PlanBackup(dataFolder, chosen);
    // A plan that overlaps the data folder is refused before anything is asked or copied.
    if (plan.overlapsDataFolder) {
        ShowMessage(BackupJob::OverlapText(JobKind::UpdateBackup, plan.target, dataFolder),
                    ApplicationName(), MessageIcon::Error);
        return;
    }
    // The planned kind picks the question: an update names the target that will be overwritten,
    // and a new backup names the holding folder and the backup folder's name.
    const bool agreed =
        plan.kind == JobKind::UpdateBackup
            ? Confirmed(QStringLiteral("下記データに、上書き致します、よろしいですか？\n%1")
                            .arg(plan.target),
                        QStringLiteral("上書き保存"))
            : Confirmed(QStringLiteral("保存場所：\n%1\n上記場所にバックアップデータ [ %2 ] を新規"
                                       "保存致します、\nよろしいですか？　")
                            .arg(plan.holder, BackupFolderName()),
                        QStringLiteral("新規保存"));
    if (!agreed)
        return;

    BackupRun backup(dataFolder, plan, m_window.context().safetyRoot());
    backup.begin();
    CDlgProgressBackUp progress(m_window.widget(), m_window.diary(), plan.target, plan.kind);
    progress.exec();
    // end receives the remembered location and the current time; a false return means the settings
    // were not written.
    if (!backup.end(progress.completed() == 1, progress.job(), settings, remembered,
                    CurrentDateTime()))
        TellSettingsNotWritten(settings);
    ShowJobOutcome(progress);
}
