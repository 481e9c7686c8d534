#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Whole-file access for the search dialog's small binary state files.

// nullopt when the file is missing or cannot be read.
std::optional<QByteArray> ReadStateFile(const QString& path);

// Replaces the file atomically; on failure the old file stays and `error` (if given) says why.
bool WriteStateFile(const QString& path, const QByteArray& bytes, QString* error);
