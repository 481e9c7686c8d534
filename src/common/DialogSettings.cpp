#include "common/DialogSettings.h"

#include "common/LeadingNumber.h"
#include "common/ProfileFile.h"

int ScheduleDaysFromText(const QString& text)
{
    const int days = LeadingNumber(text);
    return days < 1 || days > 366 ? 1 : days;
}

int BackupReminderDaysFromText(const QString& text)
{
    if (text.trimmed().isEmpty())
        return DefaultBackupReminderDays;
    return qBound(0, LeadingNumber(text), MaxBackupReminderDays);
}

bool WriteDialogSettings(ProfileFile& profile, const DialogSettings& values)
{
    const QString setup = QStringLiteral("SETUP");
    const QString font = QStringLiteral("FONT");
    // Checked before the first write, so a refused value leaves the file as it was.
    for (const QString& text :
         QStringList{values.year, values.word, values.face, values.size} + values.launchers) {
        if (!profile.acceptsValue(text))
            return false;
    }
    if (!profile.writeString(setup, QStringLiteral("year"), values.year) ||
        !profile.writeString(setup, QStringLiteral("word"), values.word))
        return false;
    for (int i = 0; i < LauncherCount; ++i) {
        if (!profile.writeString(setup, QStringLiteral("app%1").arg(i + 1),
                                 values.launchers.value(i)))
            return false;
    }
    const QString scheduleOn = QStringLiteral("%1-%2")
                                   .arg(values.scheduleAtStart ? 1 : 0)
                                   .arg(values.scheduleAlways ? 1 : 0);
    return profile.writeString(font, QStringLiteral("face"), values.face) &&
           profile.writeString(font, QStringLiteral("size"), values.size) &&
           profile.writeInt(font, QStringLiteral("fontcolor"),
                            static_cast<int>(values.fontColor)) &&
           profile.writeInt(font, QStringLiteral("color"), static_cast<int>(values.bodyColor)) &&
           profile.writeString(setup, QStringLiteral("schedule_on"), scheduleOn) &&
           profile.writeInt(setup, QStringLiteral("schedule_day"), values.scheduleDays) &&
           profile.writeInt(setup, QStringLiteral("backup_remind_day"), values.backupReminderDays);
}
