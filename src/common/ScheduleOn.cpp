/*
 * Turns the stored "atStart-always" text back into its two flags; SplitInto always yields two
 * parts, so parts[1] exists.
 */
#include "common/ScheduleOn.h"

#include "common/TextFields.h"

ScheduleOn ParseScheduleOn(const QString& text)
{
    const QStringList parts = SplitInto(text, QLatin1Char('-'), 2);
    // Missing or empty text gives {0, 0}: SplitInto returns two empty parts and LeadingNumber
    // reads each as 0.
    return {LeadingNumber(parts[0]), LeadingNumber(parts[1])};
}
