#include "files/TreeCount.h"

#include "files/FolderListing.h"

void CountTree(const QByteArray& folder, int& folders, int& files)
{
    FolderListing listing(folder);
    while (listing.next()) {
        if (listing.isFolder()) {
            ++folders;
            CountTree(listing.path(), folders, files);
        } else {
            ++files;
        }
    }
}
