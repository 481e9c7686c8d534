#pragma once

#include <QByteArray>
#include <QString>

// The part of `path` after its last "/", or the whole path when it has none.
QString FileNameOf(const QString& path);
QByteArray FileNameOf(const QByteArray& path);

// `path` cut before its last "/" (the folder that holds it), or empty when it has none.
QString ParentOf(const QString& path);
QByteArray ParentOf(const QByteArray& path);

// The absolute path of what is at `path`, links, "." and ".." resolved; empty when nothing is
// there.
QByteArray CanonicalPath(const QByteArray& path);

// True when `folder` is `root` or lies anywhere below it, once links and "." or ".." steps
// are resolved; `folder` need not exist yet. False when `root` does not exist.
bool IsSameOrInside(const QByteArray& folder, const QByteArray& root);

// True when one folder is the other or lies inside it, either way round.
bool FoldersOverlap(const QByteArray& one, const QByteArray& other);

// The file system's bytes of a path that reached the program as text (from a file chooser).
// Qt shows each byte of a name that is not UTF-8 (a CP932 name from a Windows archive) as
// U+FFFD, so such a path names nothing as it stands; each such name is found by listing its
// folder for the one entry that Qt shows the same way. Empty when no single entry does.
QByteArray NativePathOf(const QString& path);
