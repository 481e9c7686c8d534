#include "app/Startup.h"

#include "app/SingleInstance.h"
#include "app/StartupSteps.h"
#include "app/TerminationWatch.h"
#include "common/AppFiles.h"
#include "common/Clock.h"
#include "common/Dates.h"
#include "common/Messages.h"
#include "common/PasswordVerifier.h"
#include "common/PathKind.h"
#include "common/PrivateFiles.h"
#include "common/Settings.h"
#include "common/StartupTrace.h"
#include "files/JobLeftovers.h"
#include "files/UnfinishedJob.h"
#include "store/Diary.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSessionManager>

namespace {

bool ensureDataFolder(const DataFolder& folder)
{
    // A fresh account may not have a Documents folder yet; make it along with ours.
    if (MakePrivateFolderPath(folder.path()))
        return true;
    ShowMessage(QStringLiteral("フォルダ生成に失敗しました。"), QStringLiteral("Error"),
                MessageIcon::Warning);
    return false;
}

// Opens the settings dialog until a usable starting year is stored; false when cancelled.
bool settleStartYear(Diary& diary, StartupSteps& steps)
{
    bool firstPass = true;
    for (;;) {
        if (GetPathKind(diary.folder().settingsFile()) != 1 || !firstPass) {
            if (!steps.runSettingsDialog(diary))
                return false;
        }
        const QString year = Settings::year(AppProfile());
        if (IsValidStartYear(year, CurrentDate().year()))
            return true;
        ShowMessage(QStringLiteral("Diaryの開始年度を、西暦の４桁で記入して下さい。"),
                    QStringLiteral("ERROR"), MessageIcon::Information);
        firstPass = false;
    }
}

QString databaseProblemText(const DiaryDatabaseState& state)
{
    switch (state.problem) {
    case DiaryDatabaseProblem::FolderInTheWay:
        return QStringLiteral("同じ名前のフォルダがあります。");
    case DiaryDatabaseProblem::NotAFile:
        return QStringLiteral("通常のファイルではありません（名前付きパイプ、ソケット、デバイスな"
                              "ど）。");
    case DiaryDatabaseProblem::CannotCreate:
        return QStringLiteral("作成できませんでした。ディスクの空きと書き込みの権限を確かめて"
                              "下さい。");
    case DiaryDatabaseProblem::CannotOpen:
        return QStringLiteral("開けませんでした。");
    case DiaryDatabaseProblem::Busy:
        return QStringLiteral("日記が他のプログラムで使用中です。");
    case DiaryDatabaseProblem::NotADatabase:
        return QStringLiteral("SQLite のデータベースではないか、壊れています。");
    case DiaryDatabaseProblem::NoDiaryTable:
        return QStringLiteral("日記の表 TBdiary がありません。");
    case DiaryDatabaseProblem::MissingColumn:
        return QStringLiteral("日記の表 TBdiary に列 %1 がありません。").arg(state.missingColumn);
    case DiaryDatabaseProblem::None:
        break;
    }
    return QString();
}

// A database that cannot hold the diary stops the program here: run on, every day would look
// empty and no save would succeed. The file is left exactly as it is. One that another program
// holds is not waited for: the user is told at once and may try again once it is free.
bool settleDatabase(Diary& diary)
{
    for (;;) {
        const DiaryDatabaseState state = diary.prepare();
        if (state.problem == DiaryDatabaseProblem::None)
            return true;
        QString text = QStringLiteral("日記のデータベースを使えません。\n%1\n%2\nファイルには何も"
                                      "書き込んでいません。")
                           .arg(diary.file(), databaseProblemText(state));
        if (state.code != 0)
            text += QStringLiteral("\nエラー番号： %1").arg(state.code);
        if (state.problem != DiaryDatabaseProblem::Busy) {
            ShowMessage(text, QStringLiteral("Error"), MessageIcon::Error);
            return false;
        }
        text += QStringLiteral("\n\nそのプログラムが日記を使い終えてから、「再試行」を押して"
                               "下さい。");
        if (ShowMessage(text, QStringLiteral("Error"), MessageIcon::Error,
                        MessageButtons::RetryCancel) != MessageAnswer::Retry)
            return false;
    }
}

// A backup or restore that did not finish (killed, cut off by the end of the session, stopped)
// is told now; a restore is offered again, since the data folder may hold only part of it.
void tellUnfinishedJob(Diary& diary, StartupSteps& steps)
{
    const DataFolder& folder = diary.folder();
    const QString record = UnfinishedJobFile(AppSafetyRoot());
    const std::optional<UnfinishedJob> job = ReadUnfinishedJob(record);
    if (!job || job->dataFolder != folder.path())
        return;
    // What the job left under temporary names would otherwise travel with the next backup.
    RemoveUnfinishedCopies(QFile::encodeName(folder.path()));
    if (job->kind == JobKind::NewBackup)
        RemoveStagingLeftovers(job->backupFolder);
    if (job->kind == JobKind::Restore) {
        const MessageAnswer answer =
            ShowMessage(UnfinishedRestoreText(job->backupFolder), ApplicationName(),
                        MessageIcon::Warning, MessageButtons::YesNo);
        if (answer == MessageAnswer::Yes) {
            steps.rerunRestore(diary, job->backupFolder, job->settingsToo);
            return; // the restore keeps its record until it has run to its end
        }
    } else {
        ShowMessage(UnfinishedBackupText(job->backupFolder), ApplicationName(),
                    MessageIcon::Warning);
    }
    ClearUnfinishedJob(record);
}

} // namespace

