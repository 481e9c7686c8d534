#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Reading an encrypted diary's files from outside the program, as someone holding the files
// (and, for the first two, the password) would.

// The plain database image the sealed diary file at `path` holds under `password`; empty when
// it does not open.
QByteArray UnsealedImageOf(const QString& path, const QString& password);

// That image written to the file `plainCopy`, for reading with SQLite; true when written.
bool WritePlainCopy(const QString& path, const QString& password, const QString& plainCopy);

// The files below `folder` (at any depth) holding any of `phrases` as UTF-8 or as UTF-16, as
// grep -r would find them.
QStringList FilesHoldingAnyOf(const QString& folder, const QStringList& phrases);
