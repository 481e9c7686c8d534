/*
 * Writes a diary export to a path, choosing the way by what the path names. A missing or regular
 * file gets a hidden temporary file beside its resolved target, which is synced and renamed over
 * the target only on success. A character device or named pipe is written into directly. Both
 * ways, and the descriptor entry point, go through writeInto, which strips NUL characters, runs
 * the format's writer over a DescriptorDevice and flushes it. It then turns the device's first
 * error number, or else the writer's end, into an ExportOutcome, so a system error wins over the
 * writer's own result.
 */
#include "export/DiaryExport.h"

#include "common/PathBytes.h"
#include "common/ResolvedPath.h"
#include "common/SystemErrorText.h"
#include "export/CsvExport.h"
#include "export/DescriptorDevice.h"
#include "export/HtmlExport.h"
#include "export/MarkdownExport.h"
#include "export/PdfExport.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

ExportOutcome failed(int errnum)
{
    return {ExportEnd::Failed, SystemErrorText(errnum)};
}

// A NUL ends the text for many readers of Markdown, HTML and CSV, and means nothing in a diary.
QList<DiaryEntry> withoutNul(const QList<DiaryEntry>& days)
{
    // Works on a copy so the caller's days stay as they are; only fields that hold a NUL are
    // changed.
    QList<DiaryEntry> clean = days;
    for (DiaryEntry& day : clean) {
        for (QString* text :
             {&day.dateId, &day.title, &day.diary, &day.weather, &day.free, &day.feel}) {
            if (text->contains(QChar(0)))
                text->remove(QChar(0));
        }
    }
    return clean;
}

WriteEnd writeFormat(ExportFormat format, const QList<DiaryEntry>& days, const ExportTarget& target,
                     const QString& linkFolder, QIODevice& device, const ExportProgress& progress)
{
    switch (format) {
    case ExportFormat::Markdown:
        return WriteTextExport(MarkdownExport(), days, device, progress);
    case ExportFormat::Html: {
        // HTML gets the data folder as an absolute path, so its attachment links can be made
        // relative to linkFolder.
        const HtmlExport html(target.look, QFileInfo(target.dataFolder).absoluteFilePath(),
                              linkFolder);
        return WriteTextExport(html, days, device, progress);
    }
    case ExportFormat::Pdf:
        return WritePdfExport(days, target.look, device, progress);
    case ExportFormat::Csv:
        return WriteTextExport(CsvExport(), days, device, progress);
    }
    // An ExportFormat value outside the four cases ends as WriteFailed.
    return WriteEnd::WriteFailed;
}

// Writes into `descriptor`; `linkFolder` is the folder the HTML links start from.
ExportOutcome writeInto(int descriptor, ExportFormat format, const QList<DiaryEntry>& days,
                        const ExportTarget& target, const QString& linkFolder,
                        const ExportProgress& progress)
{
    DescriptorDevice device(descriptor);
    const WriteEnd end =
        writeFormat(format, withoutNul(days), target, linkFolder, device, progress);
    // finish() must run before failure() is read, since the last gathered bytes are only written
    // here; its return value is not needed because a failure is also kept in failure().
    device.finish();
    if (device.failure() != 0)
        return failed(device.failure());
    switch (end) {
    case WriteEnd::Done:
        return {ExportEnd::Done, QString()};
    case WriteEnd::Stopped:
        return {ExportEnd::Cancelled, QString()};
    case WriteEnd::WriteFailed:
        break;
    }
    // A writer that failed without any system error behind it gets this general message.
    return {ExportEnd::Failed, QStringLiteral("書き出しの途中で失敗しました")};
}

// A new file beside `finalPath` under a hidden name, made as a new file is (umask applied).
int openTemporary(const QByteArray& finalPath, QByteArray& temporary)
{
    // The folder is everything before the last slash, but at least one byte: "/a/b.md" gives "/a",
    // and "/x" gives "/", because lastIndexOf returns 0 there.
    const QByteArray folder = finalPath.left(qMax(qsizetype(1), finalPath.lastIndexOf('/')));
    // O_EXCL makes a name already taken fail with EEXIST, and only then is another random name
    // tried, up to 100 times; any other failure returns -1 at once with errno still set.
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = folder + "/.velquist-export-" +
                    QByteArray::number(QRandomGenerator::global()->generate(), 16);
        const int descriptor =
            open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    return -1;
}

