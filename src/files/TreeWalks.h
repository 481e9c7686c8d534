#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <dirent.h>
#include <functional>

class WalkProgress;

// One level of a folder, in the order the file system lists it, without "." and "..".
// Hidden entries are listed like any other. A symbolic link is never a folder here, whatever
// it points to, so walks built on this never follow a link into another tree.
// Paths are the file system's own bytes: names from Windows archives are often CP932, and no
// detour through QString brings such a name back unchanged.
class FolderListing
{
public:
    explicit FolderListing(QByteArray folder);
    ~FolderListing();
    Q_DISABLE_COPY_MOVE(FolderListing)

    // False when the folder could not be listed.
    bool isOpen() const { return m_dir != nullptr; }
    // Moves to the next entry; false once the listing is exhausted.
    bool next();
    // The listed folder + "/" + the entry's name.
    const QByteArray& path() const { return m_path; }
    QByteArray name() const { return m_path.mid(m_folder.size() + 1); }
    bool isFolder() const { return m_isFolder; }
    // A symbolic link, to whatever it points.
    bool isLink() const { return m_isLink; }

private:
    DIR* m_dir = nullptr;
    QByteArray m_folder;
    QByteArray m_path;
    bool m_isFolder = false;
    bool m_isLink = false;
};

// Decides, for an entry a walk meets, whether it belongs in the tree; false leaves it out.
using EntryFilter = std::function<bool(const FolderListing& entry)>;

// Adds the folders and the files (links and other entries included) at every depth below
// `folder` to the two counters. Links to folders count as files and are not entered. A folder
// that cannot be listed counts as empty; the result is false when that happened anywhere,
// `folder` itself included, so the caller knows the tree is not fully known. `keep`, when
// given, sees every entry first; one it turns down is neither counted nor entered.
bool CountTree(const QByteArray& folder, int& folders, int& files, const EntryFilter& keep = {});

// Deletes one file or link. When the first attempt fails, the owner gets write permission on
// the entry and on the folder holding it (what stands in the way of a deletion here), and the
// deletion is tried once more.
bool DeleteEntry(const QByteArray& path);

// Deletes a real folder with everything inside, never entering a link, with the same retry for
// each entry and the folder itself; true when the folder itself was removed. A folder that
// cannot be listed is left as it is.
bool DeleteTree(const QByteArray& folder);

// Deletes every entry of the tree at `walkedFolder` whose counterpart under `otherRoot` does
// not exist; entries are named relative to the top-level root of `rootLength` bytes.
// A folder without counterpart is deleted whole and counted as one folder; a folder with one
// is walked. Reports, abort test and failure counting as for MirrorCopyTree.
void PruneTree(qsizetype rootLength, const QByteArray& walkedFolder, const QByteArray& otherRoot,
               int& deletedFolders, int& deletedFiles, WalkProgress& walk);
