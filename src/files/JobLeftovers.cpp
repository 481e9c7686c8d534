#include "files/JobLeftovers.h"

#include "files/FileCopy.h"
#include "files/FolderListing.h"
#include "files/PathParts.h"
#include "files/TreeDelete.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <cstdlib>

namespace {

constexpr int kRandomLength = 6; // what mkdtemp puts in place of "XXXXXX"

QString StagingPrefix(const QString& target)
{
    return QLatin1Char('.') + FileNameOf(target) + QLatin1Char('-');
}

bool IsStagingName(const QString& name, const QString& prefix)
{
    if (name.size() != prefix.size() + kRandomLength || !name.startsWith(prefix))
        return false;
    for (const QChar c : QStringView(name).mid(prefix.size())) {
        if (c.unicode() > 0x7f || !c.isLetterOrNumber())
            return false;
    }
    return true;
}

} // namespace

QString MakeStagingFolder(const QString& target)
{
    const QString parent = ParentOf(target);
    if (!QDir().mkpath(parent))
        return {};
    QByteArray pattern = QFile::encodeName(parent + QLatin1Char('/') + StagingPrefix(target)) +
                         QByteArray(kRandomLength, 'X');
    if (!mkdtemp(pattern.data()))
        return {};
    return QFile::decodeName(pattern);
}

void RemoveStagingLeftovers(const QString& target)
{
    const QString prefix = StagingPrefix(target);
    QStringList leftovers;
    {
        FolderListing listing(ParentOf(target));
        while (listing.next()) {
            if (listing.isFolder() && IsStagingName(FileNameOf(listing.path()), prefix))
                leftovers.append(listing.path());
        }
    }
    for (const QString& folder : leftovers)
        DeleteTree(folder);
}

void RemoveUnfinishedCopies(const QString& folder)
{
    FolderListing listing(folder);
    while (listing.next()) {
        if (listing.isFolder())
            RemoveUnfinishedCopies(listing.path());
        else if (IsUnfinishedCopyName(FileNameOf(listing.path())))
            DeleteEntry(listing.path());
    }
}
