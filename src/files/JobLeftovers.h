#pragma once

#include <QByteArray>
#include <QString>

class FolderListing;

// What a backup job builds under temporary names, and the removal of what a job that was
// killed half-way left under them. Jobs never run side by side (one program, one modal job),
// so whatever carries these names when a job starts belongs to no running job.

// A new, empty hidden folder beside `target` to build a new backup under before it is renamed
// to `target`; empty when none could be made.
QString MakeStagingFolder(const QString& target);

// Deletes the staging folders of `target` left beside it.
void RemoveStagingLeftovers(const QString& target);

// Deletes `entry` when it is the temporary file of an unfinished file copy; false then, so a
// walk that counts a tree can leave it out (see CountTree).
bool KeepUnlessUnfinishedCopy(const FolderListing& entry);

// Deletes the temporary files of unfinished file copies at every depth below `folder`.
void RemoveUnfinishedCopies(const QByteArray& folder);

// The same in `folder` alone, not below it: where the diary's own file is replaced (a save of
// an encrypted diary, turning encryption on or off), cheap enough for every start.
void RemoveUnfinishedFilesIn(const QByteArray& folder);
