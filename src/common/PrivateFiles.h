#pragma once

#include <QString>

// A diary is its owner's alone: what the program makes for it is made for the owner only
// (folders 0700, files 0600), whatever the umask. What is already there keeps its mode, since
// the user may share it on purpose. On a disk without Unix permissions (a FAT or NTFS disk
// shared with Windows) the mode is whatever the disk gives; nothing fails for that.

// Makes `folder`, and every missing folder above it, for the owner only. True when `folder`
// is a folder afterwards.
bool MakePrivateFolderPath(const QString& folder);

// Makes the missing empty file `file` for the owner only. True when a file is at `file`
// afterwards, made now or already there.
bool MakePrivateFile(const QString& file);
