#include "files/FolderCopy.h"

#include "common/PathKind.h"
#include "files/FileCopy.h"
#include "files/FolderListing.h"
#include "files/FolderOverlap.h"
#include "files/PathParts.h"

#include <sys/stat.h>

#include <cerrno>

namespace {

bool CopyFolder(const QByteArray& source, const QByteArray& target)
{
    const int kind = GetPathKindNoFollow(target);
    if (kind == 1)
        return false; // a file or link is in the way; writing through a link would leave the tree
    if (kind == 0 && mkdir(target.constData(), 0777) != 0)
        return false;
    FolderListing listing(source);
    if (!listing.isOpen())
        return false;
    bool ok = true;
    while (listing.next()) {
        const QByteArray child = target + '/' + listing.name();
        ok = (listing.isFolder() ? CopyFolder(listing.path(), child)
                                 : CopyFileReplacing(listing.path(), child)) &&
             ok;
    }
    return ok;
}

// Makes `folder` and every missing folder above it; true when it is a folder afterwards.
bool MakeFolderPath(const QByteArray& folder)
{
    if (GetPathKind(folder) == 2)
        return true;
    const QByteArray parent = ParentOf(folder);
    if (!parent.isEmpty() && !MakeFolderPath(parent))
        return false;
    return (mkdir(folder.constData(), 0777) == 0 || errno == EEXIST) && GetPathKind(folder) == 2;
}

} // namespace

bool ShellCopyFolder(const QByteArray& source, const QByteArray& destinationFolder)
{
    const int kind = GetPathKind(source);
    if (kind == 0 || (kind == 2 && IsSameOrInside(destinationFolder, source)) ||
        !MakeFolderPath(destinationFolder))
        return false;
    const QByteArray target = destinationFolder + '/' + FileNameOf(source);
    return kind == 2 ? CopyFolder(source, target) : CopyFileReplacing(source, target);
}
