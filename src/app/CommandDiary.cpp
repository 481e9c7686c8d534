#include "app/CommandDiary.h"

#include "app/ExitCode.h"
#include "app/PasswordPrompt.h"
#include "app/Startup.h"
#include "common/PasswordVerifier.h"
#include "common/PathBytes.h"
#include "common/PathKind.h"
#include "common/ProfileFile.h"
#include "common/Settings.h"
#include "store/Diary.h"
#include "ui/SealedDiaryText.h"

#include <QDir>
#include <QTextStream>

#include <sys/stat.h>

namespace {

enum class DatabaseKind
{
    Missing, // a folder of that name counts as no database, as it always has
    File,
    NotAFile, // a named pipe, socket or device: SQLite would wait on a pipe for a writer
};

DatabaseKind databaseKind(const DataFolder& folder)
{
    struct stat status;
    if (stat(PathBytesOfText(folder.databaseFile()).constData(), &status) != 0 ||
        S_ISDIR(status.st_mode))
        return DatabaseKind::Missing;
    return S_ISREG(status.st_mode) ? DatabaseKind::File : DatabaseKind::NotAFile;
}

int wrongPassword(QTextStream& err)
{
    err << SealFailureText(SealFailure::WrongPassword) << '\n';
    return ExitWrongPassword;
}

} // namespace

std::optional<DataFolder> CommandDataFolder(const QString& given, const QString& documents,
                                            QTextStream& err)
{
    if (given.isEmpty() && documents.isEmpty()) {
        err << QStringLiteral("ドキュメントフォルダが見つかりません。--data でデータフォルダを指定"
                              "してください。\n");
        return std::nullopt;
    }
    const DataFolder folder =
        given.isEmpty() ? DataFolder(documents) : DataFolder::at(QDir::cleanPath(given));
    if (GetPathKind(PathBytesOfText(folder.path())) != 2) {
        err << QStringLiteral("データフォルダがありません：") << ShownText(folder.path()) << '\n';
        return std::nullopt;
    }
    switch (databaseKind(folder)) {
    case DatabaseKind::Missing:
        err << QStringLiteral("データベースがありません：") << ShownText(folder.databaseFile())
            << '\n';
        return std::nullopt;
    case DatabaseKind::NotAFile:
        err << QStringLiteral("データベースが通常のファイルではありません：")
            << ShownText(folder.databaseFile()) << '\n';
        return std::nullopt;
    case DatabaseKind::File:
        break;
    }
    return folder;
}

int OpenDiaryForCommand(Diary& diary, PasswordPrompt& prompt, QTextStream& err, QString* typed)
{
    if (typed)
        typed->clear();
    const auto ask = [&]() -> std::optional<QString> {
        err.flush();
        std::optional<QString> answer = prompt.askPassword();
        if (answer && typed)
            *typed = *answer;
        return answer;
    };
    if (diary.isLocked()) {
        // What can be known without the password is told before it is asked.
        const DiaryDatabaseState state = diary.prepare();
        if (state.problem != DiaryDatabaseProblem::None) {
            err << DatabaseProblemText(state) << '\n';
            return ExitDataUnusable;
        }
        const std::optional<QString> answer = ask();
        if (!answer)
            return wrongPassword(err);
        const SealOutcome unlocked = diary.unlock(*answer);
        if (unlocked.failure == SealFailure::WrongPassword)
            return wrongPassword(err);
        if (!unlocked.ok()) {
            err << SealOutcomeText(unlocked) << '\n';
            return ExitDataUnusable;
        }
        return ExitDone;
    }
    if (diary.fileKind() == DiaryFileKind::Neither) {
        err << NotADiaryFileText() << '\n';
        return ExitDataUnusable;
    }
    const QString verifier = Settings::word(ProfileFile(diary.folder().settingsFile()));
    if (verifier.isEmpty() || diary.isSealed())
        return ExitDone;
    if (!IsPasswordVerifier(verifier)) {
        err << OldFormPasswordText(ShownText(diary.folder().settingsFile())) << '\n';
        return ExitWrongPassword;
    }
    const std::optional<QString> answer = ask();
    if (!answer || !PasswordMatches(verifier, *answer))
        return wrongPassword(err);
    return ExitDone;
}