ExportOutcome replaceWhenComplete(const QByteArray& path, const struct stat* existing,
                                  ExportFormat format, const QList<DiaryEntry>& days,
                                  const ExportTarget& target, const ExportProgress& progress)
{
    // Through a link the file it points at is replaced, and the link stays.
    const QByteArray finalPath = ResolvedPath(path);
    if (finalPath.isEmpty())
        return failed(ELOOP);
    QByteArray temporary;
    const int descriptor = openTemporary(finalPath, temporary);
    // errno is still the one set by the failed open in openTemporary.
    if (descriptor < 0)
        return failed(errno);
    // HTML links are made relative to the folder of the path as given, not of the resolved file,
    // so they start from where the output was named.
    ExportOutcome outcome;
    // An existing file's permission bits, including setuid, setgid and sticky (07777), are copied
    // before anything is written, so the rename keeps them; a new file keeps the mode from the
    // umask.
    if (existing && fchmod(descriptor, existing->st_mode & 07777) != 0)
        outcome = failed(errno);
    else
        outcome = writeInto(descriptor, format, days, target,
                            QFileInfo(target.outputPath).absolutePath(), progress);
    // The disk may refuse what it took into its cache only now.
    if (outcome.end == ExportEnd::Done && fsync(descriptor) != 0)
        outcome = failed(errno);
    // A failing close can report a write error, so it is checked too; only a success is turned
    // into a failure, so an earlier error stays the one reported.
    if (close(descriptor) != 0 && outcome.end == ExportEnd::Done)
        outcome = failed(errno);
    // rename replaces the target in one step, so a reader sees either the old file or the complete
    // new one.
    if (outcome.end == ExportEnd::Done && rename(temporary.constData(), finalPath.constData()) != 0)
        outcome = failed(errno);
    // On failure or cancellation the hidden file is removed; the target was never touched.
    if (outcome.end != ExportEnd::Done)
        unlink(temporary.constData());
    return outcome;
}

// Opens a named pipe for writing. Without a reader open() waits until one comes: whoever
// waits is told first, since nothing else would show why nothing happens.
int openPipe(const QByteArray& path, const ReaderWait& waitingForReader)
{
    constexpr int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC;
    // With O_NONBLOCK the open fails with ENXIO at once instead of blocking when no reader has the
    // pipe open, so waitingForReader can run before the blocking open.
    const int descriptor = open(path.constData(), flags | O_NONBLOCK);
    if (descriptor >= 0) {
        // The writes wait for the reader as they do on any pipe.
        const int status = fcntl(descriptor, F_GETFL);
        if (status != -1 && fcntl(descriptor, F_SETFL, status & ~O_NONBLOCK) != -1)
            return descriptor;
        // errno is saved across close so that the caller's failed(errno) reports the fcntl error,
        // not one from close.
        const int error = errno;
        close(descriptor);
        errno = error;
        return -1;
    }
    if (errno != ENXIO) // ENXIO: no reader yet
        return -1;
    if (waitingForReader)
        waitingForReader();
    // This open has no O_NONBLOCK and blocks until a reader opens the pipe; its -1 and errno pass
    // through unchanged.
    return open(path.constData(), flags);
}

// A device or a pipe is opened as it is: no new file, nothing cut.
ExportOutcome writeIntoStream(const QByteArray& path, bool pipe, ExportFormat format,
                              const QList<DiaryEntry>& days, const ExportTarget& target,
                              const ExportProgress& progress, const ReaderWait& waitingForReader)
{
    // O_NOCTTY keeps a terminal device from becoming the process's controlling terminal.
    const int descriptor = pipe ? openPipe(path, waitingForReader)
                                : open(path.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return failed(errno);
    struct stat status;
    ExportOutcome outcome;
    // The type is checked again on the open descriptor, because the path may have been replaced
    // between the stat in ExportDiary and this open.
    if (fstat(descriptor, &status) != 0)
        outcome = failed(errno);
    else if (!S_ISCHR(status.st_mode) && !S_ISFIFO(status.st_mode))
        outcome = {ExportEnd::Failed, QStringLiteral("書き出す間に別のものに置き換えられました")};
    else
        outcome = writeInto(descriptor, format, days, target,
                            QFileInfo(target.outputPath).absolutePath(), progress);
    if (close(descriptor) != 0 && outcome.end == ExportEnd::Done)
        outcome = failed(errno);
    return outcome;
}

} // namespace

// stat follows links, so a link to a regular file takes the replacing way and a link to a pipe the
// stream way; ENOENT means a new file, while any other stat error is reported as it is.
ExportOutcome ExportDiary(ExportFormat format, const QList<DiaryEntry>& days,
                          const ExportTarget& target, const ExportProgress& progress,
                          const ReaderWait& waitingForReader)
{
    const QByteArray path = PathBytesOfText(target.outputPath);
    // An empty byte path is reported as ENOENT.
    if (path.isEmpty())
        return failed(ENOENT);
    struct stat status;
    if (stat(path.constData(), &status) != 0) {
        if (errno != ENOENT)
            return failed(errno);
        return replaceWhenComplete(path, nullptr, format, days, target, progress);
    }
    if (S_ISREG(status.st_mode))
        return replaceWhenComplete(path, &status, format, days, target, progress);
    if (S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode))
        return writeIntoStream(path, S_ISFIFO(status.st_mode), format, days, target, progress,
                               waitingForReader);
    if (S_ISDIR(status.st_mode))
        return failed(EISDIR);
    // Sockets and block devices end here.
    return {ExportEnd::Failed, QStringLiteral("ファイルでもパイプでもありません")};
}

ExportOutcome ExportDiaryToDescriptor(ExportFormat format, const QList<DiaryEntry>& days,
                                      const ExportTarget& target, int descriptor,
                                      const ExportProgress& progress)
{
    // The descriptor stays the caller's: it is neither closed nor synced here.
    return writeInto(descriptor, format, days, target, QDir::currentPath(), progress);
}
