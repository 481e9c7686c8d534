/*
 * Counts a tree by recursing through FolderListing, which never marks a link as a folder, so links
 * count as files and are never entered.
 */
#include "files/TreeCount.h"

#include "files/FolderListing.h"

bool CountTree(const QByteArray& folder, int& folders, int& files)
{
    FolderListing listing(folder);
    bool listed = listing.isOpen();
    while (listing.next()) {
        if (listing.isFolder()) {
            ++folders;
            listed = CountTree(listing.path(), folders, files) && listed;
        } else {
            ++files;
        }
    }
    return listed;
}
