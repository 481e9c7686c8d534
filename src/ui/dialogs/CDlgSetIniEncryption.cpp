// "日記を暗号化する" and the password of an encrypted diary, as the settings dialog saves them.
#include "common/BackupLocation.h"
#include "common/Choosers.h"
#include "common/Messages.h"
#include "common/PasswordVerifier.h"
#include "common/Settings.h"
#include "store/Diary.h"
#include "store/DiaryEncryption.h"
#include "ui/SealedDiaryText.h"
#include "ui/SettingsWriteFailure.h"
#include "ui/dialogs/CDlgSetIni.h"

#include <QApplication>
#include <QCheckBox>

namespace {

// Each message here carries the application name as its title, with the information icon unless
// another is given.
void tell(const QString& text, MessageIcon icon = MessageIcon::Information)
{
    ShowMessage(text, ApplicationName(), icon);
}

// Deriving a key from a password takes about a second.
template <typename Work> auto withWaitCursor(Work work)
{
    // The override cursor is set before `work` runs and restored after it returns, and the work's
    // own result is passed back, so a caller uses the call as if it were the work itself.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto result = work();
    QApplication::restoreOverrideCursor();
    return result;
}

// The prompt goes through the current chooser; every caller stops the save when this gives
// nullopt.
std::optional<QString> askPassword(const QString& prompt)
{
    return Choosers::current().askPassword(ApplicationName(), prompt);
}

// A password of exactly MaxPasswordLength characters passes; one more is refused with a message,
// and true tells the caller to stop.
bool tooLong(const QString& password)
{
    if (password.size() <= MaxPasswordLength)
        return false;
    ShowMessage(QStringLiteral("EnCode: バッファー数の不足です"), ApplicationName(),
                MessageIcon::Exclamation);
    return true;
}

const QString wrongPassword = QStringLiteral("パスワードが違います。");

} // namespace

// The safety copy folder and the remembered backup location are shown so the user knows where
// unencrypted copies stay; each is replaced by a placeholder text when empty.
QString CDlgSetIni::encryptionNotice() const
{
    const QString backups = RememberedBackupLocation(m_context.settings());
    return QStringLiteral(
               "日記を暗号化します。\n\n"
               "・日記の内容、入力中の内容の控え、検索語句の履歴は、ディスクには暗号化した形で"
               "しか置かれなくなります。\n"
               "・日記はログインパスワードで開きます。パスワードを忘れると、日記は誰にも開けなく"
               "なります（取り戻す方法はありません）。\n"
               "・Windows 版の Velquist では、このデータフォルダを読めなくなります。\n"
               "・添付ファイル（日付のフォルダの中のファイル）と設定ファイルは暗号化されません。"
               "\n"
               "・これまでに作ったバックアップと安全コピーは、暗号化されないまま読めます。\n"
               "　安全コピー：%1\n"
               "　バックアップ：%2\n\n"
               "暗号化しますか？")
        .arg(m_context.safetyRoot().isEmpty() ? QStringLiteral("（ありません）")
                                              : m_context.safetyRoot(),
             backups.isEmpty() ? QStringLiteral("（記録がありません）") : backups);
}

