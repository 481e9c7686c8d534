/*
 * Deletes what the other side no longer has, walking the tree depth first. Each entry's
 * counterpart is found by replacing the top-level root's prefix with otherRoot. A missing
 * counterpart means deletion; an existing folder counterpart means walking into it.
 */
#include "files/PruneTree.h"

#include "common/PathKind.h"
#include "files/FolderListing.h"
#include "files/TreeDelete.h"

void PruneTree(qsizetype rootLength, const QByteArray& walkedFolder, const QByteArray& otherRoot,
               int& deletedFolders, int& deletedFiles, WalkProgress& walk)
{
    FolderListing listing(walkedFolder);
    if (!listing.isOpen()) {
        walk.countFailure(walkedFolder); // what it holds cannot be checked
        return;
    }
    while (!walk.abortRequested() && listing.next()) {
        const QByteArray& entry = listing.path();
        // The slash after the root is skipped: with root "/b" (length 2), entry "/b/x/y" maps to
        // otherRoot + "/x/y". Not following links, a dangling link still counts as a counterpart.
        const bool counterpartExists =
            GetPathKindNoFollow(otherRoot + '/' + entry.mid(rootLength + 1)) != 0;
        walk.countEntry();
        if (listing.isFolder()) {
            if (counterpartExists)
                PruneTree(rootLength, entry, otherRoot, deletedFolders, deletedFiles, walk);
            else if (DeleteTree(entry))
                ++deletedFolders;
            else
                walk.countFailure(entry);
        } else if (!counterpartExists) {
            // Any entry that is not a folder is removed on its own when unmatched.
            if (DeleteEntry(entry))
                ++deletedFiles;
            else
                walk.countFailure(entry);
        }
        walk.report();
    }
}
