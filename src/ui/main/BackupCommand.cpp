#include "ui/main/BackupCommand.h"

#include "common/BackupLocation.h"
#include "common/Choosers.h"
#include "common/Clock.h"
#include "common/Messages.h"
#include "common/PathKind.h"
#include "files/BackupJob.h"
#include "files/Paths.h"
#include "files/UnfinishedJob.h"
#include "res/Template102.h"
#include "store/BackupReminder.h"
#include "ui/DialogBuilder.h"
#include "ui/dialogs/CDlgProgressBackUp.h"
#include "ui/main/MainWindow.h"

#include <QFile>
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
        if (!Confirmed(m_window.UnsavedChangesText(), ApplicationName()))
            return;
        // A backup without the day just typed would be taken for a complete one.
        if (!m_window.SaveCommand())
            return;
    }

    const QString remembered = RememberedBackupLocation();
    const QString chosen = Choosers::current().chooseFolder(
        QStringLiteral("バックアップ"), QStringLiteral("<<<<< バックアップ先フォルダを指定 >>>>>"),
        remembered);
    if (chosen.isEmpty())
        return;

    // A folder that holds a database is a backup already and is brought up to date itself.
    const QString target = GetPathKind(chosen + QStringLiteral("/Velquist.db3")) != 0
                               ? chosen
                               : chosen + QLatin1Char('/') + BackupFolderName();
    const QString holder = ParentOf(target);
    const QString dataFolder = m_window.context().dataFolder().path();
    // An update deletes what the data folder lacks: run on the data folder, on a folder inside
    // it or on one that holds it, it would delete the diary itself.
    if (FoldersOverlap(QFile::encodeName(target), QFile::encodeName(dataFolder))) {
        ShowMessage(BackupJob::OverlapText(JobKind::UpdateBackup, target, dataFolder),
                    ApplicationName(), MessageIcon::Error);
        return;
    }

    JobKind job;
    if (GetPathKind(target) != 0) {
        if (!Confirmed(
                QStringLiteral("下記データに、上書き致します、よろしいですか？\n%1").arg(target),
                QStringLiteral("上書き保存")))
            return;
        job = JobKind::UpdateBackup;
    } else {
        if (!Confirmed(
                QStringLiteral("保存場所：\n%1\n上記場所にバックアップデータ [ %2 ] を新規保存"
                               "致します、\nよろしいですか？　")
                    .arg(holder, BackupFolderName()),
                QStringLiteral("新規保存")))
            return;
        job = JobKind::NewBackup;
    }

    // A backup cut short (a kill, the end of the session, a stop) is told at the next start.
    // Without the record the backup is still worth making; only that notice would be missing.
    const QString record = UnfinishedJobFile(m_window.context().safetyRoot());
    const bool recorded =
        !record.isEmpty() && RecordUnfinishedJob(record, {job, dataFolder, target, false}, nullptr);
    CDlgProgressBackUp progress(m_window.widget(), m_window.diary(), target, job);
    progress.exec();
    if (recorded && !progress.job().stopped())
        ClearUnfinishedJob(record);
    if (holder != remembered)
        RememberBackupLocation(holder);
    // What the backup reminder goes by; only a backup that ran to its end with every file
    // copied counts.
    if (progress.completed() == 1 && progress.job().failures() == 0 &&
        !RecordBackupTime(m_window.context().settings(), CurrentDateTime())) {
        ShowMessage(QStringLiteral("設定ファイルに書き込めませんでした。\n%1\n%2")
                        .arg(m_window.context().settings().path(),
                             m_window.context().settings().errorString()),
                    QStringLiteral("ERROR"), MessageIcon::Error);
    }
    ShowJobOutcome(progress);
}
