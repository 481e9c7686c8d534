#include "TreeFixture.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

QStringList RecordingProgress::texts() const
{
    QStringList result;
    for (const QString& call : calls) {
        if (call.startsWith(QStringLiteral("text ")))
            result.append(call.mid(5));
    }
    return result;
}

QString ScratchTemplate()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/scratch-XXXXXX");
}

QByteArray Native(const QString& path)
{
    return QFile::encodeName(path);
}

void WriteFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write a fixture file");
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void SetModified(const QString& path, qint64 seconds)
{
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    if (utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) != 0)
        qFatal("cannot set a fixture time");
}

qint64 ModifiedNanoseconds(const QString& path)
{
    struct stat status;
    if (lstat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
}

namespace {

QMap<QString, QByteArray> Describe(const QString& root, bool withFolderStatus)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat status;
        lstat(QFile::encodeName(path).constData(), &status);
        QByteArray description;
        if (S_ISLNK(status.st_mode)) {
            char target[4096];
            const ssize_t length =
                readlink(QFile::encodeName(path).constData(), target, sizeof target);
            description = "link " + QByteArray(target, length < 0 ? 0 : length);
        } else if (S_ISDIR(status.st_mode)) {
            description = "folder";
            if (withFolderStatus)
                description += ' ' + QByteArray::number(status.st_mode, 8);
        } else {
            description =
                "file " + QByteArray::number(status.st_mode, 8) + ' ' +
                QByteArray::number(ModifiedNanoseconds(path)) + ' ' +
                QCryptographicHash::hash(ReadFile(path), QCryptographicHash::Sha1).toHex();
        }
        if (withFolderStatus && S_ISDIR(status.st_mode))
            description += ' ' + QByteArray::number(ModifiedNanoseconds(path));
        entries.insert(path.mid(root.size() + 1), description);
    }
    return entries;
}

} // namespace

QMap<QString, QByteArray> Snapshot(const QString& root)
{
    return Describe(root, true);
}

QMap<QString, QByteArray> ContentSnapshot(const QString& root)
{
    return Describe(root, false);
}

bool KeepsExtendedAttributes(const QString& folder)
{
    const QString probe = folder + QStringLiteral("/.xattr-probe");
    WriteFile(probe, "x");
    const bool kept = setxattr(QFile::encodeName(probe).constData(), "user.probe", "1", 1, 0) == 0;
    QFile::remove(probe);
    return kept;
}
