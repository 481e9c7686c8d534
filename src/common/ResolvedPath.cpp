/*
 * Resolves a path to an absolute one free of ".", ".." and symbolic links, following links only
 * while the path exists, and tests whether a path lies at or below a folder. ResolvedPath works
 * through a list of steps, putting each link's target back at its front; IsSameOrBelow resolves,
 * then walks up comparing device and inode with the folder.
 */
#include "common/ResolvedPath.h"

#include <QList>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

namespace {

// As many links as the system follows before it gives up with ELOOP.
constexpr int MaxLinks = 40;

QByteArray currentFolder()
{
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) ? QByteArray(buffer) : QByteArray();
}

QByteArray linkTarget(const QByteArray& link)
{
    QByteArray target(PATH_MAX, Qt::Uninitialized);
    const ssize_t length = readlink(link.constData(), target.data(), size_t(target.size()));
    // A target that fills the whole buffer may have been cut, so it counts as unreadable, like an
    // error.
    if (length <= 0 || length >= target.size())
        return QByteArray();
    target.truncate(length);
    return target;
}

void prependSteps(QList<QByteArray>& steps, const QByteArray& path)
{
    const QList<QByteArray> parts = path.split('/');
    for (auto part = parts.crbegin(); part != parts.crend(); ++part) {
        if (!part->isEmpty())
            steps.prepend(*part);
    }
}

} // namespace

QByteArray ResolvedPath(const QByteArray& path)
{
    if (path.isEmpty())
        return QByteArray();
    QList<QByteArray> steps;
    prependSteps(steps, path);
    if (!path.startsWith('/')) {
        const QByteArray here = currentFolder();
        if (here.isEmpty())
            return QByteArray();
        prependSteps(steps, here);
    }
    QByteArray done; // empty for the root
    bool missing = false;
    int links = 0;
    while (!steps.isEmpty()) {
        const QByteArray step = steps.takeFirst();
        if (step == ".")
            continue;
        if (step == "..") {
            // ".." drops the last step; at the root it stays at the root, since done is then empty
            // and truncating to 0 keeps it so.
            done.truncate(qMax(qsizetype(0), done.lastIndexOf('/')));
            continue;
        }
        const QByteArray next = done + '/' + step;
        struct stat status;
        if (missing || lstat(next.constData(), &status) != 0) {
            // Nothing more to follow: the rest is where a new file would be made.
            missing = true;
            done = next;
            continue;
        }
        if (!S_ISLNK(status.st_mode)) {
            done = next;
            continue;
        }
        const QByteArray target = linkTarget(next);
        // An empty or cut target, or a loop of links, makes the whole result empty.
        if (target.isEmpty() || ++links > MaxLinks)
            return QByteArray();
        // An absolute target restarts from the root; a relative one resolves from the link's
        // folder, which done still holds.
        if (target.startsWith('/'))
            done.clear();
        prependSteps(steps, target);
    }
    return done.isEmpty() ? QByteArrayLiteral("/") : done;
}

bool IsSameOrBelow(const QByteArray& path, const QByteArray& folder)
{
    // Compared by identity, not by name: a bind mount shows the same folder under another
    // path that no link resolves to.
    struct stat root;
    if (stat(folder.constData(), &root) != 0)
        return false;
    QByteArray step = ResolvedPath(path);
    if (step.isEmpty())
        return false;
    for (;;) {
        struct stat status;
        if (stat(step.constData(), &status) == 0 && status.st_dev == root.st_dev &&
            status.st_ino == root.st_ino)
            return true;
        if (step == "/")
            return false;
        // Walks up: "/a/b" becomes "/a", then "/" (kept by the minimum of 1), which is tried last.
        step.truncate(qMax(qsizetype(1), step.lastIndexOf('/')));
    }
}
