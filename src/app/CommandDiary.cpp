/*
 * Finds the data folder a command works on, then checks it before any diary is opened: the folder
 * exists, it holds a regular database file, and the typed password matches where a login password
 * is set. Each check writes its reason on `err` and returns an ExitCode, where ExitDone means the
 * command may go on. Callers chain the checks and stop at the first other value.
 */
#include "app/CommandDiary.h"

#include "app/PasswordPrompt.h"
#include "app/Startup.h"
#include "common/PasswordVerifier.h"
#include "common/PathBytes.h"
#include "common/PathKind.h"
#include "common/ProfileFile.h"
#include "common/Settings.h"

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

// stat follows symbolic links, so a link to a regular file counts as File, and a stat that fails
// for any reason counts as Missing.
DatabaseKind databaseKind(const DataFolder& folder)
{
    struct stat status;
    if (stat(PathBytesOfText(folder.databaseFile()).constData(), &status) != 0 ||
        S_ISDIR(status.st_mode))
        return DatabaseKind::Missing;
    return S_ISREG(status.st_mode) ? DatabaseKind::File : DatabaseKind::NotAFile;
}

} // namespace

std::optional<DataFolder> CommandDataFolder(const QString& given, const QString& documents,
                                            QTextStream& err)
{
    // Only when both are empty is there nothing to use, and a --data value always wins over the
    // Documents folder.
    if (given.isEmpty() && documents.isEmpty()) {
        err << QStringLiteral("ドキュメントフォルダが見つかりません。--data でデータフォルダを指定"
                              "してください。\n");
        return std::nullopt;
    }
    return given.isEmpty() ? DataFolder(documents) : DataFolder::at(QDir::cleanPath(given));
}

int CheckCommandDatabase(const DataFolder& folder, QTextStream& err)
{
    // Checked before the database, so a wrong --data is reported as a missing folder rather than a
    // missing database.
    if (GetPathKind(PathBytesOfText(folder.path())) != 2) {
        err << QStringLiteral("データフォルダがありません：") << ShownText(folder.path()) << '\n';
        return ExitDataUnusable;
    }
    switch (databaseKind(folder)) {
    case DatabaseKind::Missing:
        err << QStringLiteral("データベースがありません：") << ShownText(folder.databaseFile())
            << '\n';
        return ExitDataUnusable;
    case DatabaseKind::NotAFile:
        err << QStringLiteral("データベースが通常のファイルではありません：")
            << ShownText(folder.databaseFile()) << '\n';
        return ExitDataUnusable;
    case DatabaseKind::File:
        break;
    }
    return ExitDone;
}

int CheckCommandPassword(const DataFolder& folder, PasswordPrompt& prompt, QTextStream& err)
{
    const ProfileFile settings(folder.settingsFile());
    const QString verifier = Settings::word(settings);
    // An empty verifier means no login password is set, so nothing is asked.
    if (verifier.isEmpty())
        return ExitDone;
    if (!IsPasswordVerifier(verifier)) {
        err << OldFormPasswordText(ShownText(folder.settingsFile())) << '\n';
        return ExitWrongPassword;
    }
    // Flushed so what was already written shows before the prompt waits on the terminal.
    err.flush();
    const std::optional<QString> typed = prompt.askPassword();
    // A nullopt from the prompt is refused the same way as a wrong password.
    if (!typed || !PasswordMatches(verifier, *typed)) {
        err << QStringLiteral("パスワードが違います。\n");
        return ExitWrongPassword;
    }
    return ExitDone;
}
