#pragma once

#include <QByteArray>
#include <QString>

class DataFolder;

// Where an export may not go. The window's 書き出し and the command line refuse the same
// outputs with the same words.

// True when `outputPath` (as the file system's bytes) is the data folder or anything inside it,
// whatever the links leading there. A file written there may be taken for part of the diary:
// a journal SQLite would roll back, a copy of unsaved text, a day's attachment.
bool IsInsideDataFolder(const QByteArray& outputPath, const DataFolder& folder);

// The refusal of an output inside the data folder, naming it.
QString InsideDataFolderText(const QString& outputPath);
