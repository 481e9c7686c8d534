#pragma once

#include <QByteArray>

// The absolute path the system reaches through `path`: every symbolic link followed (also one
// that points at nothing yet), "." and ".." taken as the system takes them, a relative path
// read from the current folder. The part past the last step that exists is kept as written.
// Empty when links loop or a link cannot be read.
QByteArray ResolvedPath(const QByteArray& path);

// True when `path` resolves to `folder` or to anything below it: the existing folder `folder`
// names is the path itself or one of the folders on its way, by device and inode, so that
// every other path to it counts too (a link, a bind mount).
bool IsSameOrBelow(const QByteArray& path, const QByteArray& folder);
