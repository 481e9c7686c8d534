#include "files/ArchiveMark.h"

#include <QByteArray>
#include <QFile>

#include <sys/stat.h>
#include <sys/xattr.h>

namespace {

constexpr char kMarkName[] = "user.velquist.backup";

QByteArray ModificationStamp(const struct stat& status)
{
    return QByteArray::number(static_cast<qlonglong>(status.st_mtim.tv_sec)) + '.' +
           QByteArray::number(static_cast<qlonglong>(status.st_mtim.tv_nsec));
}

} // namespace

bool HasArchiveAttribute(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status;
    if (lstat(name.constData(), &status) != 0)
        return false;
    const QByteArray stamp = ModificationStamp(status);
    char stored[64];
    const ssize_t size = lgetxattr(name.constData(), kMarkName, stored, sizeof stored);
    if (size < 0)
        return true; // never backed up, or no attributes on this file system
    return QByteArray(stored, static_cast<qsizetype>(size)) != stamp;
}

bool ClearArchiveAttribute(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status;
    if (lstat(name.constData(), &status) != 0)
        return false;
    const QByteArray stamp = ModificationStamp(status);
    return lsetxattr(name.constData(), kMarkName, stamp.constData(),
                     static_cast<size_t>(stamp.size()), 0) == 0;
}
