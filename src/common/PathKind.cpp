#include "common/PathKind.h"

#include <QFileInfo>

int GetPathKind(const QString& path)
{
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')))
        return 0;
    const QFileInfo info(path);
    if (!info.exists())
        return 0;
    return info.isDir() ? 2 : 1;
}
