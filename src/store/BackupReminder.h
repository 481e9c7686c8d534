#pragma once

#include "common/DialogSettings.h"

#include <QDate>
#include <QDateTime>
#include <QString>

class Diary;
class ProfileFile;

// The reminder at start-up that the diary has gone long without a backup.

// What the reminder goes by.
struct BackupReminderFacts
{
    QDateTime lastBackup;   // the last backup that ran to its end; invalid when none is known
    QDateTime diaryChanged; // the database file's last write; invalid when there is no file
    QDate firstEntry;       // the earliest day with an entry; invalid when the diary is empty
    QDate lastReminded;     // the day the reminder last spoke; invalid when never
    int days = DefaultBackupReminderDays; // how old a backup may grow; 0: no reminder
};

// At most once a day, and only for a diary that holds entries: when the last backup is more
// than `days` days old and the diary was written after it; when no backup is known, once the
// earliest entry is more than `days` days old.
bool ShouldRemindOfBackup(const BackupReminderFacts& facts, QDate today);

// The question the reminder asks (Yes starts BackUp).
QString BackupReminderText(const QDateTime& lastBackup, QDate today);

// Reads the facts from the settings and the diary. A diary that cannot be read counts as empty:
// the reminder waits for a start that can read it.
BackupReminderFacts ReadBackupReminderFacts(const Diary& diary, const ProfileFile& settings);

// The days setting as stored (SETUP backup_remind_day), the default when missing.
int BackupReminderDays(const ProfileFile& settings);

// Both return false, with the profile's errorString() set, when the file could not be written.
// The end of a backup (PATH last_backup).
bool RecordBackupTime(ProfileFile& settings, const QDateTime& when);
// The day the reminder spoke (PATH backup_reminded).
bool RecordBackupReminder(ProfileFile& settings, QDate day);
