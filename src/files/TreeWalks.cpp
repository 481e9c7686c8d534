/*
 * FolderListing wraps opendir and readdir, giving one entry at a time with its byte path and its
 * folder and link flags. The flags come from the directory entry's type, or from lstat when the
 * file system leaves the type out. CountTree, DeleteTree and PruneTree recurse through it, and
 * since a link is never a folder, none of them follows a link. PruneTree compares each entry with
 * the same relative path under another root and deletes what has no counterpart. It tallies
 * entries and failures on WalkProgress and checks its abort request before each entry.
 */
#include "files/TreeWalks.h"

#include "common/PathKind.h"
#include "files/Paths.h"
#include "files/WalkProgress.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

FolderListing::FolderListing(QByteArray folder)
    : m_dir(opendir(folder.constData())), m_folder(std::move(folder))
{
}

FolderListing::~FolderListing()
{
    if (m_dir)
        closedir(m_dir);
}

bool FolderListing::next()
{
    if (!m_dir)
        return false;
    while (const dirent* entry = readdir(m_dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        // The path is rebuilt for each entry; name() recovers the name by cutting off the folder
        // and its slash.
        m_path = m_folder + '/' + entry->d_name;
        if (entry->d_type == DT_UNKNOWN) {
            // Some file systems leave the type out.
            struct stat info = {};
            // lstat rather than stat, so a link is reported as a link and not as what it points
            // to. When lstat fails, both flags stay false and the entry is treated as a plain
            // file.
            const bool known = lstat(m_path.constData(), &info) == 0;
            m_isFolder = known && S_ISDIR(info.st_mode);
            m_isLink = known && S_ISLNK(info.st_mode);
        } else {
            m_isFolder = entry->d_type == DT_DIR;
            m_isLink = entry->d_type == DT_LNK;
        }
        return true;
    }
    return false;
}

bool CountTree(const QByteArray& folder, int& folders, int& files, const EntryFilter& keep)
{
    FolderListing listing(folder);
    bool listed = listing.isOpen();
    while (listing.next()) {
        // The filter runs before counting, so a folder it turns down adds nothing, not even its
        // contents.
        if (keep && !keep(listing))
            continue;
        if (listing.isFolder()) {
            ++folders;
            // The recursive call comes before `&& listed`, so subfolders are still counted after
            // an earlier failure.
            listed = CountTree(listing.path(), folders, files, keep) && listed;
        } else {
            ++files;
        }
    }
    return listed;
}

namespace {

// A link's own mode is never checked, and changing it would change what it points to.
void GiveOwnerWrite(const QByteArray& path)
{
    struct stat status;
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
    if (GetPathKindNoFollow(folder) != 2)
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

void PruneTree(qsizetype rootLength, const QByteArray& walkedFolder, const QByteArray& otherRoot,
               int& deletedFolders, int& deletedFiles, WalkProgress& walk)
{
    FolderListing listing(walkedFolder);
    // A folder that cannot be listed counts as one failure, and nothing inside it is deleted.
    if (!listing.isOpen()) {
        walk.countFailure(walkedFolder); // what it holds cannot be checked
        return;
    }
    // The abort request is checked before each entry; a stopped walk leaves the remaining entries
    // untouched.
    while (!walk.abortRequested() && listing.next()) {
        const QByteArray& entry = listing.path();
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
            if (DeleteEntry(entry))
                ++deletedFiles;
            else
                walk.countFailure(entry);
        }
        // Progress is reported after each entry, whether it was kept, walked or deleted.
        walk.report();
    }
}
