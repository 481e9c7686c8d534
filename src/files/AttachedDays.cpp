/*
 * Steps through the range one day at a time and keeps each day whose attachment count is above
 * zero.
 */
#include "files/AttachedDays.h"

#include "files/DayAttachments.h"

QSet<QDate> ListAttachedDays(const QString& dataFolder, QDate first, QDate last)
{
    QSet<QDate> days;
    // An invalid first date stops the loop at once and gives an empty set.
    for (QDate day = first; day.isValid() && day <= last; day = day.addDays(1)) {
        if (DayAttachments(dataFolder, day).count() > 0)
            days.insert(day);
    }
    return days;
}
