#include "files/TreeCount.h"

#include "files/FolderListing.h"

bool CountTree(const QByteArray& folder, int& folders, int& files, const EntryFilter& keep)
{
    FolderListing listing(folder);
    bool listed = listing.isOpen();
    while (listing.next()) {
        if (keep && !keep(listing))
            continue;
        if (listing.isFolder()) {
            ++folders;
            listed = CountTree(listing.path(), folders, files, keep) && listed;
        } else {
            ++files;
        }
    }
    return listed;
}
