/*
 * Splits and resolves paths, tests whether one folder lies in another, and recovers a text path's
 * bytes. IsSameOrInside resolves the root with realpath. It resolves the folder through
 * CanonicalPathOf, so a folder not created yet can still be compared. FoldersOverlap asks
 * IsSameOrInside both ways round. NativePathOf rebuilds a text path name by name, looking up each
 * name that Qt could not decode in the folder built so far.
 */
#include "files/Paths.h"

#include "common/PathKind.h"
#include "files/TreeWalks.h"

#include <QFile>
#include <QStringList>

#include <climits>
#include <cstdlib>

QString FileNameOf(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QByteArray FileNameOf(const QByteArray& path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

QString ParentOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

QByteArray ParentOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray() : path.left(slash);
}

QByteArray CanonicalPath(const QByteArray& path)
{
    char resolved[PATH_MAX];
    return realpath(path.constData(), resolved) ? QByteArray(resolved) : QByteArray();
}

namespace {

// The canonical form of a path that may not exist yet: that of its nearest existing folder
// with the missing rest appended.
QByteArray CanonicalPathOf(const QByteArray& path)
{
    QByteArray existing = path;
    QByteArray rest;
    // Names are taken off one at a time until an existing prefix is left. With only "/x" present,
    // "/x/new/sub" gives rest "/new/sub", appended to the resolved "/x". When no prefix exists,
    // existing ends empty, realpath fails and the result is empty.
    while (!existing.isEmpty() && GetPathKind(existing) == 0) {
        rest.prepend('/' + FileNameOf(existing));
        existing = ParentOf(existing);
    }
    const QByteArray canonical = CanonicalPath(existing);
    return canonical.isEmpty() ? QByteArray() : canonical + rest;
}

} // namespace

bool IsSameOrInside(const QByteArray& folder, const QByteArray& root)
{
    const QByteArray canonicalFolder = CanonicalPathOf(folder);
    const QByteArray canonicalRoot = CanonicalPath(root);
    // An unresolvable folder or root is never inside anything.
    if (canonicalRoot.isEmpty() || canonicalFolder.isEmpty())
        return false;
    // The file system's root holds everything.
    const QByteArray rootWithSlash =
        canonicalRoot.endsWith('/') ? canonicalRoot : canonicalRoot + '/';
    // The added slash keeps "/data2" from counting as inside "/data": the folder must equal it or
    // begin with "/data/".
    return canonicalFolder == canonicalRoot || canonicalFolder.startsWith(rootWithSlash);
}

bool FoldersOverlap(const QByteArray& one, const QByteArray& other)
{
    return IsSameOrInside(one, other) || IsSameOrInside(other, one);
}

namespace {

// The name in `folder` that Qt shows as `shown`; empty unless exactly one does.
QByteArray EntryShownAs(const QByteArray& folder, const QString& shown)
{
    // An empty folder stands for the root, as the first name of "/x" is searched in "/".
    FolderListing listing(folder.isEmpty() ? QByteArray("/") : folder);
    QByteArray found;
    int matches = 0;
    while (listing.next()) {
        if (QFile::decodeName(listing.name()) == shown) {
            found = listing.name();
            ++matches;
        }
    }
    return matches == 1 ? found : QByteArray();
}

} // namespace

QByteArray NativePathOf(const QString& path)
{
    // A relative path is never rebuilt, even with U+FFFD in it.
    if (!path.contains(QChar::ReplacementCharacter) || !path.startsWith(QLatin1Char('/')))
        return QFile::encodeName(path);
    QByteArray native;
    const QStringList names = path.split(QLatin1Char('/'));
    for (qsizetype i = 1; i < names.size(); ++i) {
        const QString& name = names[i];
        const QByteArray bytes = name.contains(QChar::ReplacementCharacter)
                                     ? EntryShownAs(native, name)
                                     : QFile::encodeName(name);
        // An empty name from "//" passes. A name no single entry matches makes the whole result
        // empty.
        if (bytes.isEmpty() && !name.isEmpty())
            return {};
        native += '/' + bytes;
    }
    return native;
}
