#include "common/PathKind.h"

#include <QFile>

#include <sys/stat.h>

int GetPathKind(const QString& path)
{
    return GetPathKind(QFile::encodeName(path));
}

int GetPathKind(const QByteArray& path)
{
    if (path.isEmpty() || path.endsWith('/'))
        return 0;
    struct stat status;
    if (stat(path.constData(), &status) != 0)
        return 0;
    return S_ISDIR(status.st_mode) ? 2 : 1;
}
