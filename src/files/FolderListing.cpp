#include "files/FolderListing.h"

#include <sys/stat.h>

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
        m_path = m_folder + '/' + entry->d_name;
        if (entry->d_type == DT_UNKNOWN)
            m_isFolder = GetEntryKind(m_path) == 2; // some file systems leave the type out
        else
            m_isFolder = entry->d_type == DT_DIR;
        return true;
    }
    return false;
}

int GetEntryKind(const QByteArray& path)
{
    if (path.isEmpty() || path.endsWith('/'))
        return 0;
    struct stat status;
    if (lstat(path.constData(), &status) != 0)
        return 0;
    return S_ISDIR(status.st_mode) ? 2 : 1;
}
