/*
 * Lets tests meet an ordinary user's permissions when they run as root. It gives them a scratch
 * folder every user can enter and hands files to Nobody. It also runs work in a forked child that
 * drops root's groups, group and user, and sends its bytes back through a pipe. Outside root,
 * handing over and dropping privileges do nothing and succeed.
 */
#include "support/Unprivileged.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <grp.h>

namespace {

constexpr uid_t Nobody = 65534;

// True when every folder from the root down to `path` lets other users pass through.
bool EveryoneCanEnter(const QString& path)
{
    // Climbs one parent at a time until it reaches the root, so /tmp/x checks /tmp/x, then /tmp,
    // then /; a folder that stat cannot read counts as closed.
    QString folder = QFileInfo(path).absoluteFilePath();
    for (;;) {
        struct stat status;
        if (stat(QFile::encodeName(folder).constData(), &status) != 0 ||
            !(status.st_mode & S_IXOTH))
            return false;
        if (folder == QLatin1String("/"))
            return true;
        folder = QFileInfo(folder).path();
    }
}

bool WriteAll(int out, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written =
            write(out, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        // Zero or an error stops the copy, while a partial write resumes at the next byte.
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

} // namespace

std::unique_ptr<QTemporaryDir> MakeSharedScratch()
{
    for (const QString& base : {QDir::tempPath(), QStringLiteral("/tmp")}) {
        if (!EveryoneCanEnter(base))
            continue;
        auto scratch = std::make_unique<QTemporaryDir>(base + QStringLiteral("/velquist-XXXXXX"));
        // Only the first open base is tried: if its folder cannot be made, /tmp is not tried after
        // it.
        return scratch->isValid() ? std::move(scratch) : nullptr;
    }
    return nullptr;
}

bool HandToUnprivilegedUser(const QString& root)
{
    if (geteuid() != 0)
        return true;
    bool handed = lchown(QFile::encodeName(root).constData(), Nobody, Nobody) == 0;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        handed = lchown(QFile::encodeName(it.next()).constData(), Nobody, Nobody) == 0 && handed;
    return handed;
}

bool DropPrivileges()
{
    if (geteuid() != 0)
        return true;
    // Root's own groups go too, or the child could still read what they may.
    return setgroups(0, nullptr) == 0 && setgid(Nobody) == 0 && setuid(Nobody) == 0;
}

std::optional<QByteArray> RunUnprivileged(const std::function<QByteArray()>& work)
{
    int channel[2];
    if (pipe(channel) != 0)
        return std::nullopt;
    const pid_t child = fork();
    if (child < 0) {
        close(channel[0]);
        close(channel[1]);
        return std::nullopt;
    }
    // The child exits with 2 when dropping privileges fails and with 3 when the bytes cannot be
    // written; any nonzero exit makes the parent return nullopt.
    if (child == 0) {
        close(channel[0]);
        if (!DropPrivileges())
            _exit(2);
        _exit(WriteAll(channel[1], work()) ? 0 : 3);
    }
    // Closing the parent's write end lets read see end of file once the child exits.
    close(channel[1]);
    QByteArray report;
    char buffer[4096];
    for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, got);
    close(channel[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return report;
}
