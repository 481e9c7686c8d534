#include "app/Startup.h"

#include "app/SingleInstance.h"
#include "app/StartupSteps.h"
#include "common/AppFiles.h"
#include "common/Clock.h"
#include "common/Messages.h"
#include "common/PasswordVerifier.h"
#include "common/PathKind.h"
#include "common/StartYear.h"
#include "store/DiaryTable.h"

#include <QDir>

namespace {

bool ensureDataFolder(const DataFolder& folder)
{
    if (GetPathKind(folder.path()) == 2)
        return true;
    // A fresh account may not have a Documents folder yet; make it along with ours.
    if (QDir().mkpath(folder.path()) && GetPathKind(folder.path()) == 2)
        return true;
    ShowMessage(QStringLiteral("フォルダ生成に失敗しました。"), QStringLiteral("Error"),
                MessageIcon::Warning);
    return false;
}

// Opens the settings dialog until a usable starting year is stored; false when cancelled.
bool settleStartYear(const DataFolder& folder, StartupSteps& steps)
{
    bool firstPass = true;
    for (;;) {
        if (GetPathKind(folder.settingsFile()) != 1 || !firstPass) {
            if (!steps.runSettingsDialog())
                return false;
        }
        const QString year =
            AppProfile().getString(QStringLiteral("SETUP"), QStringLiteral("year"));
        if (IsValidStartYear(year, CurrentDate().year()))
            return true;
        ShowMessage(QStringLiteral("Diaryの開始年度を、西暦の４桁で記入して下さい。"),
                    QStringLiteral("ERROR"), MessageIcon::Information);
        firstPass = false;
    }
}

} // namespace

StartupEnd RunStartup(const QString& instanceName, const QString& documentsFolder,
                      StartupSteps& steps)
{
    SingleInstance instance(instanceName);
    if (!instance.acquire()) {
        instance.askRunningCopyToShow();
        return StartupEnd::AnotherCopyRunning;
    }
    QObject::connect(&instance, &SingleInstance::showRequested,
                     [&steps] { steps.showMainWindow(); });

    if (documentsFolder.isEmpty())
        return StartupEnd::NoDocumentsFolder;
    const DataFolder folder(documentsFolder);
    if (!ensureDataFolder(folder))
        return StartupEnd::DataFolderFailed;
    SetAppDataFolder(folder);

    if (!settleStartYear(folder, steps))
        return StartupEnd::SettingsCancelled;

    if (GetPathKind(folder.databaseFile()) != 1)
        CreateDiaryDatabase(folder.databaseFile());

    const QString word = AppProfile().getString(QStringLiteral("SETUP"), QStringLiteral("word"));
    if (!word.isEmpty() && !IsPasswordVerifier(word)) {
        // Asking for a password that cannot be checked would only end the program silently.
        ShowMessage(
            QStringLiteral("保存されているログインパスワードは古い形式のため、確認出来ません。\n"
                           "新しいパスワードを設定するには、設定ファイル\n%1\nの [SETUP] "
                           "にある「word=」の行を削除してから起動し、設定画面でパスワード"
                           "を設定して下さい。")
                .arg(folder.settingsFile()),
            QStringLiteral("Velquist"), MessageIcon::Warning);
        return StartupEnd::LoginRefused;
    }
    if (!word.isEmpty() && !steps.runLogin(word))
        return StartupEnd::LoginRefused;

    steps.runMainWindow();
    return StartupEnd::MainWindowClosed;
}
