#pragma once

#include <QByteArray>
#include <QString>

// 0 nothing at the path (also for an empty path or one ending in "/"), 1 a file, 2 a folder.
int GetPathKind(const QString& path);
// The same for a path in the file system's own bytes.
int GetPathKind(const QByteArray& path);
