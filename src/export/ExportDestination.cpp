/*
 * Checks export paths against the data folder by comparing file-system bytes with IsSameOrBelow,
 * and builds the matching refusal text.
 */
#include "export/ExportDestination.h"

#include "common/DataFolder.h"
#include "common/PathBytes.h"
#include "common/ResolvedPath.h"

bool IsInsideDataFolder(const QByteArray& outputPath, const DataFolder& folder)
{
    return IsSameOrBelow(outputPath, PathBytesOfText(folder.path()));
}

QString InsideDataFolderText(const QString& outputPath)
{
    return QStringLiteral("データフォルダの中には書き出せません：") + outputPath;
}
