/*
 * Splits paths at their last slash and resolves them with realpath.
 */
#include "files/PathParts.h"

#include <climits>
#include <cstdlib>

QString FileNameOf(const QString& path)
{
    // Without a slash lastIndexOf gives -1, so mid(0) is the whole path. "/a" gives name "a" and
    // parent empty.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QByteArray FileNameOf(const QByteArray& path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

QString ParentOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

QByteArray ParentOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray() : path.left(slash);
}

QByteArray CanonicalPath(const QByteArray& path)
{
    // realpath returns null when any step of the path is missing.
    char resolved[PATH_MAX];
    return realpath(path.constData(), resolved) ? QByteArray(resolved) : QByteArray();
}
