/*
 * Reads a small file whole, or replaces it through ReplaceFileDurably, converting paths between
 * text and bytes so that names that are not UTF-8 survive. Failures travel as errno values that
 * SystemErrorText turns into the message.
 */
#include "common/WholeFile.h"

#include "common/DurableFile.h"
#include "common/PathBytes.h"
#include "common/ResolvedPath.h"
#include "common/SystemErrorText.h"

#include <QFile>

#include <sys/stat.h>

#include <cerrno>

std::optional<QByteArray> ReadWholeFile(const QString& path)
{
    QFile file;
    if (!OpenPathForReading(file, path))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    // An error part-way through discards the bytes already read.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

bool ReplaceWholeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    // A link is followed, so that the file it names is replaced rather than the link.
    QByteArray target = PathBytesOfText(path);
    struct stat status;
    int failed = 0;
    // Only a link at the path itself is resolved; when lstat fails, as for a file not made yet,
    // the path goes on as given.
    if (lstat(target.constData(), &status) == 0 && S_ISLNK(status.st_mode)) {
        target = ResolvedPath(target);
        // ResolvedPath is empty for a looping or unreadable link, reported here as ELOOP.
        if (target.isEmpty())
            failed = ELOOP;
    }
    if (failed == 0)
        failed = ReplaceFileDurably(PathTextOfBytes(target), bytes);
    if (failed != 0 && error)
        *error = SystemErrorText(failed);
    return failed == 0;
}
