#include "common/DurableFile.h"

#include "common/PathBytes.h"
#include "common/TemporaryNames.h"

#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

// A new file beside `target`, opened for writing; -1 with errno set when none could be made.
int createBeside(const QByteArray& target, mode_t mode, QByteArray& name)
{
    const QByteArray prefix = folderOf(target) + '/' + UnfinishedFilePrefix;
    for (int attempt = 0; attempt < 16; ++attempt) {
        name = prefix + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        const int file = open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (file >= 0 || errno != EEXIST)
            return file;
    }
    return -1;
}

bool writeAll(int file, const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t written = write(file, data, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

} // namespace

int ReplaceFileDurably(const QString& path, QByteArrayView bytes)
{
    const QByteArray target = PathBytesOfText(path);
    struct stat old;
    const mode_t mode =
        stat(target.constData(), &old) == 0 && S_ISREG(old.st_mode) ? old.st_mode & 07777 : 0600;
    QByteArray name;
    const int file = createBeside(target, mode, name);
    if (file < 0)
        return errno;
    // The mode asked at creation passes through the umask; the old file's is what counts.
    fchmod(file, mode);
    int error = 0;
    if (!writeAll(file, bytes.data(), bytes.size()) || fsync(file) != 0)
        error = errno;
    if (close(file) != 0 && error == 0)
        error = errno;
    if (error == 0 && std::rename(name.constData(), target.constData()) != 0)
        error = errno;
    if (error != 0) {
        unlink(name.constData());
        return error;
    }
    // The rename itself is on the disk only once the folder is. A folder that cannot be flushed
    // (some network file systems) leaves that to the system: the new file is in place all the
    // same, and telling the save as failed would be wrong.
    const int folder = open(folderOf(target).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return 0;
}
