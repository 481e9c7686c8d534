/*
 * RunRestore drives a restore from the user's side. It builds a RestoreJob and asks it to replace
 * the database; a stop at that point becomes a message through FailureText. Otherwise it runs the
 * walk in the progress dialog and tells the job whether the walk completed. It then shows the
 * walk's result followed by ReplacementText. Last, FollowRestoredEncryption reconciles the diary's
 * encryption with the seal it had before. The password prompt is handed to the job, which decides
 * whether to call it.
 */
#include "ui/dialogs/RestoreRun.h"

#include "common/Choosers.h"
#include "common/DataContext.h"
#include "common/Messages.h"
#include "common/Settings.h"
#include "files/RestoreJob.h"
#include "store/Diary.h"
#include "store/DiaryEncryption.h"
#include "ui/SealedDiaryText.h"
#include "ui/SettingsWriteFailure.h"
#include "ui/dialogs/CDlgProgressBackUp.h"

namespace {

// Each kind of stop gets its own sentence ending in the shared stop phrase, then the path and any
// detail the failure carries; an empty text means nothing is shown.
QString FailureText(const RestoreFailure& failure)
{
    const QString stop = QStringLiteral("、\n復元処理を中止します！");
    switch (failure.kind) {
    case RestoreFailure::Kind::NoPlaceToKeep:
        return QStringLiteral("復元前のデータベースを残す場所がありません") + stop;
    case RestoreFailure::Kind::RecordNotWritten:
        return QStringLiteral("復元の記録を書き込めませんでした") + stop +
               QStringLiteral("\n%1\n%2").arg(failure.path, failure.detail);
    case RestoreFailure::Kind::BackupNotCopied:
        return QStringLiteral("バックアップのデータベースをコピー出来ませんでした") + stop +
               QLatin1Char('\n') + failure.path;
    case RestoreFailure::Kind::BackupNotADiary:
        return QStringLiteral("バックアップのデータベースが壊れているか、日記のデータベースでは"
                              "ありません") +
               stop + QLatin1Char('\n') + failure.path +
               (failure.sealFailure == SealFailure::None
                    ? QString()
                    : QLatin1Char('\n') + SealFailureText(failure.sealFailure));
    case RestoreFailure::Kind::BackupPasswordWrong:
        return QStringLiteral("バックアップのパスワードが違います") + stop + QLatin1Char('\n') +
               failure.path;
    case RestoreFailure::Kind::BackupPasswordNotGiven:
        return QString(); // the user cancelled: nothing happened, nothing to tell
    case RestoreFailure::Kind::SettingsNotCopied:
        return QStringLiteral("設定データを復元出来ませんでした") + stop + QLatin1Char('\n') +
               failure.path;
    case RestoreFailure::Kind::LiveNotKept:
        return QStringLiteral("現在のデータベースを残せませんでした") + stop +
               QStringLiteral("\n%1\n保存先：%2").arg(failure.path, failure.detail);
    case RestoreFailure::Kind::JournalNotKept:
        return QStringLiteral("現在のデータベースのジャーナルを移せませんでした") + stop +
               QLatin1Char('\n') + failure.path;
    case RestoreFailure::Kind::NotReplaced:
        return QStringLiteral("データベースを置き換えられませんでした") + stop + QLatin1Char('\n') +
               failure.path;
    }
    // Reached for any kind not listed above; RunRestore shows nothing for the empty text.
    return QString();
}

// What the restore did besides the job's walk, told after the job's own result.
QString ReplacementText(const QString& result, const RestoreJob& restore, bool finished,
                        bool fontChanged)
{
    QString text = restore.settingsToo()
                       ? QStringLiteral("データベースと設定データを、バックアップのものに置き換え"
                                        "ました。")
                       : QStringLiteral("データベースを、バックアップのものに置き換えました。");
    if (!restore.keptAs().isEmpty())
        text += QStringLiteral("\n置き換える前のデータベースは、次の場所に残してあります：\n") +
                restore.keptAs();
    if (restore.sealedByTheBackup())
        text += QStringLiteral("\n復元した日記は暗号化されています。これからは、バックアップの"
                               "パスワードで開きます。");
    if (!finished)
        text += QStringLiteral("\n次回の起動時に、復元をもう一度実行するかお尋ねします。");
    // The window shows the restored diary at once; only its fonts are made at the start.
    if (fontChanged)
        text += QStringLiteral("\n文字の種類と大きさは、ソフトを一度閉じると反映されます。");
    // The added text always starts on a new line: a newline goes in front unless the result
    // already ends with one.
    return result.endsWith(QLatin1Char('\n')) ? text : QLatin1Char('\n') + text;
}

// A plain backup restored over an encrypted diary is offered to be sealed again under the
// password the diary had; an encrypted diary keeps no login verifier, whatever the restored
// settings held.
void FollowRestoredEncryption(Diary& diary, ProfileFile& settings, const RestoreJob& restore)
{
    // When the job reports a former seal but the restored diary is plain, the user chooses whether
    // to seal it again.
    if (restore.formerSeal() && !diary.isSealed()) {
        const MessageAnswer answer = ShowMessage(
            QStringLiteral("復元した日記は、暗号化されていません（暗号化する前のバックアップ"
                           "です）。\n今までのパスワードで、もう一度暗号化しますか？\n\n"
                           "「いいえ」を選ぶと、日記は暗号化されないままになります。"),
            ApplicationName(), MessageIcon::Question, MessageButtons::YesNo);
        if (answer != MessageAnswer::Yes) {
            // After a refusal, an empty login password in the settings earns a hint to set one in
            // the settings dialog.
            if (Settings::word(settings).isEmpty())
                ShowMessage(QStringLiteral("ログインパスワードは設定されていません。必要なら、"
                                           "設定画面で設定して下さい。"),
                            ApplicationName(), MessageIcon::Information);
            return;
        }
        // Seals under the former seal. A failure for the diary stops here. A failed settings write
        // is told, but the success message still follows.
        const EncryptionChange change = TurnEncryptionOn(diary, settings, *restore.formerSeal());
        if (!change.diary.ok()) {
            ShowMessage(QStringLiteral("日記を暗号化出来ませんでした。\n%1\n%2")
                            .arg(diary.file(), SealOutcomeText(change.diary)),
                        ApplicationName(), MessageIcon::Error);
            return;
        }
        if (!change.settingsWritten)
            TellSettingsNotWritten(settings);
        ShowMessage(QStringLiteral("日記を暗号化しました。"), ApplicationName(),
                    MessageIcon::Information);
        return;
    }
    // Also reached when no question was asked: a sealed diary has its login verifier removed from
    // the settings, and a failed write is told.
    if (diary.isSealed() && !ForgetLoginVerifier(diary, settings))
        TellSettingsNotWritten(settings);
}

} // namespace

