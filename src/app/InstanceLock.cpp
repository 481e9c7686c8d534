#include "app/InstanceLock.h"

#include "app/InstanceFolder.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

bool IsOwnFile(const struct stat& status)
{
    return S_ISREG(status.st_mode) && status.st_uid == geteuid();
}

// Moves what is at `path` out of the way when it is not a file of the user's own (a folder,
// a socket, a link, a file of root's). Only the user and root can write in the lock's folder,
// so nothing else can put it back.
bool ClearForeignEntry(const QByteArray& path)
{
    struct stat status;
    return lstat(path.constData(), &status) == 0 && !IsOwnFile(status) && ClearEntry(path);
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

InstanceLock::InstanceLock(QString path) : m_path(std::move(path)) {}

InstanceLock::~InstanceLock()
{
    if (m_file < 0)
        return;
    // Removed while still locked: a copy starting now finds either this file locked or none.
    unlink(QFile::encodeName(m_path).constData());
    close(m_file);
}

InstanceLock::Result InstanceLock::take()
{
    const QByteArray path = QFile::encodeName(m_path);
    for (int attempt = 0; attempt < 8; ++attempt) {
        // Close-on-exec: a program started from the launcher must not keep the lock alive.
        const int file =
            open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (file < 0) {
            const int error = errno;
            if (ClearForeignEntry(path))
                continue;
            m_error = qt_error_string(error);
            return Result::Failed;
        }
        struct stat opened;
        if (fstat(file, &opened) != 0 || !IsOwnFile(opened)) {
            close(file);
            if (ClearForeignEntry(path))
                continue;
            m_error = QStringLiteral("ロックファイルではないものがあります。");
            return Result::Failed;
        }
        if (flock(file, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            close(file);
            if (error == EWOULDBLOCK)
                return Result::HeldByAnother;
            m_error = qt_error_string(error);
            return Result::Failed;
        }
        // The copy that held it may have removed the file as it ended: then the lock taken is
        // on a file no one else can find, and the one at the name now is the one that counts.
        struct stat named;
        if (stat(path.constData(), &named) == 0 && SameFile(named, opened)) {
            m_file = file;
            m_error.clear();
            return Result::Taken;
        }
        close(file);
    }
    m_error = QStringLiteral("ロックファイルが作られては消されています。");
    return Result::Failed;
}
