#include "files/MirrorCopy.h"

#include "common/PathKind.h"
#include "files/ArchiveMark.h"
#include "files/FileCopy.h"
#include "files/FolderCopy.h"
#include "files/ModifiedTime.h"
#include "files/Paths.h"
#include "files/TreeWalks.h"

#include <cerrno>

namespace {

bool ModifiedLater(const QByteArray& source, const QByteArray& destination)
{
    const std::optional<timespec> from = ModifiedTimeOf(source);
    const std::optional<timespec> to = ModifiedTimeOf(destination);
    if (!from || !to)
        return false;
    return from->tv_sec > to->tv_sec || (from->tv_sec == to->tv_sec && from->tv_nsec > to->tv_nsec);
}

bool SelectedForCopy(JobKind kind, const QByteArray& source, const QByteArray& destination)
{
    if (GetPathKindNoFollow(destination) == 0)
        return true;
    if (kind == JobKind::UpdateBackup) {
        // A link can carry no mark; its backup copy tells whether it changed.
        if (IsSymbolicLink(source))
            return !SameLink(source, destination);
        return HasArchiveAttribute(source);
    }
    if (kind == JobKind::Restore)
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

void MirrorCopyTree(JobKind kind, qsizetype rootLength, const QByteArray& sourceFolder,
                    const QByteArray& destinationRoot, int& folders, int& files, WalkProgress& walk)
{
    FolderListing listing(sourceFolder);
    if (!listing.isOpen()) {
        walk.countFailure(sourceFolder); // its content cannot be copied
        return;
    }
    // A backup mirrors the data folder's modes; what a restore brings into the data folder is
    // made as the program makes its files there.
    const CopyPermissions permissions =
        kind == JobKind::Restore ? CopyPermissions::Target : CopyPermissions::Source;
    while (!walk.abortRequested() && listing.next()) {
        const QByteArray& source = listing.path();
        const QByteArray destination = destinationRoot + '/' + source.mid(rootLength + 1);
        walk.countEntry();
        if (listing.isFolder()) {
            if (GetPathKindNoFollow(destination) == 2) {
                MirrorCopyTree(kind, rootLength, source, destinationRoot, folders, files, walk);
            } else if (ShellCopyFolder(source, ParentOf(destination), permissions, walk.notes())) {
                if (kind == JobKind::Restore)
                    ClearArchiveAttributes(destination);
                ++folders;
            } else {
                walk.countFailure(destination);
            }
        } else if (IsSpecialFile(source)) {
            walk.countSkip(source);
        } else if (SelectedForCopy(kind, source, destination)) {
            if (CopyFileReplacing(source, destination, permissions)) {
                ClearArchiveAttribute(kind == JobKind::UpdateBackup ? source : destination);
                ++files;
            } else {
                walk.countFailure(destination, errno);
            }
        }
        walk.report();
    }
}
