#include "files/MirrorCopy.h"

#include "common/PathKind.h"
#include "files/ArchiveMark.h"
#include "files/FileCopy.h"
#include "files/FolderCopy.h"
#include "files/ModifiedTime.h"
#include "files/Paths.h"
#include "files/TreeWalks.h"

namespace {

bool ModifiedLater(const QByteArray& source, const QByteArray& destination)
{
    const std::optional<timespec> from = ModifiedTimeOf(source);
    const std::optional<timespec> to = ModifiedTimeOf(destination);
    if (!from || !to)
        return false;
    return from->tv_sec > to->tv_sec || (from->tv_sec == to->tv_sec && from->tv_nsec > to->tv_nsec);
}

bool SelectedForCopy(QChar job, const QByteArray& source, const QByteArray& destination)
{
    if (GetPathKindNoFollow(destination) == 0)
        return true;
    if (job == QLatin1Char('B'))
        return HasArchiveAttribute(source);
    if (job == QLatin1Char('R'))
        return ModifiedLater(source, destination);
    return false;
}

// A restored file counts as backed up, copied alone or in a whole folder: otherwise the first
// backup after a restore would copy the whole restored tree once more.
void ClearArchiveAttributes(const QByteArray& folder)
{
    FolderListing listing(folder);
    while (listing.next()) {
        if (listing.isFolder())
            ClearArchiveAttributes(listing.path());
        else
            ClearArchiveAttribute(listing.path());
    }
}

} // namespace

void MirrorCopyTree(QChar job, qsizetype rootLength, const QByteArray& sourceFolder,
                    const QByteArray& destinationRoot, int& folders, int& files, WalkProgress& walk)
{
    FolderListing listing(sourceFolder);
    if (!listing.isOpen()) {
        walk.countFailure(sourceFolder); // its content cannot be copied
        return;
    }
    while (!walk.abortRequested() && listing.next()) {
        const QByteArray& source = listing.path();
        const QByteArray destination = destinationRoot + '/' + source.mid(rootLength + 1);
        walk.countEntry();
        if (listing.isFolder()) {
            if (GetPathKindNoFollow(destination) == 2) {
                MirrorCopyTree(job, rootLength, source, destinationRoot, folders, files, walk);
            } else if (ShellCopyFolder(source, ParentOf(destination))) {
                if (job == QLatin1Char('R'))
                    ClearArchiveAttributes(destination);
                ++folders;
            } else {
                walk.countFailure(destination);
            }
        } else if (SelectedForCopy(job, source, destination)) {
            if (CopyFileReplacing(source, destination)) {
                ClearArchiveAttribute(job == QLatin1Char('B') ? source : destination);
                ++files;
            } else {
                walk.countFailure(destination);
            }
        }
        walk.report();
    }
}
