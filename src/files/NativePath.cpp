/*
 * Turns a path given as text back into the file system's bytes. A path without U+FFFD, or one not
 * starting at "/", is only encoded. Any other path is rebuilt name by name from the root. Each
 * name holding U+FFFD is looked up with EntryShownAs in the folder built so far, so every earlier
 * name must already resolve.
 */
#include "files/NativePath.h"

#include "files/TreeWalks.h"

#include <QFile>
#include <QStringList>

namespace {

// The name in `folder` that Qt shows as `shown`; empty unless exactly one does.
QByteArray EntryShownAs(const QByteArray& folder, const QString& shown)
{
    // An empty folder stands for the root: the first name of "/x" is looked up in "/".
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
    if (!path.contains(QChar::ReplacementCharacter) || !path.startsWith(QLatin1Char('/')))
        return QFile::encodeName(path);
    QByteArray native;
    const QStringList names = path.split(QLatin1Char('/'));
    for (qsizetype i = 1; i < names.size(); ++i) {
        const QString& name = names[i];
        const QByteArray bytes = name.contains(QChar::ReplacementCharacter)
                                     ? EntryShownAs(native, name)
                                     : QFile::encodeName(name);
        // An empty name from "//" or a trailing "/" stays empty and goes on. Only a name no single
        // entry matches ends the whole path as empty.
        if (bytes.isEmpty() && !name.isEmpty())
            return {};
        native += '/' + bytes;
    }
    return native;
}