QString UnfinishedRestoreText(const QString& backupFolder)
{
    return QStringLiteral("前回の復元は、最後まで終わっていません。\n"
                          "データフォルダは、一部だけ復元された状態です。\n"
                          "バックアップ：\n%1\n\n"
                          "復元をもう一度実行しますか？\n"
                          "（「いいえ」を選ぶと、このままの状態で起動します）")
        .arg(backupFolder);
}

QString UnfinishedBackupText(const QString& backupFolder)
{
    return QStringLiteral("前回のバックアップは、最後まで終わっていません。\n"
                          "バックアップ先：\n%1\n\n"
                          "もう一度バックアップを行って下さい。")
        .arg(backupFolder);
}

int ExitCodeOf(StartupEnd end)
{
    switch (end) {
    case StartupEnd::LockFailed:
    case StartupEnd::NoDocumentsFolder:
    case StartupEnd::DataFolderFailed:
    case StartupEnd::DatabaseUnusable:
        return 1;
    default:
        return 0;
    }
}

QString OldFormPasswordText(const QString& settingsFile)
{
    return QStringLiteral("保存されているログインパスワードは古い形式のため、確認出来ません。\n"
                          "新しいパスワードを設定するには、設定ファイル\n%1\nの [SETUP] "
                          "にある「word=」の行を削除してから起動し、設定画面でパスワード"
                          "を設定して下さい。")
        .arg(settingsFile);
}

StartupEnd RunStartup(const QString& instanceName, const QString& documentsFolder,
                      StartupSteps& steps)
{
    SingleInstance instance(instanceName);
    switch (instance.acquire()) {
    case SingleInstance::Acquired::HeldByAnotherCopy:
        instance.askRunningCopyToShow();
        return StartupEnd::AnotherCopyRunning;
    case SingleInstance::Acquired::LockFailed:
        ShowMessage(QStringLiteral("Velquist を起動できません。\n二重起動を防ぐためのロックファイル"
                                   "を使えませんでした。\n%1\n%2")
                        .arg(instance.lockFilePath(), instance.errorString()),
                    QStringLiteral("Error"), MessageIcon::Error);
        return StartupEnd::LockFailed;
    case SingleInstance::Acquired::Yes:
        break;
    }
    QObject::connect(&instance, &SingleInstance::showRequested, [&steps] { steps.bringForward(); });
    TraceStartupStep("single instance");

    // A logout or shutdown ends the program the same way, whichever of the two it sends.
    TerminationWatch termination;
    QObject::connect(&termination, &TerminationWatch::terminationRequested,
                     [&steps] { steps.endSession(); });
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QObject::connect(gui, &QGuiApplication::commitDataRequest, &termination,
                         [&steps](QSessionManager&) { steps.endSession(); });
    }

    if (documentsFolder.isEmpty())
        return StartupEnd::NoDocumentsFolder;
    const DataFolder folder(documentsFolder);
    if (!ensureDataFolder(folder))
        return StartupEnd::DataFolderFailed;
    SetAppDataFolder(folder);
    Diary diary(folder);

    if (!settleStartYear(diary, steps))
        return StartupEnd::SettingsCancelled;
    TraceStartupStep("settings");

    if (!settleDatabase(diary))
        return StartupEnd::DatabaseUnusable;
    TraceStartupStep("database checked");

    const QString word = Settings::word(AppProfile());
    if (!word.isEmpty() && !IsPasswordVerifier(word)) {
        // Asking for a password that cannot be checked would only end the program silently.
        ShowMessage(OldFormPasswordText(folder.settingsFile()), ApplicationName(),
                    MessageIcon::Warning);
        return StartupEnd::LoginRefused;
    }
    if (!word.isEmpty() && !steps.runLogin(word))
        return StartupEnd::LoginRefused;

    tellUnfinishedJob(diary, steps);
    TraceStartupStep("login and unfinished jobs");

    steps.runMainWindow(diary);
    return StartupEnd::MainWindowClosed;
}
