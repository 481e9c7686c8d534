#pragma once

#include <QByteArrayView>
#include <QString>

// Replaces the file at `path` by `bytes` so that a crash, a kill or a power cut at any moment
// leaves either the old file or the new one whole: the bytes go to a new file beside it
// (UnfinishedFilePrefix), are flushed to the disk, renamed over the old name, and the folder is
// flushed too. The new file takes the old one's mode, or the owner's alone when there was none.
// 0 when done, else the system's error number; the old file is then as it was.
int ReplaceFileDurably(const QString& path, QByteArrayView bytes);
