#include "common/Settings.h"

#include "common/DialogSettings.h"
#include "common/ProfileFile.h"

namespace Settings {
namespace {

const QString setup = QStringLiteral("SETUP");
const QString font = QStringLiteral("FONT");
const QString body = QStringLiteral("BODY");
const QString paths = QStringLiteral("PATH");

const QString timeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const QString dayFormat = QStringLiteral("yyyy-MM-dd");

QString launcherKey(int position)
{
    return QStringLiteral("app%1").arg(position + 1);
}

} // namespace

QString year(const ProfileFile& profile)
{
    return profile.getString(setup, QStringLiteral("year"));
}

bool setYear(ProfileFile& profile, const QString& year)
{
    return profile.writeString(setup, QStringLiteral("year"), year);
}

QString word(const ProfileFile& profile)
{
    return profile.getString(setup, QStringLiteral("word"));
}

bool setWord(ProfileFile& profile, const QString& word)
{
    return profile.writeString(setup, QStringLiteral("word"), word);
}

QString launcher(const ProfileFile& profile, int position)
{
    return profile.getString(setup, launcherKey(position));
}

bool setLauncher(ProfileFile& profile, int position, const QString& path)
{
    return profile.writeString(setup, launcherKey(position), path);
}

ScheduleOn scheduleOn(const ProfileFile& profile)
{
    return ParseScheduleOn(profile.getString(setup, QStringLiteral("schedule_on")));
}

bool setScheduleOn(ProfileFile& profile, ScheduleOn on)
{
    return profile.writeString(setup, QStringLiteral("schedule_on"),
                               QStringLiteral("%1-%2").arg(on.atStart).arg(on.always));
}

int scheduleDays(const ProfileFile& profile, int whenMissing)
{
    return profile.getInt(setup, QStringLiteral("schedule_day"), whenMissing);
}

bool setScheduleDays(ProfileFile& profile, int days)
{
    return profile.writeInt(setup, QStringLiteral("schedule_day"), days);
}

int backupReminderDays(const ProfileFile& profile)
{
    return profile.getInt(setup, QStringLiteral("backup_remind_day"), DefaultBackupReminderDays);
}

bool setBackupReminderDays(ProfileFile& profile, int days)
{
    return profile.writeInt(setup, QStringLiteral("backup_remind_day"), days);
}

QString exportFormat(const ProfileFile& profile)
{
    return profile.getString(setup, QStringLiteral("export_format"));
}

bool setExportFormat(ProfileFile& profile, const QString& name)
{
    return profile.writeString(setup, QStringLiteral("export_format"), name);
}

QString fontFace(const ProfileFile& profile)
{
    return profile.getString(font, QStringLiteral("face"), QStringLiteral("ＭＳ Ｐゴシック"));
}

bool setFontFace(ProfileFile& profile, const QString& face)
{
    return profile.writeString(font, QStringLiteral("face"), face);
}

QString fontSize(const ProfileFile& profile)
{
    return profile.getString(font, QStringLiteral("size"), QStringLiteral("11"));
}

bool setFontSize(ProfileFile& profile, const QString& size)
{
    return profile.writeString(font, QStringLiteral("size"), size);
}

ColorRef fontColor(const ProfileFile& profile)
{
    return static_cast<ColorRef>(
        profile.getInt(font, QStringLiteral("fontcolor"), static_cast<int>(DefaultFontColor)));
}

bool setFontColor(ProfileFile& profile, ColorRef color)
{
    return profile.writeInt(font, QStringLiteral("fontcolor"), static_cast<int>(color));
}

ColorRef bodyColor(const ProfileFile& profile)
{
    return static_cast<ColorRef>(
        profile.getInt(font, QStringLiteral("color"), static_cast<int>(DefaultBodyColor)));
}

bool setBodyColor(ProfileFile& profile, ColorRef color)
{
    return profile.writeInt(font, QStringLiteral("color"), static_cast<int>(color));
}

QString yearCount(const ProfileFile& profile)
{
    return profile.getString(body, QStringLiteral("year_count"));
}

bool setYearCount(ProfileFile& profile, const QString& count)
{
    return profile.writeString(body, QStringLiteral("year_count"), count);
}

int bodyWidth(const ProfileFile& profile)
{
    return profile.getInt(body, QStringLiteral("body_width"), 300);
}

bool setBodyWidth(ProfileFile& profile, int width)
{
    return profile.writeInt(body, QStringLiteral("body_width"), width);
}

QString backupLocation(const ProfileFile& profile)
{
    return profile.getString(paths, QStringLiteral("backup"));
}

bool setBackupLocation(ProfileFile& profile, const QString& folder)
{
    return profile.writeString(paths, QStringLiteral("backup"), folder);
}

QDateTime lastBackup(const ProfileFile& profile)
{
    return QDateTime::fromString(profile.getString(paths, QStringLiteral("last_backup")),
                                 timeFormat);
}

bool setLastBackup(ProfileFile& profile, const QDateTime& when)
{
    return profile.writeString(paths, QStringLiteral("last_backup"), when.toString(timeFormat));
}

QDate backupReminded(const ProfileFile& profile)
{
    return QDate::fromString(profile.getString(paths, QStringLiteral("backup_reminded")),
                             dayFormat);
}

bool setBackupReminded(ProfileFile& profile, QDate day)
{
    return profile.writeString(paths, QStringLiteral("backup_reminded"), day.toString(dayFormat));
}

} // namespace Settings
