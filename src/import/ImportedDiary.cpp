/*
 * Formats a place as "file:line:column: reason", and shows a column only beside a known line.
 */
#include "import/ImportedDiary.h"

QString ImportPlace::text() const
{
    QString place = file;
    if (line > 0)
        place += QLatin1Char(':') + QString::number(line);
    if (line > 0 && column > 0)
        place += QLatin1Char(':') + QString::number(column);
    return place + QStringLiteral(": ") + reason;
}
