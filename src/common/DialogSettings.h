#pragma once

#include "common/ColorRef.h"

#include <QString>
#include <QStringList>

class ProfileFile;

constexpr int DefaultBackupReminderDays = 30;
constexpr int MaxBackupReminderDays = 999;

// Everything the settings dialog's save stores: all keys of SETUP and FONT.
struct DialogSettings
{
    QString year;          // as typed
    QString word;          // the password verifier, empty when there is no login
    QStringList launchers; // app1 ... app5
    QString face;
    QString size;
    ColorRef fontColor = DefaultFontColor;
    ColorRef bodyColor = DefaultBodyColor;
    bool scheduleAtStart = false; // first number of schedule_on
    bool scheduleAlways = false;  // second number of schedule_on
    int scheduleDays = 1;
    int backupReminderDays = DefaultBackupReminderDays; // 0: no reminder
};

constexpr int LauncherCount = 5;

// The days the schedule notice covers from the day box's text: its leading number, or 1 when
// that is below 1 or above 366.
int ScheduleDaysFromText(const QString& text);

// The days after which the backup reminder speaks, from the reminder box's text: its leading
// number up to 999 (0 turns the reminder off), or 30 when the box is empty.
int BackupReminderDaysFromText(const QString& text);

// Writes every key in the order the file has always had them (year, word, app1-5, face, size,
// fontcolor, color, schedule_on, schedule_day), then backup_remind_day. Writes nothing when a value
// cannot be stored, stops at the first write that fails, and then returns false; the profile's
// errorString() says why.
bool WriteDialogSettings(ProfileFile& profile, const DialogSettings& values);
