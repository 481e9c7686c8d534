#include "export/ExportDestination.h"

#include "common/DataFolder.h"
#include "common/ResolvedPath.h"

#include <QFile>

bool IsInsideDataFolder(const QByteArray& outputPath, const DataFolder& folder)
{
    return IsSameOrBelow(outputPath, QFile::encodeName(folder.path()));
}

QString InsideDataFolderText(const QString& outputPath)
{
    return QStringLiteral("データフォルダの中には書き出せません：") + outputPath;
}
