#include "files/FolderCopy.h"

#include "common/PathKind.h"
#include "files/FileCopy.h"
#include "files/FolderListing.h"
#include "files/FolderOverlap.h"
#include "files/PathParts.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace {

bool CopyFolder(const QString& source, const QString& target)
{
    const int kind = GetEntryKind(target);
    if (kind == 1)
        return false; // a file or link is in the way; writing through a link would leave the tree
    if (kind == 0 && mkdir(QFile::encodeName(target).constData(), 0777) != 0)
        return false;
    FolderListing listing(source);
    if (!listing.isOpen())
        return false;
    bool ok = true;
    while (listing.next()) {
        const QString child = target + QLatin1Char('/') + FileNameOf(listing.path());
        ok = (listing.isFolder() ? CopyFolder(listing.path(), child)
                                 : CopyFileReplacing(listing.path(), child)) &&
             ok;
    }
    return ok;
}

} // namespace

bool ShellCopyFolder(const QString& source, const QString& destinationFolder)
{
    const int kind = GetPathKind(source);
    if (kind == 0 || (kind == 2 && IsSameOrInside(destinationFolder, source)) ||
        !QDir().mkpath(destinationFolder))
        return false;
    const QString target = destinationFolder + QLatin1Char('/') + FileNameOf(source);
    return kind == 2 ? CopyFolder(source, target) : CopyFileReplacing(source, target);
}
