#pragma once

#include <QByteArray>

// The changed-since-last-backup mark. A file is marked unless its extended attribute
// "user.velquist.backup" holds its current modification time; clearing the mark writes that
// attribute. Any write to the file changes the time and so marks it again. Where the file
// system keeps no extended attributes, files stay marked and every backup copies them.

// True when the file's status can be read and the file is marked.
bool HasArchiveAttribute(const QByteArray& path);

// Records the file as backed up, leaving its content, permissions and times as they are.
// False, changing nothing, when the status cannot be read or the attribute cannot be written
// (for example a read-only file, or a file system without extended attributes).
bool ClearArchiveAttribute(const QByteArray& path);
