#pragma once

#include "common/ColorRef.h"
#include "common/ScheduleOn.h"

#include <QDate>
#include <QDateTime>
#include <QString>

class ProfileFile;

// Every key of the settings file, each read with the default the program has always given it
// and written under the section and name the Windows version uses. Readers never fail (a
// missing file or key gives the default); every setter returns false when the file could not
// be written or the value was refused, and the profile's errorString() then says why.
namespace Settings {

// SETUP: the diary's first year as typed, and the login's password verifier (empty: no login).
QString year(const ProfileFile& profile);
bool setYear(ProfileFile& profile, const QString& year);
QString word(const ProfileFile& profile);
bool setWord(ProfileFile& profile, const QString& word);

// SETUP app1 ... app5: the launcher's programs; `position` counts from 0.
QString launcher(const ProfileFile& profile, int position);
bool setLauncher(ProfileFile& profile, int position, const QString& path);

// SETUP schedule_on and schedule_day. The places that read the days each have their own
// fallback for a missing key, so the caller names it.
ScheduleOn scheduleOn(const ProfileFile& profile);
bool setScheduleOn(ProfileFile& profile, ScheduleOn on);
int scheduleDays(const ProfileFile& profile, int whenMissing);
bool setScheduleDays(ProfileFile& profile, int days);

// SETUP backup_remind_day (30 when missing; 0 turns the reminder off) and export_format (the
// format's name; empty when none was chosen yet).
int backupReminderDays(const ProfileFile& profile);
bool setBackupReminderDays(ProfileFile& profile, int days);
QString exportFormat(const ProfileFile& profile);
bool setExportFormat(ProfileFile& profile, const QString& name);

// FONT: the diary text's face and size as stored, its colour and the body colour.
QString fontFace(const ProfileFile& profile);
bool setFontFace(ProfileFile& profile, const QString& face);
QString fontSize(const ProfileFile& profile);
bool setFontSize(ProfileFile& profile, const QString& size);
ColorRef fontColor(const ProfileFile& profile);
bool setFontColor(ProfileFile& profile, ColorRef color);
ColorRef bodyColor(const ProfileFile& profile);
bool setBodyColor(ProfileFile& profile, ColorRef color);

// BODY: the years-past choice as shown in its box, and the main window's outer width (300
// when missing).
QString yearCount(const ProfileFile& profile);
bool setYearCount(ProfileFile& profile, const QString& count);
int bodyWidth(const ProfileFile& profile);
bool setBodyWidth(ProfileFile& profile, int width);

// PATH: the remembered backup location, the time of the last backup and the day the backup
// reminder last spoke (invalid when missing or unreadable).
QString backupLocation(const ProfileFile& profile);
bool setBackupLocation(ProfileFile& profile, const QString& folder);
QDateTime lastBackup(const ProfileFile& profile);
bool setLastBackup(ProfileFile& profile, const QDateTime& when);
QDate backupReminded(const ProfileFile& profile);
bool setBackupReminded(ProfileFile& profile, QDate day);

} // namespace Settings
