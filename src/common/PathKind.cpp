/*
 * Classifies a path as absent, file or folder via stat or, not following links, lstat.
 */
#include "common/PathKind.h"

#include <QFile>

#include <sys/stat.h>

namespace {

int KindOf(const QByteArray& path, int (*statusOf)(const char*, struct stat*))
{
    // A trailing slash gives 0 even for a folder, so "/tmp/" is nothing.
    if (path.isEmpty() || path.endsWith('/'))
        return 0;
    struct stat status;
    if (statusOf(path.constData(), &status) != 0)
        return 0;
    return S_ISDIR(status.st_mode) ? 2 : 1;
}

} // namespace

int GetPathKind(const QString& path)
{
    return GetPathKind(QFile::encodeName(path));
}

int GetPathKind(const QByteArray& path)
{
    return KindOf(path, stat);
}

int GetPathKindNoFollow(const QByteArray& path)
{
    return KindOf(path, lstat);
}
