#include "app/InstanceFolder.h"

#include "common/PrivateFiles.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <pwd.h>

namespace {

// The runtime folder's rules: owned by the user, entered by no one else.
bool IsOwnClosedFolder(const struct stat& status)
{
    return S_ISDIR(status.st_mode) && status.st_uid == geteuid() && (status.st_mode & 077) == 0;
}

std::optional<QString> UsableRuntimeFolder()
{
    const QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!QDir::isAbsolutePath(folder))
        return std::nullopt;
    const QByteArray bytes = QFile::encodeName(folder);
    struct stat status;
    if (stat(bytes.constData(), &status) != 0 || !IsOwnClosedFolder(status) ||
        access(bytes.constData(), W_OK | X_OK) != 0)
        return std::nullopt;
    return folder;
}

QString HomeFolder()
{
    const QString home = qEnvironmentVariable("HOME");
    if (QDir::isAbsolutePath(home))
        return home;
    const passwd* user = getpwuid(geteuid());
    return user && user->pw_dir ? QFile::decodeName(user->pw_dir) : QString();
}

QString StateFolder()
{
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (QDir::isAbsolutePath(state))
        return state;
    return HomeFolder() + QStringLiteral("/.local/state");
}

} // namespace

QString InstanceFolderPath()
{
    if (const std::optional<QString> runtime = UsableRuntimeFolder())
        return *runtime;
    return StateFolder() + QStringLiteral("/Velquist");
}

bool PrepareInstanceFolder(const QString& folder, QString* error)
{
    if (!MakePrivateFolderPath(folder)) {
        *error = QStringLiteral("フォルダ %1 を作れませんでした。\nディスクの空きと書き込みの権限"
                                "を確かめて下さい。")
                     .arg(folder);
        return false;
    }
    const QByteArray bytes = QFile::encodeName(folder);
    struct stat status;
    if (stat(bytes.constData(), &status) != 0 || !S_ISDIR(status.st_mode) ||
        status.st_uid != geteuid()) {
        *error = QStringLiteral("フォルダ %1 はほかのユーザーのものです。").arg(folder);
        return false;
    }
    // Open to others, it would let them take the lock's name; it holds nothing else.
    if ((status.st_mode & 077) != 0 && chmod(bytes.constData(), 0700) != 0) {
        *error =
            QStringLiteral("フォルダ %1 をほかのユーザーから閉じられませんでした。").arg(folder);
        return false;
    }
    return true;
}
