#include "files/FolderListing.h"

#include <QFile>

#include <sys/stat.h>

#include <cstring>

FolderListing::FolderListing(const QString& folder)
    : m_dir(opendir(QFile::encodeName(folder).constData())), m_folder(folder)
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
        m_path = m_folder + QLatin1Char('/') + QFile::decodeName(entry->d_name);
        if (entry->d_type == DT_UNKNOWN)
            m_isFolder = GetEntryKind(m_path) == 2; // some file systems leave the type out
        else
            m_isFolder = entry->d_type == DT_DIR;
        return true;
    }
    return false;
}

int GetEntryKind(const QString& path)
{
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')))
        return 0;
    struct stat status;
    if (lstat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    return S_ISDIR(status.st_mode) ? 2 : 1;
}
