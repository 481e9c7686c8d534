#include "files/FolderOverlap.h"

#include "files/PathParts.h"

#include <QFileInfo>

namespace {

// The canonical form of a path that may not exist yet: that of its nearest existing folder
// with the missing rest appended.
QString CanonicalPathOf(const QString& path)
{
    QString existing = path;
    QString rest;
    while (!existing.isEmpty() && !QFileInfo::exists(existing)) {
        rest.prepend(QLatin1Char('/') + FileNameOf(existing));
        existing = ParentOf(existing);
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    return canonical.isEmpty() ? QString() : canonical + rest;
}

} // namespace

bool IsSameOrInside(const QString& folder, const QString& root)
{
    const QString canonicalFolder = CanonicalPathOf(folder);
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    if (canonicalRoot.isEmpty() || canonicalFolder.isEmpty())
        return false;
    // The file system's root holds everything.
    const QString rootWithSlash =
        canonicalRoot.endsWith(QLatin1Char('/')) ? canonicalRoot : canonicalRoot + QLatin1Char('/');
    return canonicalFolder == canonicalRoot || canonicalFolder.startsWith(rootWithSlash);
}

bool FoldersOverlap(const QString& one, const QString& other)
{
    return IsSameOrInside(one, other) || IsSameOrInside(other, one);
}
