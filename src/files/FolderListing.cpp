/*
 * Wraps opendir and readdir to step through one folder's entries.
 */
#include "files/FolderListing.h"

#include "common/PathKind.h"

#include <cstring>

// m_dir is declared before m_folder, so opendir runs on the parameter before it is moved away.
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
        // m_path is built first because the fallback type lookup needs the full path.
        if (entry->d_type == DT_UNKNOWN)
            m_isFolder = GetPathKindNoFollow(m_path) == 2; // some file systems leave the type out
        else
            m_isFolder = entry->d_type == DT_DIR;
        return true;
    }
    return false;
}