bool RunRestore(QWidget* parent, Diary& diary, const DataContext& context,
                const QString& backupFolder, bool settingsToo)
{
    // Face and size are read from the settings at every call, so comparing before and after the
    // walk shows whether the restore changed the font.
    const auto font = [&context] {
        return Settings::fontFace(context.settings()) + QLatin1Char('/') +
               Settings::fontSize(context.settings());
    };
    const QString fontBefore = font();
    // A backup encrypted under another password (or another key) is opened with its own.
    const auto askPassword = [] {
        return Choosers::current().askPassword(
            ApplicationName(), QStringLiteral("このバックアップは、別のパスワードで暗号化されて"
                                              "います。\nバックアップを作った時のパスワードを"
                                              "入力して下さい。"));
    };
    RestoreJob restore(diary, context.safetyRoot(), backupFolder, settingsToo, askPassword);
    // A failure here means the database was not replaced: no progress dialog opens, and false is
    // returned.
    if (const std::optional<RestoreFailure> failure = restore.replaceDatabase()) {
        const QString text = FailureText(*failure);
        if (!text.isEmpty())
            ShowMessage(text, ApplicationName(), MessageIcon::Error);
        return false;
    }
    CDlgProgressBackUp progress(parent, diary, backupFolder, JobKind::Restore);
    progress.exec();
    // Only a completion value of 1 counts as finished; anything else adds the offer to run the
    // restore again at the next start.
    const bool finished = progress.completed() == 1;
    restore.finish(finished);
    ShowJobOutcome(progress,
                   ReplacementText(progress.result(), restore, finished, font() != fontBefore));
    ProfileFile settings(context.dataFolder().settingsFile());
    FollowRestoredEncryption(diary, settings, restore);
    // True once the database was replaced, even when the walk was cut short.
    return true;
}
