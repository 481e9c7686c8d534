#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <dirent.h>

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

private:
    DIR* m_dir = nullptr;
    QByteArray m_folder;
    QByteArray m_path;
    bool m_isFolder = false;
};
