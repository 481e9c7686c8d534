/*
 * Turns the settings dialog's box texts into day counts and stores the dialog's values through
 * Settings. Every text is checked with acceptsValue before the first write, so a refused one
 * leaves the file untouched.
 */
#include "common/DialogSettings.h"

#include "common/ProfileFile.h"
#include "common/Settings.h"
#include "common/TextFields.h"

int ScheduleDaysFromText(const QString& text)
{
    const int days = LeadingNumber(text);
    // Example: "400" gives 1, "7 days" gives 7.
    return days < 1 || days > 366 ? 1 : days;
}

int BackupReminderDaysFromText(const QString& text)
{
    if (text.trimmed().isEmpty())
        return DefaultBackupReminderDays;
    // Clamped rather than reset: "1200" gives 999, and "-5" gives 0, which turns the reminder off.
    return qBound(0, LeadingNumber(text), MaxBackupReminderDays);
}

bool WriteDialogSettings(ProfileFile& profile, const DialogSettings& values)
{
    // Checked before the first write, so a refused value leaves the file as it was.
    for (const QString& text :
         QStringList{values.year, values.word, values.face, values.size} + values.launchers) {
        if (!profile.acceptsValue(text))
            return false;
    }
    if (!Settings::setYear(profile, values.year) || !Settings::setWord(profile, values.word))
        return false;
    for (int i = 0; i < LauncherCount; ++i) {
        // value(i) gives an empty text past the list's end, so each of the five keys is written
        // even with a shorter list.
        if (!Settings::setLauncher(profile, i, values.launchers.value(i)))
            return false;
    }
    // schedule_on stores the two flags as 0 or 1.
    const ScheduleOn scheduleOn{values.scheduleAtStart ? 1 : 0, values.scheduleAlways ? 1 : 0};
    return Settings::setFontFace(profile, values.face) &&
           Settings::setFontSize(profile, values.size) &&
           Settings::setFontColor(profile, values.fontColor) &&
           Settings::setBodyColor(profile, values.bodyColor) &&
           Settings::setScheduleOn(profile, scheduleOn) &&
           Settings::setScheduleDays(profile, values.scheduleDays) &&
           Settings::setBackupReminderDays(profile, values.backupReminderDays);
}
