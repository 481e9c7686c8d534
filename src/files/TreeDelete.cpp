/*
 * Deletes single entries and whole real folders bottom-up. A failed removal gets one retry after
 * the owner is given write permission on the entry and on its parent, since removing an entry
 * needs write access to the folder that holds it.
 */
#include "files/TreeDelete.h"

#include "common/PathKind.h"
#include "files/FolderListing.h"
#include "files/PathParts.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A link's own mode is never checked, and changing it would change what it points to.
void GiveOwnerWrite(const QByteArray& path)
{
    struct stat status;
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits as they were, and
    // adds only the owner-write bit.
    if (lstat(path.constData(), &status) == 0 && !S_ISLNK(status.st_mode))
        chmod(path.constData(), (status.st_mode & 07777) | S_IWUSR);
}

bool RemoveWithRetry(const QByteArray& path, bool isFolder)
{
    const auto attempt = [&] {
        return (isFolder ? rmdir(path.constData()) : unlink(path.constData())) == 0;
    };
    if (attempt())
        return true;
    GiveOwnerWrite(ParentOf(path));
    GiveOwnerWrite(path);
    return attempt();
}

} // namespace

bool DeleteEntry(const QByteArray& path)
{
    return RemoveWithRetry(path, false);
}

bool DeleteTree(const QByteArray& folder)
{
    // The kind is read without following links, so a link to a folder is refused rather than
    // emptied through.
    if (GetPathKindNoFollow(folder) != 2)
        return false;
    {
        // The scope closes the directory handle before the folder itself is removed. Failures
        // inside are not counted; the final rmdir fails if anything is left.
        FolderListing listing(folder);
        if (!listing.isOpen())
            return false;
        while (listing.next()) {
            if (listing.isFolder())
                DeleteTree(listing.path());
            else
                DeleteEntry(listing.path());
        }
    }
    return RemoveWithRetry(folder, true);
}
