#pragma once

#include "import/ImportedDiary.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Reading the files of a source: whole, within a size no diary file reaches, and with a
// reason a person understands when that fails.

// The most a file read whole may hold (a diary file, a month file, a JSON export). A file
// beyond it is refused before anything is read: it is no diary, and reading it would only
// fill the memory.
constexpr qint64 MaxSourceFileBytes = 100 * 1024 * 1024;

// The bytes of the regular file at `path`, or nullopt with `reason` saying why (missing, not
// a file, unreadable, too large).
std::optional<QByteArray> ReadSourceFile(const QByteArray& path, QString* reason);

// The first `size` bytes of the file at `path` (fewer when it is shorter); empty when it
// cannot be read.
QByteArray ReadFileStart(const QByteArray& path, qsizetype size);

// The reason given for a file or an archive entry of `size` bytes beyond the limit.
QString TooLargeReason(qint64 size);

// `path` as a person reads it.
QString ShownPath(const QByteArray& path);

// The place in `bytes` (read from `path`) of the byte at `offset`: its line, and its character
// in the line counted in characters of the UTF-8 text before it.
ImportPlace PlaceAtOffset(const QByteArray& path, const QByteArray& bytes, qsizetype offset,
                          const QString& reason);
