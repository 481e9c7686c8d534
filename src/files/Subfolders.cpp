/*
 * Folder helpers for the folder picker. They list a folder's subfolders as raw name bytes, test
 * for any visible subfolder, join child paths, make owner-only folders, and build the picker's
 * places: home first, then each mounted disk sorted by label. The removable-media roots come from
 * the current user's login name.
 */
#include "files/Subfolders.h"

#include "common/PathKind.h"
#include "common/WindowsText.h"
#include "files/TreeWalks.h"

#include <QCollator>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <pwd.h>

namespace {

constexpr mode_t ownerOnly = 0700;

} // namespace

QList<QByteArray> SubfolderNames(const QByteArray& folder)
{
    QList<QByteArray> names;
    FolderListing listing(folder);
    while (listing.next()) {
        // A link counts by what it points to: a folder reached through it can be chosen.
        if (listing.isFolder() || GetPathKind(listing.path()) == 2)
            names.append(listing.name());
    }
    return names;
}

bool HasVisibleSubfolder(const QByteArray& folder)
{
    FolderListing listing(folder);
    while (listing.next()) {
        // Hidden names are skipped before any path lookup, so they cost no extra file system call.
        if (listing.name().startsWith('.'))
            continue;
        if (listing.isFolder() || (listing.isLink() && GetPathKind(listing.path()) == 2))
            return true;
    }
    return false;
}

QByteArray ChildPath(const QByteArray& folder, const QByteArray& name)
{
    // Avoids "//" after the root: "/" and "media" give "/media", while "/home/u" and "x" give
    // "/home/u/x".
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

int MakeNewFolder(const QByteArray& path)
{
    // The error number from mkdir is returned as it is; the chmod result below is not looked at.
    if (mkdir(path.constData(), ownerOnly) != 0)
        return errno;
    // The umask may have taken bits away, never added any; a disk without Unix permissions
    // refuses this, and that is no failure.
    chmod(path.constData(), ownerOnly);
    return 0;
}

QList<FolderPlace> FolderPlaces(const QByteArray& home, const QList<QByteArray>& mediaRoots)
{
    // Home stays first whatever its label; only the disks are sorted.
    QList<FolderPlace> places{{QStringLiteral("ホーム"), home}};
    QList<FolderPlace> disks;
    for (const QByteArray& root : mediaRoots) {
        for (const QByteArray& name : SubfolderNames(root))
            disks.append({ReadableFileName(name), ChildPath(root, name)});
    }
    QCollator collator;
    // Numeric mode sorts "disk2" before "disk10".
    collator.setNumericMode(true);
    std::sort(disks.begin(), disks.end(), [&](const FolderPlace& a, const FolderPlace& b) {
        return collator.compare(a.label, b.label) < 0;
    });
    return places + disks;
}

QList<QByteArray> RemovableMediaRoots()
{
    const passwd* user = getpwuid(getuid());
    // With no account entry for the user, there are no roots, and FolderPlaces lists home alone.
    if (!user || !user->pw_name)
        return {};
    const QByteArray name(user->pw_name);
    // Both roots are returned whether or not they exist; a missing one simply lists no subfolders.
    return {"/media/" + name, "/run/media/" + name};
}
