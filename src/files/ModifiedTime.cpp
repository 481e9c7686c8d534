/*
 * Reads an entry's last-write time with lstat, so a link is not followed.
 */
#include "files/ModifiedTime.h"

std::optional<timespec> ModifiedTimeOf(const QByteArray& path)
{
    struct stat status;
    if (lstat(path.constData(), &status) != 0)
        return std::nullopt;
    return status.st_mtim;
}
