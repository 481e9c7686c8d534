/*
 * Copies whole trees on top of the single-file copy, in two modes: ShellCopyFolder merges into
 * what is there and reports a failure through its result, while CopyFolderInto needs a fresh top
 * folder and records each failure in the notes. Both first make the destination path, then recurse
 * one level per listed folder.
 */
#include "files/FolderCopy.h"

#include "common/PathKind.h"
#include "files/Paths.h"
#include "files/Subfolders.h"
#include "files/TreeWalks.h"

#include <cerrno>

namespace {

// Copies one entry that is not a folder; one that holds no data is noted as skipped, which is
// no failure.
bool CopyEntry(const QByteArray& source, const QByteArray& target, CopyPermissions permissions,
               CopyNotes& notes)
{
    if (IsSpecialFile(source)) {
        notes.skip(source);
        return true;
    }
    return CopyFileReplacing(source, target, permissions);
}

bool CopyFolder(const QByteArray& source, const QByteArray& target, CopyPermissions permissions,
                CopyNotes& notes)
{
    const int kind = GetPathKindNoFollow(target);
    // Kind 0 means nothing is there, and an existing folder is reused, so the copy merges into it.
    if (kind == 1)
        return false; // a file or link is in the way; writing through a link would leave the tree
    if (kind == 0 && MakeNewFolder(target) != 0)
        return false;
    FolderListing listing(source);
    if (!listing.isOpen())
        return false;
    bool ok = true;
    while (listing.next()) {
        const QByteArray child = target + '/' + listing.name();
        // The recursive call comes first, so once `ok` is false, short-circuiting does not skip
        // copying the remaining entries.
        ok = (listing.isFolder() ? CopyFolder(listing.path(), child, permissions, notes)
                                 : CopyEntry(listing.path(), child, permissions, notes)) &&
             ok;
    }
    return ok;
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
            // The kind is read again after the attempt to make the folder: if that failed, or a
            // file is in the way, the subtree is noted as failed instead of entered.
            if (GetPathKindNoFollow(child) == 0)
                MakeNewFolder(child);
            if (GetPathKindNoFollow(child) == 2)
                CopyFolderNoting(listing.path(), child, notes);
            else
                notes.fail(listing.path());
        } else if (IsSpecialFile(listing.path())) {
            notes.skip(listing.path());
        } else if (!CopyFileReplacing(listing.path(), child)) {
            notes.fail(listing.path(), errno);
        }
    }
}

// Makes `folder` and every missing folder above it; true when it is a folder afterwards.
bool MakeFolderPath(const QByteArray& folder)
{
    if (GetPathKind(folder) == 2)
        return true;
    // Recurses up to the nearest existing folder, then makes each level on the way down: for a/b/c
    // where only a exists, b and then c. EEXIST is accepted, but the final check still rejects a
    // file of that name.
    const QByteArray parent = ParentOf(folder);
    if (!parent.isEmpty() && !MakeFolderPath(parent))
        return false;
    const int made = MakeNewFolder(folder);
    return (made == 0 || made == EEXIST) && GetPathKind(folder) == 2;
}

} // namespace

bool ShellCopyFolder(const QByteArray& source, const QByteArray& destinationFolder,
                     CopyPermissions permissions, CopyNotes& notes)
{
    const int kind = GetPathKind(source);
    // Copying a folder into itself or below it would list the copy as it is being written, so that
    // is refused.
    if (kind == 0 || (kind == 2 && IsSameOrInside(destinationFolder, source)) ||
        !MakeFolderPath(destinationFolder))
        return false;
    const QByteArray target = destinationFolder + '/' + FileNameOf(source);
    return kind == 2 ? CopyFolder(source, target, permissions, notes)
                     : CopyEntry(source, target, permissions, notes);
}

bool CopyFolderInto(const QByteArray& source, const QByteArray& destinationFolder, CopyNotes& notes)
{
    if (GetPathKind(source) != 2 || IsSameOrInside(destinationFolder, source) ||
        !MakeFolderPath(destinationFolder))
        return false;
    const QByteArray target = destinationFolder + '/' + FileNameOf(source);
    // Unlike ShellCopyFolder, an entry already at the target is refused, not merged into.
    if (GetPathKindNoFollow(target) != 0 || MakeNewFolder(target) != 0)
        return false;
    CopyFolderNoting(source, target, notes);
    return true;
}
