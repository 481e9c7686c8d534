#pragma once

#include <QByteArray>
#include <QString>

// The file system's bytes of a path that reached the program as text (from a file chooser).
// Qt shows each byte of a name that is not UTF-8 (a CP932 name from a Windows archive) as
// U+FFFD, so such a path names nothing as it stands; each such name is found by listing its
// folder for the one entry that Qt shows the same way. Empty when no single entry does.
QByteArray NativePathOf(const QString& path);
