#include "common/PrivateFiles.h"

#include "common/PathKind.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr mode_t PrivateFolderMode = 0700;
constexpr mode_t PrivateFileMode = 0600;

bool MakePrivateFolderBytes(const QByteArray& folder)
{
    if (GetPathKind(folder) == 2)
        return true;
    const qsizetype slash = folder.lastIndexOf('/');
    if (slash > 0 && !MakePrivateFolderBytes(folder.left(slash)))
        return false;
    if (mkdir(folder.constData(), PrivateFolderMode) == 0) {
        // A umask can only take bits away; one that took the owner's would leave a folder
        // the program cannot use. Refused on disks without Unix permissions, which is fine.
        chmod(folder.constData(), PrivateFolderMode);
        return true;
    }
    return errno == EEXIST && GetPathKind(folder) == 2; // made meanwhile by another process
}

} // namespace

bool MakePrivateFolderPath(const QString& folder)
{
    QByteArray bytes = QFile::encodeName(folder);
    while (bytes.size() > 1 && bytes.endsWith('/'))
        bytes.chop(1);
    return !bytes.isEmpty() && MakePrivateFolderBytes(bytes);
}

bool MakePrivateFile(const QString& file)
{
    const QByteArray bytes = QFile::encodeName(file);
    const int made =
        open(bytes.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, PrivateFileMode);
    if (made < 0)
        return errno == EEXIST && GetPathKind(bytes) == 1;
    fchmod(made, PrivateFileMode); // as for folders above
    return close(made) == 0;
}
