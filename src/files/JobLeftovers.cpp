/*
 * Builds and finds the hidden staging folders that sit beside a backup target, and deletes the
 * temporary files that an unfinished copy leaves. A staging folder is named "." + the target's
 * file name + "-" + six characters. Removal matches exactly that shape, so other dot folders
 * beside the target stay.
 */
#include "files/JobLeftovers.h"

#include "common/PrivateFiles.h"
#include "files/FileCopy.h"
#include "files/Paths.h"
#include "files/TreeWalks.h"

#include <QFile>
#include <QList>

#include <cctype>
#include <cstdlib>

namespace {

constexpr int kRandomLength = 6; // what mkdtemp puts in place of "XXXXXX"

QByteArray StagingPrefix(const QString& target)
{
    // For a target "/x/Backup" this gives ".Backup-".
    return '.' + QFile::encodeName(FileNameOf(target)) + '-';
}

bool IsStagingName(const QByteArray& name, const QByteArray& prefix)
{
    // Both the length and the letters-or-digits test must hold. ".Backup-old" has only three
    // characters after the prefix, so it is left alone.
    if (name.size() != prefix.size() + kRandomLength || !name.startsWith(prefix))
        return false;
    for (const char c : name.mid(prefix.size())) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

} // namespace

QString MakeStagingFolder(const QString& target)
{
    const QString parent = ParentOf(target);
    // The parent is made first, because mkdtemp only creates the last folder.
    if (!MakePrivateFolderPath(parent))
        return {};
    QByteArray pattern =
        QFile::encodeName(parent) + '/' + StagingPrefix(target) + QByteArray(kRandomLength, 'X');
    // mkdtemp fills in the X's in place, so pattern then holds the folder that was made.
    if (!mkdtemp(pattern.data()))
        return {};
    return QFile::decodeName(pattern);
}

void RemoveStagingLeftovers(const QString& target)
{
    const QByteArray prefix = StagingPrefix(target);
    // Matches are collected while listing and deleted only after the listing is closed, so the
    // folder does not change while it is being read.
    QList<QByteArray> leftovers;
    {
        FolderListing listing(QFile::encodeName(ParentOf(target)));
        while (listing.next()) {
            if (listing.isFolder() && IsStagingName(listing.name(), prefix))
                leftovers.append(listing.path());
        }
    }
    for (const QByteArray& folder : leftovers)
        DeleteTree(folder);
}

bool KeepUnlessUnfinishedCopy(const FolderListing& entry)
{
    // Folders are kept so that the walk goes on into them.
    if (entry.isFolder() || !IsUnfinishedCopyName(entry.name()))
        return true;
    DeleteEntry(entry.path());
    return false;
}

void RemoveUnfinishedCopies(const QByteArray& folder)
{
    int folders = 0;
    int files = 0;
    // CountTree is used for its walk and its callback alone. The counts are discarded.
    CountTree(folder, folders, files, KeepUnlessUnfinishedCopy);
}

void RemoveUnfinishedFilesIn(const QByteArray& folder)
{
    QList<QByteArray> leftovers;
    {
        FolderListing listing(folder);
        while (listing.next()) {
            if (!listing.isFolder() && IsUnfinishedCopyName(listing.name()))
                leftovers.append(listing.path());
        }
    }
    for (const QByteArray& file : leftovers)
        DeleteEntry(file);
}
