/*
 * Helpers for the file-job tests. They write and read fixture files by Qt path or by raw
 * file-system bytes, set and read modification times, record progress calls, and fork a child that
 * leaves a database with a hot journal. The three snapshot functions share one recursive walk that
 * maps each relative path to its kind, mode, time and content hash. They differ only in which
 * details that walk leaves out, so a test can compare whole trees with QCOMPARE at the strictness
 * it needs.
 */
#include "TreeFixture.h"

#include "common/WindowsText.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <dirent.h>

// Each "text " entry loses its five-character prefix; all other calls are skipped.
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

const QByteArray Cp932FileName = "\x95\x5C\x8C\x76\x8E\x5A\x83\x56\x81\x5B\x83\x67.txt";
const QByteArray Cp932FolderName = "\x83\x5C\x83\x74\x83\x67";

void WriteFile(const QByteArray& nativePath, const QByteArray& content)
{
    // Cuts at every '/' after the first byte, so an absolute path's leading slash is skipped and
    // each ancestor is made in turn. Any mkdir error, such as the folder already existing, is
    // ignored, and only the final open decides.
    for (qsizetype slash = nativePath.indexOf('/', 1); slash > 0;
         slash = nativePath.indexOf('/', slash + 1))
        mkdir(nativePath.left(slash).constData(), 0777);
    const int out = open(nativePath.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // A short write counts as a failure; close is still checked, so an error reported there also
    // fails.
    const bool written = out >= 0 && write(out, content.constData(), size_t(content.size())) ==
                                         ssize_t(content.size());
    // Any failure aborts the whole test program, since every later comparison would rest on a
    // missing fixture.
    if (out < 0 || close(out) != 0 || !written)
        qFatal("cannot write a fixture file");
}

void WriteFile(const QString& path, const QByteArray& content)
{
    // The mkpath result is not checked; if a folder is missing, the open below fails and aborts.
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

void SetModified(const QByteArray& nativePath, qint64 seconds)
{
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    // Sets both the access and modification times; AT_SYMLINK_NOFOLLOW changes a link itself, not
    // its target.
    if (utimensat(AT_FDCWD, nativePath.constData(), times, AT_SYMLINK_NOFOLLOW) != 0)
        qFatal("cannot set a fixture time");
}

void SetModified(const QString& path, qint64 seconds)
{
    SetModified(Native(path), seconds);
}

qint64 ModifiedNanoseconds(const QString& path)
{
    struct stat status;
    // lstat reports a link's own time; -1 marks a path that cannot be examined.
    if (lstat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    // For example, 2 s and 5 ns give 2000000005.
    return qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
}

namespace {

QByteArray ReadBytes(const QByteArray& path)
{
    QByteArray content;
    const int in = open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return content;
    char buffer[65536];
    // Reads 64 KiB at a time until end of file; a read error ends the loop with what was read so
    // far.
    for (ssize_t got; (got = read(in, buffer, sizeof buffer)) > 0;)
        content.append(buffer, got);
    close(in);
    return content;
}

// What a description leaves out.
enum class Detail
{
    All,
    NoFolderStatus,
    NoFolderStatusNorFileModes,
};

// Walks by the file system's bytes, so names that are not UTF-8 are described like any other.
void Describe(const QByteArray& root, const QByteArray& folder, Detail detail,
              QMap<QString, QByteArray>& entries)
{
    DIR* dir = opendir(folder.constData());
    if (!dir)
        return;
    // readdir order is unspecified, but the QMap orders the keys, so two walks compare equal
    // whatever order the entries came in.
    while (const dirent* entry = readdir(dir)) {
        if (qstrcmp(entry->d_name, ".") == 0 || qstrcmp(entry->d_name, "..") == 0)
            continue;
        const QByteArray path = folder + '/' + entry->d_name;
        struct stat status;
        // lstat describes links rather than following them.
        lstat(path.constData(), &status);
        const QByteArray time =
            QByteArray::number(qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec);
        QByteArray description;
        if (S_ISLNK(status.st_mode)) {
            char target[4096];
            const ssize_t length = readlink(path.constData(), target, sizeof target);
            // readlink does not terminate the target, so its returned length bounds the bytes; a
            // failure gives an empty target.
            description = "link " + QByteArray(target, length < 0 ? 0 : length);
        } else if (S_ISDIR(status.st_mode)) {
            description = "folder";
            if (detail == Detail::All)
                description += ' ' + QByteArray::number(status.st_mode, 8) + ' ' + time;
            // Only real folders are entered; a link to a folder was already described as a link.
            Describe(root, path, detail, entries);
        } else {
            description = "file ";
            if (detail != Detail::NoFolderStatusNorFileModes)
                description += QByteArray::number(status.st_mode, 8) + ' ';
            description +=
                time + ' ' +
                QCryptographicHash::hash(ReadBytes(path), QCryptographicHash::Sha1).toHex();
        }
        // The key is the path below root without the joining slash, passed through
        // ReadableFileName so that non-UTF-8 names still give readable keys.
        entries.insert(ReadableFileName(path.mid(root.size() + 1)), description);
    }
    closedir(dir);
}

QMap<QString, QByteArray> Describe(const QString& root, Detail detail)
{
    QMap<QString, QByteArray> entries;
    // The root serves as both the base and the first folder, so keys start below it and the root
    // itself has no entry.
    Describe(Native(root), Native(root), detail, entries);
    return entries;
}

} // namespace

QMap<QString, QByteArray> Snapshot(const QString& root)
{
    return Describe(root, Detail::All);
}

QMap<QString, QByteArray> ContentSnapshot(const QString& root)
{
    return Describe(root, Detail::NoFolderStatus);
}

QMap<QString, QByteArray> RestoredSnapshot(const QString& root)
{
    return Describe(root, Detail::NoFolderStatusNorFileModes);
}

bool KeepsExtendedAttributes(const QString& folder)
{
    const QString probe = folder + QStringLiteral("/.xattr-probe");
    WriteFile(probe, "x");
    // Setting a user-namespace attribute fails on file systems that refuse them; the probe file is
    // removed either way.
    const bool kept = setxattr(QFile::encodeName(probe).constData(), "user.probe", "1", 1, 0) == 0;
    QFile::remove(probe);
    return kept;
}

QStringList Names(const QString& folder)
{
    // Hidden and system entries are included, '.' and '..' are not. The default sort compares
    // UTF-16 code units, which puts capitals before lowercase.
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                               QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

bool CrashDuringWrite(const QString& database)
{
    const pid_t child = fork();
    if (child == 0) {
        sqlite3* db = nullptr;
        // Opened read-write without SQLITE_OPEN_CREATE, so a missing database makes the child exit
        // with 1 instead of creating one.
        if (sqlite3_open_v2(QFile::encodeName(database).constData(), &db, SQLITE_OPEN_READWRITE,
                            nullptr) != SQLITE_OK)
            _exit(1);
        // A two-page cache makes the 2000 inserted rows spill into the database file while the
        // transaction is still open.
        sqlite3_exec(db,
                     "PRAGMA cache_size=2; BEGIN; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                     "SELECT i+1 FROM n WHERE i<2000) INSERT INTO TBdiary(DateID,Diary) SELECT "
                     "printf('1900/%05d', i), zeroblob(500) FROM n;",
                     nullptr, nullptr, nullptr);
        // _exit leaves without closing the connection, so the transaction is neither committed nor
        // rolled back.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // True only for a normal exit with status 0; a child ended by a signal counts as a failure.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
