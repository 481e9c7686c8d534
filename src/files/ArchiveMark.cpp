#include "files/ArchiveMark.h"

#include "files/ModifiedTime.h"

#include <QByteArray>

#include <sys/xattr.h>

namespace {

constexpr char kMarkName[] = "user.velquist.backup";

// The file's current modification time as the mark stores it; false when the status cannot
// be read.
bool CurrentStamp(const QByteArray& name, QByteArray& stamp)
{
    const std::optional<timespec> modified = ModifiedTimeOf(name);
    if (!modified)
        return false;
    stamp = QByteArray::number(static_cast<qlonglong>(modified->tv_sec)) + '.' +
            QByteArray::number(static_cast<qlonglong>(modified->tv_nsec));
    return true;
}

} // namespace

bool HasArchiveAttribute(const QByteArray& path)
{
    QByteArray stamp;
    if (!CurrentStamp(path, stamp))
        return false;
    char stored[64];
    const ssize_t size = lgetxattr(path.constData(), kMarkName, stored, sizeof stored);
    if (size < 0)
        return true; // never backed up, or no attributes on this file system
    return QByteArray(stored, static_cast<qsizetype>(size)) != stamp;
}

bool ClearArchiveAttribute(const QByteArray& path)
{
    QByteArray stamp;
    if (!CurrentStamp(path, stamp))
        return false;
    return lsetxattr(path.constData(), kMarkName, stamp.constData(),
                     static_cast<size_t>(stamp.size()), 0) == 0;
}
