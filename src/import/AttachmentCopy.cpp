/*
 * Copies one imported attachment into a day's folder. The name is checked first, then WriteNewFile
 * pulls the bytes through a sink, either from a plain file via readFile or from a zip entry. Read
 * failures keep their own reason, apart from write failures.
 */
#include "import/AttachmentCopy.h"

#include "common/SystemErrorText.h"
#include "files/FileCopy.h"
#include "files/Subfolders.h"
#include "import/SourceFile.h"
#include "import/ZipArchive.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// The file's bytes to `sink`, within the limit of a source file.
bool readFile(const QByteArray& path, const ByteSink& sink, QString* reason)
{
    // O_NOFOLLOW refuses a link at the path itself, and fstat then rejects anything that is not a
    // regular file.
    const int in = open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (in < 0) {
        *reason = QStringLiteral("開けません（%1）").arg(SystemErrorText(errno));
        return false;
    }
    struct stat status
    {
    };
    if (fstat(in, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(in);
        *reason = QStringLiteral("ファイルではありません");
        return false;
    }
    char buffer[64 * 1024];
    qint64 total = 0;
    // Each pass ends one of four ways. EINTR retries. An error, or a running total past
    // MaxSourceFileBytes, sets a reason. A sink that refuses leaves the reason empty. End of file
    // returns true. The limit is checked before bytes reach the sink.
    for (;;) {
        const ssize_t got = read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            *reason = QStringLiteral("読めません（%1）").arg(SystemErrorText(errno));
        else if ((total += got) > MaxSourceFileBytes)
            *reason = TooLargeReason(total);
        else if (got > 0 && !sink(buffer, got))
            *reason = QString();
        else if (got > 0)
            continue;
        close(in);
        return got == 0;
    }
}

} // namespace

bool IsPlainAttachmentName(const QString& name)
{
    return !name.isEmpty() && !name.startsWith(QLatin1Char('.')) &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

AttachmentCopy CopyImportAttachment(const ImportAttachment& attachment, const QByteArray& folder)
{
    AttachmentCopy copy;
    if (!IsPlainAttachmentName(attachment.name)) {
        copy.reason = QStringLiteral("ファイル名が正しくありません");
        return copy;
    }
    const QByteArray target = ChildPath(folder, QFile::encodeName(attachment.name));
    QString readReason;
    const bool written = WriteNewFile(target, [&](const ByteSink& sink) {
        if (attachment.archiveEntry.isEmpty())
            return readFile(attachment.sourcePath, sink, &readReason);
        const ZipArchive archive(attachment.sourcePath);
        if (!archive.isOpen()) {
            readReason = archive.openError();
            return false;
        }
        const qint64 index = archive.find(attachment.archiveEntry);
        const ZipArchive::Entry entry = index >= 0 ? archive.entry(index) : ZipArchive::Entry();
        if (index < 0 || entry.link || entry.folder || !ZipArchive::IsSafeName(entry.name)) {
            readReason = QStringLiteral("zip の中にファイルとしてありません");
            return false;
        }
        return archive.read(index, MaxSourceFileBytes, sink, &readReason);
    });
    // An empty readReason means the failure came from writing, so errno from the writer separates
    // an existing file from a write error.
    if (written)
        copy.end = AttachmentCopy::End::Copied;
    else if (!readReason.isEmpty())
        copy.reason = readReason;
    else if (errno == EEXIST)
        copy.end = AttachmentCopy::End::AlreadyThere;
    else
        copy.reason = QStringLiteral("書き込めません（%1）").arg(SystemErrorText(errno));
    return copy;
}
