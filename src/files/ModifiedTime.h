#pragma once

#include <QByteArray>

#include <sys/stat.h>

#include <optional>

// The last-write time of the entry at `path` (a symbolic link's own time, not its target's);
// nullopt when its status cannot be read.
std::optional<timespec> ModifiedTimeOf(const QByteArray& path);
