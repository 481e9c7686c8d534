#include "files/TreeDelete.h"

#include "files/FolderListing.h"
#include "files/PathParts.h"

#include <QByteArray>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace {

void GiveOwnerWrite(const QByteArray& path)
{
    struct stat status;
    if (lstat(path.constData(), &status) == 0 &&
        !S_ISLNK(status.st_mode)) // a link's own mode is never checked
        chmod(path.constData(), (status.st_mode & 07777) | S_IWUSR);
}

bool RemoveWithRetry(const QString& path, bool isFolder)
{
    const QByteArray name = QFile::encodeName(path);
    const auto remove = [&] {
        return (isFolder ? rmdir(name.constData()) : unlink(name.constData())) == 0;
    };
    if (remove())
        return true;
    GiveOwnerWrite(QFile::encodeName(ParentOf(path)));
    GiveOwnerWrite(name);
    return remove();
}

} // namespace

bool DeleteEntry(const QString& path)
{
    return RemoveWithRetry(path, false);
}

bool DeleteTree(const QString& folder)
{
    if (GetEntryKind(folder) != 2)
        return false;
    {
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
