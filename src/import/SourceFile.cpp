/*
 * Reads source files within MaxSourceFileBytes and builds places for reports. ReadSourceFile
 * returns the whole contents or a reason, and ReadFileStart returns the first bytes. ShownPath and
 * PlaceAtOffset give the path, line and column a person reads.
 */
#include "import/SourceFile.h"

#include "common/SystemErrorText.h"
#include "common/WindowsText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

std::optional<QByteArray> ReadSourceFile(const QByteArray& path, QString* reason)
{
    // O_NONBLOCK keeps the open call from waiting on a FIFO with no writer, and the regular-file
    // check below then turns the FIFO away.
    const int fd = open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        *reason = QStringLiteral("開けません（%1）").arg(SystemErrorText(errno));
        return std::nullopt;
    }
    struct stat status
    {
    };
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        *reason = QStringLiteral("ファイルではありません");
        return std::nullopt;
    }
    if (status.st_size > MaxSourceFileBytes) {
        close(fd);
        *reason = TooLargeReason(status.st_size);
        return std::nullopt;
    }
    // The file may grow while it is read; the limit holds for what is read, too.
    QByteArray bytes(qsizetype(status.st_size) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            // The buffer doubles up to the limit plus one, so a full buffer past the limit means
            // more than the limit was read; with a limit of 8, a filled buffer of 9 is refused.
            if (bytes.size() > MaxSourceFileBytes) {
                close(fd);
                *reason = TooLargeReason(bytes.size());
                return std::nullopt;
            }
            bytes.resize(qMin<qsizetype>(bytes.size() * 2, MaxSourceFileBytes + 1));
        }
        const ssize_t got = read(fd, bytes.data() + filled, size_t(bytes.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int error = errno;
            close(fd);
            *reason = QStringLiteral("読めません（%1）").arg(SystemErrorText(error));
            return std::nullopt;
        }
        if (got == 0)
            break;
        filled += got;
    }
    close(fd);
    bytes.truncate(filled);
    return bytes;
}

QByteArray ReadFileStart(const QByteArray& path, qsizetype size)
{
    const int fd = open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return {};
    struct stat status
    {
    };
    QByteArray bytes;
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        bytes.resize(size);
        ssize_t got;
        do {
            // Only one read is made, so the result can be shorter than size even when the file is
            // longer; any failure gives empty bytes.
            got = read(fd, bytes.data(), size_t(size));
        } while (got < 0 && errno == EINTR);
        bytes.truncate(got > 0 ? got : 0);
    }
    close(fd);
    return bytes;
}

QString TooLargeReason(qint64 size)
{
    const qint64 megabyte = 1024 * 1024;
    // The file size is rounded up and the limit rounded down, so 1048577 bytes show as 2 MB.
    return QStringLiteral("大きすぎます（%1 MB。読めるのは %2 MB までです）")
        .arg((size + megabyte - 1) / megabyte)
        .arg(MaxSourceFileBytes / megabyte);
}

QString ShownPath(const QByteArray& path)
{
    return ReadablePath(path);
}

ImportPlace PlaceAtOffset(const QByteArray& path, const QByteArray& bytes, qsizetype offset,
                          const QString& reason)
{
    offset = qBound<qsizetype>(0, offset, bytes.size());
    // The line starts after the last LF before the offset, and its number is the count of LFs
    // before that point plus one.
    const qsizetype lineStart = offset == 0 ? 0 : bytes.lastIndexOf('\n', offset - 1) + 1;
    const int line = int(QByteArrayView(bytes).first(lineStart).count('\n')) + 1;
    const int column =
        int(QString::fromUtf8(bytes.constData() + lineStart, offset - lineStart).size()) + 1;
    return ImportPlace{ShownPath(path), line, column, reason};
}
