#pragma once

#include <QByteArray>
#include <QString>

// 0 nothing at the path (also for an empty path or one ending in "/"), 1 a file, 2 a folder.
// A symbolic link counts as what it points to.
int GetPathKind(const QString& path);
// The same for a path in the file system's own bytes.
int GetPathKind(const QByteArray& path);

// The same, but a symbolic link is not followed: it is a file (1) even when it points to a
// folder or to nothing. Tree walks use this, so they never leave the tree through a link.
int GetPathKindNoFollow(const QByteArray& path);
