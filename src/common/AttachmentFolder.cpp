/*
 * Builds a day's attachment folder name: "2026/01/05" gives "2026_01_05".
 */
#include "common/AttachmentFolder.h"

QString AttachmentFolderName(const QString& dateId)
{
    QString name = dateId;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return name;
}
