#include "files/AttachedDays.h"

#include "common/AttachmentFolder.h"
#include "common/DateId.h"
#include "files/DayAttachments.h"
#include "files/FolderListing.h"
#include "files/PathParts.h"

QSet<QDate> ListAttachedDays(const QString& dataFolder, QDate first, QDate last)
{
    QSet<QDate> days;
    FolderListing listing(dataFolder);
    while (listing.next()) {
        const QString name = FileNameOf(listing.path());
        if (name.size() != 10)
            continue; // cheap refusal of everything that is not "YYYY_MM_DD"
        QString dateId = name;
        dateId.replace(QLatin1Char('_'), QLatin1Char('/'));
        const QDate day = ParseDateId(dateId);
        // Only the folder the day itself would use counts, not "2024_5_07" or "2024_05_7x".
        if (!day.isValid() || day < first || day > last ||
            AttachmentFolderName(MakeDateId(day)) != name)
            continue;
        if (DayAttachments(dataFolder, day).count() > 0)
            days.insert(day);
    }
    return days;
}
