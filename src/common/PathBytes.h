#pragma once

#include <QByteArray>
#include <QString>

class QFile;

// A path as the file system holds it (bytes, UTF-8 or not) carried in text without loss. Qt
// decodes every byte that is not UTF-8 (a Shift-JIS name from Windows, a stray byte) to U+FFFD,
// and that text then names another file. Here valid UTF-8 is decoded as usual and each other
// byte becomes the lone surrogate U+DC80 + byte, which no decoded name holds, so the bytes come
// back whole. Paths typed on the command line travel this way.

QString PathTextOfBytes(const QByteArray& bytes);

// The bytes back. Text without such surrogates gives what QFile::encodeName gives.
QByteArray PathBytesOfText(const QString& text);

// The text to show: each byte that was not UTF-8 as U+FFFD, as Qt shows such a name.
QString ShownText(const QString& text);

// Opens `file` for reading on the bytes `path` stands for: QFile given the text itself would
// turn each such surrogate into other bytes and open another file, or none. False, with errno
// set, when the file cannot be opened or is a folder.
bool OpenPathForReading(QFile& file, const QString& path);
