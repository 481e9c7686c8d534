#include "files/FolderOverlap.h"

#include "common/PathKind.h"
#include "files/PathParts.h"

namespace {

// The canonical form of a path that may not exist yet: that of its nearest existing folder
// with the missing rest appended.
QByteArray CanonicalPathOf(const QByteArray& path)
{
    QByteArray existing = path;
    QByteArray rest;
    while (!existing.isEmpty() && GetPathKind(existing) == 0) {
        rest.prepend('/' + FileNameOf(existing));
        existing = ParentOf(existing);
    }
    const QByteArray canonical = CanonicalPath(existing);
    return canonical.isEmpty() ? QByteArray() : canonical + rest;
}

} // namespace

bool IsSameOrInside(const QByteArray& folder, const QByteArray& root)
{
    const QByteArray canonicalFolder = CanonicalPathOf(folder);
    const QByteArray canonicalRoot = CanonicalPath(root);
    if (canonicalRoot.isEmpty() || canonicalFolder.isEmpty())
        return false;
    // The file system's root holds everything.
    const QByteArray rootWithSlash =
        canonicalRoot.endsWith('/') ? canonicalRoot : canonicalRoot + '/';
    return canonicalFolder == canonicalRoot || canonicalFolder.startsWith(rootWithSlash);
}

bool FoldersOverlap(const QByteArray& one, const QByteArray& other)
{
    return IsSameOrInside(one, other) || IsSameOrInside(other, one);
}
