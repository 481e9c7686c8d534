/*
 * Runs --encrypt and --decrypt. RunEncryptionCommand finds the data folder, takes the
 * single-instance lock, removes unfinished leftovers and opens the diary, then hands it to
 * encryptDiary or decryptDiary. Both check the diary's state, ask for the password through
 * OpenDiaryForCommand and call TurnEncryptionOn or TurnEncryptionOff. The EncryptionChange they
 * get back becomes one line on `out`, or a reason and an exit code through failed.
 */
#include "app/EncryptionCommand.h"

#include "app/CommandDiary.h"
#include "app/ExitCode.h"
#include "app/SingleInstance.h"
#include "app/Startup.h"
#include "common/PasswordVerifier.h"
#include "common/PathBytes.h"
#include "common/ProfileFile.h"
#include "common/Settings.h"
#include "common/SystemErrorText.h"
#include "files/JobLeftovers.h"
#include "store/Diary.h"
#include "store/DiaryEncryption.h"
#include "ui/SealedDiaryText.h"

#include <QFile>
#include <QTextStream>

namespace {

// How a change that did not go through ends: the reason, and its exit code.
int failed(const EncryptionChange& change, const DataFolder& folder, QTextStream& err)
{
    // An unwritten settings file is reported first, and it wins over whatever the diary's result
    // says.
    if (!change.settingsWritten) {
        err << QStringLiteral("設定ファイルを書き込めませんでした：")
            << ShownText(folder.settingsFile()) << '\n';
        return ExitWriteFailed;
    }
    err << SealOutcomeText(change.diary) << '\n';
    // A nonzero fileError means a write failed, which gives ExitWriteFailed; any other diary
    // failure gives ExitDataUnusable.
    if (change.diary.fileError != 0)
        return ExitWriteFailed;
    return ExitDataUnusable;
}

int encryptDiary(Diary& diary, PasswordPrompt& prompt, QTextStream& out, QTextStream& err)
{
    const DataFolder& folder = diary.folder();
    // Checked before anything is asked, so an already sealed diary is refused without a prompt.
    if (diary.isSealed()) {
        err << QStringLiteral("日記は既に暗号化されています：") << ShownText(diary.file()) << '\n';
        return ExitBadArguments;
    }
    const DiaryDatabaseState state = diary.prepare();
    if (state.problem != DiaryDatabaseProblem::None) {
        err << DatabaseProblemText(state) << '\n';
        return ExitDataUnusable;
    }
    ProfileFile settings(folder.settingsFile());
    // Turning encryption on needs the login password, so without one set the command is refused
    // before prompting.
    if (Settings::word(settings).isEmpty()) {
        err << QStringLiteral("ログインパスワードが設定されていません。暗号化するには、先に設定画面"
                              "でログインパスワードを設定してください。\n");
        return ExitBadArguments;
    }
    QString password;
    if (const int refused = OpenDiaryForCommand(diary, prompt, err, &password); refused != ExitDone)
        return refused;
    // The seal is made from the password just checked, and a nullopt is reported as
    // SealFailure::NoMemory.
    const std::optional<DiarySeal> seal = DiarySeal::make(password);
    if (!seal) {
        err << SealFailureText(SealFailure::NoMemory) << '\n';
        return ExitDataUnusable;
    }
    const EncryptionChange change = TurnEncryptionOn(diary, settings, *seal);
    // A diary that did not get sealed ends through failed, which reports the settings file first
    // when it also went unwritten.
    if (!change.diary.ok())
        return failed(change, folder, err);
    out << QStringLiteral("日記を暗号化しました：") << ShownText(diary.file()) << '\n';
    // Sealed all the same: the verifier left beside it goes at the next unlock.
    if (!change.settingsWritten)
        return failed(change, folder, err);
    return ExitDone;
}

int decryptDiary(Diary& diary, PasswordPrompt& prompt, QTextStream& out, QTextStream& err)
{
    // Decrypting a plain diary gets the same refusal as encrypting twice, ExitBadArguments.
    if (!diary.isSealed()) {
        err << QStringLiteral("日記は暗号化されていません：") << ShownText(diary.file()) << '\n';
        return ExitBadArguments;
    }
    QString password;
    if (const int refused = OpenDiaryForCommand(diary, prompt, err, &password); refused != ExitDone)
        return refused;
    // Here the diary is opened with the password before prepare, the reverse of encryptDiary's
    // order.
    const DiaryDatabaseState state = diary.prepare();
    if (state.problem != DiaryDatabaseProblem::None) {
        err << DatabaseProblemText(state) << '\n';
        return ExitDataUnusable;
    }
    ProfileFile settings(diary.folder().settingsFile());
    // The diary's password stays the login password.
    const EncryptionChange change = TurnEncryptionOff(diary, settings, password);
    if (!change.ok())
        return failed(change, diary.folder(), err);
    out << QStringLiteral("日記の暗号化を解除しました：") << ShownText(diary.file()) << '\n';
    return ExitDone;
}

} // namespace

int RunEncryptionCommand(bool encrypt, const QString& dataFolder, const QString& documents,
                         const QString& instanceName, PasswordPrompt& prompt, QTextStream& out,
                         QTextStream& err)
{
    const std::optional<DataFolder> folder = CommandDataFolder(dataFolder, documents, err);
    if (!folder)
        return ExitDataUnusable;
    // The program holds the diary in memory and would write it back over the change.
    SingleInstance instance(instanceName);
    // For example, when a copy of the program is already running, the result is HeldByAnotherCopy,
    // and the command ends with ExitBadArguments before the data folder is touched.
    switch (instance.acquire()) {
    case SingleInstance::Acquired::Yes:
        break;
    case SingleInstance::Acquired::HeldByAnotherCopy:
        err << QStringLiteral("Velquist が起動しています。終了してから、もう一度実行してください。"
                              "\n");
        return ExitBadArguments;
    case SingleInstance::Acquired::LockFailed:
        err << QStringLiteral("二重起動を防ぐためのロックファイルを使えませんでした：")
            << ShownText(instance.lockFilePath()) << QStringLiteral("：") << instance.errorString()
            << '\n';
        return ExitBadArguments;
    }
    // What a save or a change killed half-way left would travel with the next backup.
    RemoveUnfinishedFilesIn(PathBytesOfText(folder->path()));
    Diary diary(*folder, Diary::PatientBusyWaitMs);
    // Both run while `instance` is still in scope, after the unfinished files are removed.
    return encrypt ? encryptDiary(diary, prompt, out, err) : decryptDiary(diary, prompt, out, err);
}