// On success this gives an empty word to store and clears m_loadedWord. When the boxes were left
// untouched, the password comes from a prompt and is checked against the stored verifier;
// otherwise the typed one is used.
std::optional<QString> CDlgSetIni::turnEncryptionOn()
{
    bool untouched = false;
    const std::optional<QString> typed = passwordInBoxes(untouched);
    if (!typed)
        return std::nullopt;
    QString password = *typed;
    if (untouched) {
        // The stored verifier cannot give the password back: it is asked, and checked.
        if (m_loadedWord.isEmpty() || !IsPasswordVerifier(m_loadedWord)) {
            tell(QStringLiteral("日記を暗号化するには、ログインパスワードを設定して下さい。"));
            return std::nullopt;
        }
        const std::optional<QString> asked = askPassword(
            QStringLiteral("日記を暗号化するため、今のログインパスワードを入力して下さい。"));
        if (!asked)
            return std::nullopt;
        if (!PasswordMatches(m_loadedWord, *asked)) {
            tell(wrongPassword, MessageIcon::Error);
            return std::nullopt;
        }
        password = *asked;
    } else if (password.isEmpty()) {
        tell(QStringLiteral("日記を暗号化するには、ログインパスワードが要ります。"));
        return std::nullopt;
    } else if (tooLong(password)) {
        return std::nullopt;
    }
    // A cancel here changes nothing, because neither the diary nor the settings have been written
    // yet.
    if (ShowMessage(encryptionNotice(), ApplicationName(), MessageIcon::Warning,
                    MessageButtons::OkCancel) != MessageAnswer::Ok)
        return std::nullopt;

    // When no seal can be made, a NoMemory outcome with settingsWritten true is built, so only the
    // diary's error message follows.
    const EncryptionChange change = withWaitCursor([&] {
        std::optional<DiarySeal> seal = DiarySeal::make(password);
        if (!seal)
            return EncryptionChange{{SealFailure::NoMemory, 0, 0}, true};
        return TurnEncryptionOn(m_diary, m_context.settings(), *seal);
    });
    // On failure m_loadedEncrypted and m_loadedWord keep their loaded values, so the dialog's
    // loaded state still matches the unsealed diary.
    if (!change.diary.ok()) {
        ShowMessage(QStringLiteral("日記を暗号化出来ませんでした。日記は元のままです。\n%1\n%2")
                        .arg(m_diary.file(), SealOutcomeText(change.diary)),
                    ApplicationName(), MessageIcon::Error);
        return std::nullopt;
    }
    // The loaded state is moved to the new one, so later comparisons treat encryption as already
    // on.
    m_loadedEncrypted = true;
    m_loadedWord.clear();
    // Sealed all the same; the verifier left beside it is removed at the next start.
    if (!change.settingsWritten)
        TellSettingsNotWritten(m_context.settings());
    tell(QStringLiteral("日記を暗号化しました。"));
    return QString();
}

// The current password is always asked for and checked by opening the diary, whether or not the
// boxes were edited. A typed password that is too long stops the save before anything is asked.
std::optional<QString> CDlgSetIni::turnEncryptionOff()
{
    bool untouched = false;
    const std::optional<QString> typed = passwordInBoxes(untouched);
    if (!typed || (!untouched && tooLong(*typed)))
        return std::nullopt;
    const std::optional<QString> asked =
        askPassword(QStringLiteral("日記の暗号化を解除するため、今のパスワードを入力して下さい。"));
    if (!asked)
        return std::nullopt;
    if (!withWaitCursor([&] { return m_diary.opensWith(*asked); })) {
        tell(wrongPassword, MessageIcon::Error);
        return std::nullopt;
    }
    // Left as it was, the password stays the login password; typed anew (or emptied), the new
    // one (or none) is.
    const QString login = untouched ? *asked : *typed;
    const EncryptionChange change =
        withWaitCursor([&] { return TurnEncryptionOff(m_diary, m_context.settings(), login); });
    // A failed settings write is told and stops the save before the diary's outcome is looked at.
    if (!change.settingsWritten) {
        TellSettingsNotWritten(m_context.settings());
        return std::nullopt;
    }
    if (!change.diary.ok()) {
        ShowMessage(QStringLiteral("日記の暗号化を解除出来ませんでした。日記は暗号化したままです。"
                                   "\n%1\n%2")
                        .arg(m_diary.file(), SealOutcomeText(change.diary)),
                    ApplicationName(), MessageIcon::Error);
        return std::nullopt;
    }
    m_loadedEncrypted = false;
    // The word is read back from the settings that TurnEncryptionOff wrote, so what is returned
    // and compared is what the file now holds.
    m_loadedWord = Settings::word(m_context.settings());
    tell(QStringLiteral("日記の暗号化を解除しました。"));
    return m_loadedWord;
}

// Both untouched boxes and a successful change give an empty word to store.
std::optional<QString> CDlgSetIni::changeDiaryPassword()
{
    bool untouched = false;
    const std::optional<QString> typed = passwordInBoxes(untouched);
    if (!typed)
        return std::nullopt;
    if (untouched)
        return QString();
    // An empty password would leave nothing to open the sealed diary with, so it is refused here
    // and never passed on.
    if (typed->isEmpty()) {
        tell(QStringLiteral("暗号化したまま、ログインパスワードを無くすことは出来ません。\n"
                            "先に「日記を暗号化する」のチェックを外して下さい。"));
        return std::nullopt;
    }
    if (tooLong(*typed))
        return std::nullopt;
    // Only the key block is rewritten, in one step: the old password or the new one opens it.
    const SealOutcome changed = withWaitCursor([&] { return m_diary.changePassword(*typed); });
    if (!changed.ok()) {
        ShowMessage(
            QStringLiteral("パスワードを変えられませんでした。今までのパスワードのままです。"
                           "\n%1\n%2")
                .arg(m_diary.file(), SealOutcomeText(changed)),
            ApplicationName(), MessageIcon::Error);
        return std::nullopt;
    }
    return QString();
}
