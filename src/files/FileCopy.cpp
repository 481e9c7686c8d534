#include "files/FileCopy.h"

#include "common/TemporaryNames.h"
#include "files/Paths.h"

#include <QByteArray>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <optional>

namespace {

// Creates a new entry with a fresh name beside `target` through `create`, which fails with
// EEXIST when the name is taken; returns the name, or an empty one when nothing was created.
QByteArray CreateBeside(const QByteArray& target, const std::function<bool(const char*)>& create)
{
    const QByteArray prefix = ParentOf(target) + '/' + UnfinishedFilePrefix;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QByteArray name =
            prefix + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        if (create(name.constData()))
            return name;
        if (errno != EEXIST)
            break;
    }
    return {};
}

bool WriteAll(int out, const char* data, ssize_t size)
{
    while (size > 0) {
        const ssize_t written = write(out, data, static_cast<size_t>(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

bool CopyBytes(int in, int out, off_t size)
{
    // The kernel copies without a round trip through this process where the file system
    // allows it; anything it refuses goes through a plain read and write.
    off_t copied = 0;
    for (;;) {
        const ssize_t moved = copy_file_range(in, nullptr, out, nullptr, size_t{1} << 30, 0);
        if (moved > 0) {
            copied += moved;
            continue;
        }
        if (moved == 0 && (copied > 0 || size == 0))
            return true;
        if (moved < 0 && errno == EINTR)
            continue;
        if (copied > 0)
            return false;
        break; // not supported here, or nothing moved: fall back
    }
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (!WriteAll(out, buffer, got))
            return false;
    }
}

// The mode the copy of a file with `status` onto `target` gets.
mode_t CopyMode(CopyPermissions permissions, const struct stat& status, const QByteArray& target)
{
    constexpr mode_t ownerOnly = 0600;
    switch (permissions) {
    case CopyPermissions::Source:
        break;
    case CopyPermissions::OwnerOnly:
        return ownerOnly;
    case CopyPermissions::Target: {
        struct stat replaced;
        if (lstat(target.constData(), &replaced) == 0 && S_ISREG(replaced.st_mode))
            return replaced.st_mode & 07777;
        return ownerOnly;
    }
    }
    return status.st_mode & 07777;
}

// A FAT or NTFS disk brought from Windows keeps no Unix permissions and refuses them; the
// copy is whole all the same. Set even for an owner-only copy: the umask may have taken the
// owner's own bits from the temporary file.
bool PermissionsSet(int out, mode_t mode)
{
    return fchmod(out, mode) == 0 || errno == EPERM || errno == ENOSYS || errno == EOPNOTSUPP;
}

// The target of the link at `path`, whose status says how long it is; nullopt, with errno
// set, when it cannot be read or changed since it was looked at.
std::optional<QByteArray> LinkTarget(const QByteArray& path, const struct stat& status)
{
    QByteArray target(status.st_size > 0 ? status.st_size + 1 : 256, Qt::Uninitialized);
    const ssize_t length =
        readlink(path.constData(), target.data(), static_cast<size_t>(target.size()));
    if (length < 0)
        return std::nullopt;
    if (length >= target.size()) {
        errno = EAGAIN;
        return std::nullopt;
    }
    target.truncate(length);
    return target;
}

// Removes a temporary name after a failure, keeping the failure's errno.
void Discard(const QByteArray& temporary)
{
    const int error = errno;
    unlink(temporary.constData());
    errno = error;
}

bool CopyLink(const QByteArray& source, const struct stat& status, const QByteArray& target)
{
    const std::optional<QByteArray> destination = LinkTarget(source, status);
    if (!destination)
        return false;
    const QByteArray temporary = CreateBeside(
        target, [&](const char* name) { return symlink(destination->constData(), name) == 0; });
    if (temporary.isEmpty())
        return false;
    // A link's times are cosmetic: failing to set them does not fail the copy.
    const struct timespec times[2] = {status.st_atim, status.st_mtim};
    utimensat(AT_FDCWD, temporary.constData(), times, AT_SYMLINK_NOFOLLOW);
    if (rename(temporary.constData(), target.constData()) == 0)
        return true;
    Discard(temporary);
    return false;
}

bool CopyRegularFile(const QByteArray& source, const QByteArray& target,
                     CopyPermissions permissions)
{
    const int in = open(source.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (in < 0)
        return false;
    struct stat status;
    const bool statusRead = fstat(in, &status) == 0;
    if (!statusRead || !S_ISREG(status.st_mode)) {
        const int error = statusRead ? EINVAL : errno; // not a file now: replaced meanwhile
        close(in);
        errno = error;
        return false;
    }
    int out = -1;
    const QByteArray temporary = CreateBeside(target, [&](const char* name) {
        out = open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        return out >= 0;
    });
    if (temporary.isEmpty()) {
        const int error = errno;
        close(in);
        errno = error;
        return false;
    }
    const struct timespec times[2] = {status.st_atim, status.st_mtim};
    bool ok = CopyBytes(in, out, status.st_size) &&
              PermissionsSet(out, CopyMode(permissions, status, target)) &&
              futimens(out, times) == 0;
    int error = ok ? 0 : errno;
    // A disk that fills up as the cache is written out may say so only here.
    if (close(out) != 0 && ok) {
        ok = false;
        error = errno;
    }
    close(in);
    if (ok && rename(temporary.constData(), target.constData()) != 0) {
        ok = false;
        error = errno;
    }
    if (ok)
        return true;
    errno = error;
    Discard(temporary);
    return false;
}

} // namespace

bool CopyFileReplacing(const QByteArray& source, const QByteArray& target,
                       CopyPermissions permissions)
{
    struct stat status;
    if (lstat(source.constData(), &status) != 0)
        return false;
    if (S_ISLNK(status.st_mode))
        return CopyLink(source, status, target);
    if (S_ISREG(status.st_mode))
        return CopyRegularFile(source, target, permissions);
    errno = EINVAL;
    return false;
}

bool WriteNewFile(const QByteArray& target, const std::function<bool(const ByteSink&)>& fill)
{
    struct stat existing;
    if (lstat(target.constData(), &existing) == 0) {
        errno = EEXIST;
        return false;
    }
    int out = -1;
    const QByteArray temporary = CreateBeside(target, [&](const char* name) {
        out = open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        return out >= 0;
    });
    if (temporary.isEmpty())
        return false;
    int error = 0;
    bool ok = fill([&](const char* data, qint64 size) {
        if (WriteAll(out, data, static_cast<ssize_t>(size)))
            return true;
        error = errno;
        return false;
    });
    if (ok && !PermissionsSet(out, 0600)) {
        ok = false;
        error = errno;
    }
    if (close(out) != 0 && ok) {
        ok = false;
        error = errno;
    }
    // Never over a file that came meanwhile; a file system that cannot promise that (FAT
    // from Windows) had the look above.
    if (ok && renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, target.constData(),
                        RENAME_NOREPLACE) != 0) {
        if (errno == EINVAL || errno == ENOSYS) {
            if (rename(temporary.constData(), target.constData()) != 0) {
                ok = false;
                error = errno;
            }
        } else {
            ok = false;
            error = errno;
        }
    }
    if (ok)
        return true;
    errno = error;
    Discard(temporary);
    return false;
}

bool IsSymbolicLink(const QByteArray& path)
{
    struct stat status;
    return lstat(path.constData(), &status) == 0 && S_ISLNK(status.st_mode);
}

bool IsSpecialFile(const QByteArray& path)
{
    struct stat status;
    return lstat(path.constData(), &status) == 0 && !S_ISREG(status.st_mode) &&
           !S_ISLNK(status.st_mode) && !S_ISDIR(status.st_mode);
}

bool SameLink(const QByteArray& one, const QByteArray& other)
{
    struct stat first;
    struct stat second;
    if (lstat(one.constData(), &first) != 0 || lstat(other.constData(), &second) != 0 ||
        !S_ISLNK(first.st_mode) || !S_ISLNK(second.st_mode) ||
        first.st_mtim.tv_sec != second.st_mtim.tv_sec ||
        first.st_mtim.tv_nsec != second.st_mtim.tv_nsec)
        return false;
    const std::optional<QByteArray> firstTarget = LinkTarget(one, first);
    const std::optional<QByteArray> secondTarget = LinkTarget(other, second);
    return firstTarget && secondTarget && *firstTarget == *secondTarget;
}

bool IsUnfinishedCopyName(const QByteArray& name)
{
    return name.startsWith(UnfinishedFilePrefix);
}
