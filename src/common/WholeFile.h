#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Whole-file access for small files: the settings, the search dialog's state files and the
// copy of unsaved text.

// Both take the path as PathText, so that a folder whose name is not UTF-8 works.

// nullopt when the file is missing or cannot be read.
std::optional<QByteArray> ReadWholeFile(const QString& path);

// Replaces the file atomically and durably (ReplaceFileDurably), the file a link names when the
// path is a link; on failure the old file stays and `error` (if given) says why, in Japanese.
// A file made here is readable by its owner only; one replaced keeps its mode.
bool ReplaceWholeFile(const QString& path, const QByteArray& bytes, QString* error);
