/*
 * Picks the folder for the single-instance lock and makes it usable. That is the runtime folder
 * when it passes the checks, or else a Velquist folder under the state folder. The checks use
 * lstat or an O_NOFOLLOW descriptor, so a symbolic link at the folder's name is never taken for
 * the folder itself.
 */
#include "app/InstanceFolder.h"

#include "common/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <pwd.h>

namespace {

bool IsOwnFolder(const struct stat& status)
{
    return S_ISDIR(status.st_mode) && status.st_uid == geteuid();
}

// The runtime folder's rules: owned by the user, entered by no one else.
bool IsOwnClosedFolder(const struct stat& status)
{
    // 077 covers the read, write and enter bits of group and others, and any one of them set fails
    // the check.
    return IsOwnFolder(status) && (status.st_mode & 077) == 0;
}

std::optional<QString> UsableRuntimeFolder()
{
    const QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!QDir::isAbsolutePath(folder))
        return std::nullopt;
    const QByteArray bytes = QFile::encodeName(folder);
    struct stat status;
    // lstat rejects a link named by XDG_RUNTIME_DIR rather than following it, and the folder must
    // also be writable and enterable.
    if (lstat(bytes.constData(), &status) != 0 || !IsOwnClosedFolder(status) ||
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
    // The runtime folder is used as it is, while the state folder gets a subfolder named Velquist.
    return StateFolder() + QStringLiteral("/Velquist");
}

bool PrepareInstanceFolder(const QString& folder, QString* error)
{
    const QByteArray bytes = QFile::encodeName(folder);
    const QString notOwn = QStringLiteral("フォルダ %1 はほかのユーザーのものです。").arg(folder);
    struct stat found;
    // Anything at the name that is not the user's own folder is cleared first, and only a failed
    // clear is reported as another user's folder.
    if (lstat(bytes.constData(), &found) == 0 && !IsOwnFolder(found) && !ClearEntry(bytes)) {
        *error = notOwn;
        return false;
    }
    if (!MakePrivateFolderPath(folder)) {
        *error = QStringLiteral("フォルダ %1 を作れませんでした。\nディスクの空きと書き込みの権限"
                                "を確かめて下さい。")
                     .arg(folder);
        return false;
    }
    // Checked and closed through one descriptor of the folder itself, never through a link.
    const int descriptor = open(bytes.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat status;
    if (descriptor < 0 || fstat(descriptor, &status) != 0 || !IsOwnFolder(status)) {
        if (descriptor >= 0)
            close(descriptor);
        *error = notOwn;
        return false;
    }
    // Open to others, it would let them take the lock's name; it holds nothing else.
    const bool closed = (status.st_mode & 077) == 0 || fchmod(descriptor, 0700) == 0;
    close(descriptor);
    if (!closed) {
        *error =
            QStringLiteral("フォルダ %1 をほかのユーザーから閉じられませんでした。").arg(folder);
        return false;
    }
    return true;
}

bool ClearEntry(const QByteArray& path)
{
    struct stat status;
    if (lstat(path.constData(), &status) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(status.st_mode))
        return unlink(path.constData()) == 0 || errno == ENOENT;
    // Renaming a folder within its own folder needs no right to the folder itself.
    for (int attempt = 0; attempt < 8; ++attempt) {
        // Each try uses a fresh random 64-bit number in hex, so a taken aside name is retried
        // under another, up to 8 times.
        const QByteArray aside =
            path + ".moved-" + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
        if (rename(path.constData(), aside.constData()) == 0)
            return true;
        // These errors mean the aside name is already taken, and any other error ends the
        // attempts.
        if (errno != EEXIST && errno != ENOTEMPTY && errno != ENOTDIR)
            return false;
    }
    return false;
}
