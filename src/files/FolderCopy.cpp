#include "files/FolderCopy.h"

#include "common/PathKind.h"
#include "files/FileCopy.h"
#include "files/Paths.h"
#include "files/TreeWalks.h"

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

// True for what a listing shows that holds no data a copy could take: a FIFO, a socket or a
// device node.
bool IsSpecialFile(const QByteArray& path)
{
    struct stat status;
    return lstat(path.constData(), &status) == 0 && !S_ISREG(status.st_mode) &&
           !S_ISLNK(status.st_mode) && !S_ISDIR(status.st_mode);
}

void CopyFolderNoting(const QByteArray& source, const QByteArray& target, CopyNotes& notes)
{
    FolderListing listing(source);
    if (!listing.isOpen()) {
        notes.fail(source); // its content cannot be copied
        return;
    }
    while (listing.next()) {
        const QByteArray child = target + '/' + listing.name();
        if (listing.isFolder()) {
            if (GetPathKindNoFollow(child) == 0)
                mkdir(child.constData(), 0777);
            if (GetPathKindNoFollow(child) == 2)
                CopyFolderNoting(listing.path(), child, notes);
            else
                notes.fail(listing.path());
        } else if (!CopyFileReplacing(listing.path(), child)) {
            if (IsSpecialFile(listing.path()))
                notes.skip(listing.path());
            else
                notes.fail(listing.path());
        }
    }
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

bool CopyFolderInto(const QByteArray& source, const QByteArray& destinationFolder, CopyNotes& notes)
{
    if (GetPathKind(source) != 2 || IsSameOrInside(destinationFolder, source) ||
        !MakeFolderPath(destinationFolder))
        return false;
    const QByteArray target = destinationFolder + '/' + FileNameOf(source);
    if (GetPathKindNoFollow(target) != 0 || mkdir(target.constData(), 0777) != 0)
        return false;
    CopyFolderNoting(source, target, notes);
    return true;
}
