/*
 * Walks the data folder's subfolders, hidden ones included, and turns each ten-character name
 * whose parts pass the filters into a DateID.
 */
#include "files/AttachmentDateList.h"

#include "common/TextFields.h"

#include <QDirIterator>

namespace {

bool matches(const QString& filter, const QString& part)
{
    return filter.isEmpty() || filter == part;
}

} // namespace

QStringList BuildAttachmentDateList(const QString& dataFolder, const QString& year,
                                    const QString& month, const QString& day)
{
    QStringList dateIds;
    QDirIterator entries(dataFolder, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    while (entries.hasNext()) {
        entries.next();
        const QString name = entries.fileName();
        // Only the length is checked, so a ten-character name that is not a date gets through.
        if (name.size() != 10)
            continue;
        const QStringList parts = SplitInto(name, QLatin1Char('_'), 3);
        if (!matches(year, parts[0]) || !matches(month, parts[1]) || !matches(day, parts[2]))
            continue;
        // Each underscore becomes a slash, so the DateID keeps the folder name's three parts in
        // their order.
        dateIds.append(parts[0] + QLatin1Char('/') + parts[1] + QLatin1Char('/') + parts[2]);
    }
    return dateIds;
}
