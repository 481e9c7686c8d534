/*
 * Maps each setting to its profile section and key, and converts between the stored text or
 * integer and the type callers use. Every accessor goes through readText/readInt or
 * writeText/writeInt, which hand the Key's section and name to the ProfileFile, so a key's
 * spelling lives only in the table below. Times and days are stored as text in fixed formats,
 * colours as ints cast to ColorRef, and the launcher keys are built from one stem and a number.
 */
#include "common/Settings.h"

#include "common/DialogSettings.h"
#include "common/ProfileFile.h"

namespace Settings {
namespace {

// Each key's section and name, spelled once.
struct Key
{
    const char* section;
    const char* name;
};

constexpr Key Year{"SETUP", "year"};
constexpr Key Word{"SETUP", "word"};
// The name is only a stem: launcherName appends the 1-based number to it.
constexpr Key Launchers{"SETUP", "app"}; // app1 ... app5
constexpr Key ScheduleOnKey{"SETUP", "schedule_on"};
constexpr Key ScheduleDay{"SETUP", "schedule_day"};
constexpr Key BackupRemindDay{"SETUP", "backup_remind_day"};
constexpr Key ExportFormat{"SETUP", "export_format"};
constexpr Key FontFace{"FONT", "face"};
constexpr Key FontSize{"FONT", "size"};
constexpr Key FontColor{"FONT", "fontcolor"};
constexpr Key BodyColor{"FONT", "color"};
constexpr Key YearCount{"BODY", "year_count"};
constexpr Key BodyWidth{"BODY", "body_width"};
constexpr Key BackupLocation{"PATH", "backup"};
constexpr Key LastBackup{"PATH", "last_backup"};
constexpr Key BackupReminded{"PATH", "backup_reminded"};

// Writers and readers use the same format, so a stored time reads back exactly; text in any other
// form parses as an invalid QDateTime.
const QString timeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const QString dayFormat = QStringLiteral("yyyy-MM-dd");

QString readText(const ProfileFile& profile, Key key, const QString& fallback = QString())
{
    return profile.getString(QLatin1String(key.section), QLatin1String(key.name), fallback);
}

bool writeText(ProfileFile& profile, Key key, const QString& value)
{
    return profile.writeString(QLatin1String(key.section), QLatin1String(key.name), value);
}

int readInt(const ProfileFile& profile, Key key, int fallback)
{
    return profile.getInt(QLatin1String(key.section), QLatin1String(key.name), fallback);
}

bool writeInt(ProfileFile& profile, Key key, int value)
{
    return profile.writeInt(QLatin1String(key.section), QLatin1String(key.name), value);
}

// `position` counts from 0.
QString launcherName(int position)
{
    // Position 0 gives "app1" and position 4 gives "app5"; any other int is turned into a name in
    // the same way.
    return QLatin1String(Launchers.name) + QString::number(position + 1);
}

} // namespace

QString year(const ProfileFile& profile)
{
    return readText(profile, Year);
}

bool setYear(ProfileFile& profile, const QString& year)
{
    return writeText(profile, Year, year);
}

QString word(const ProfileFile& profile)
{
    return readText(profile, Word);
}

bool setWord(ProfileFile& profile, const QString& word)
{
    return writeText(profile, Word, word);
}

QString launcher(const ProfileFile& profile, int position)
{
    // Goes to the profile directly rather than through readText, because the key name is built per
    // position instead of taken from the Key.
    return profile.getString(QLatin1String(Launchers.section), launcherName(position));
}

bool setLauncher(ProfileFile& profile, int position, const QString& path)
{
    return profile.writeString(QLatin1String(Launchers.section), launcherName(position), path);
}

ScheduleOn scheduleOn(const ProfileFile& profile)
{
    // A missing key reads as empty text, which ParseScheduleOn turns into {0, 0}.
    return ParseScheduleOn(readText(profile, ScheduleOnKey));
}

bool setScheduleOn(ProfileFile& profile, ScheduleOn on)
{
    // {1, 0} is written as "1-0", the form ParseScheduleOn splits at its first "-".
    return writeText(profile, ScheduleOnKey,
                     QStringLiteral("%1-%2").arg(on.atStart).arg(on.always));
}

int scheduleDays(const ProfileFile& profile, int whenMissing)
{
    return readInt(profile, ScheduleDay, whenMissing);
}

bool setScheduleDays(ProfileFile& profile, int days)
{
    return writeInt(profile, ScheduleDay, days);
}

int backupReminderDays(const ProfileFile& profile)
{
    // The default applies only when the key is missing; a stored 0 is returned as 0.
    return readInt(profile, BackupRemindDay, DefaultBackupReminderDays);
}

bool setBackupReminderDays(ProfileFile& profile, int days)
{
    return writeInt(profile, BackupRemindDay, days);
}

QString exportFormat(const ProfileFile& profile)
{
    return readText(profile, ExportFormat);
}

bool setExportFormat(ProfileFile& profile, const QString& name)
{
    return writeText(profile, ExportFormat, name);
}

QString fontFace(const ProfileFile& profile)
{
    // The face stays text, exactly as stored, with this face as the default for a missing key.
    return readText(profile, FontFace, QStringLiteral("ＭＳ Ｐゴシック"));
}

bool setFontFace(ProfileFile& profile, const QString& face)
{
    return writeText(profile, FontFace, face);
}

QString fontSize(const ProfileFile& profile)
{
    // The size is kept as text too, so the caller decides how to read "11" or whatever was stored.
    return readText(profile, FontSize, QStringLiteral("11"));
}

bool setFontSize(ProfileFile& profile, const QString& size)
{
    return writeText(profile, FontSize, size);
}

ColorRef fontColor(const ProfileFile& profile)
{
    // The colour travels as the int form of ColorRef in both directions, and the default is
    // converted the same way, so a missing key yields DefaultFontColor.
    return static_cast<ColorRef>(readInt(profile, FontColor, static_cast<int>(DefaultFontColor)));
}

bool setFontColor(ProfileFile& profile, ColorRef color)
{
    return writeInt(profile, FontColor, static_cast<int>(color));
}

ColorRef bodyColor(const ProfileFile& profile)
{
    // Same int round trip as fontColor, with DefaultBodyColor for a missing key.
    return static_cast<ColorRef>(readInt(profile, BodyColor, static_cast<int>(DefaultBodyColor)));
}

bool setBodyColor(ProfileFile& profile, ColorRef color)
{
    return writeInt(profile, BodyColor, static_cast<int>(color));
}

QString yearCount(const ProfileFile& profile)
{
    return readText(profile, YearCount);
}

bool setYearCount(ProfileFile& profile, const QString& count)
{
    return writeText(profile, YearCount, count);
}

int bodyWidth(const ProfileFile& profile)
{
    // 300 is the width used when the key is missing.
    return readInt(profile, BodyWidth, 300);
}

bool setBodyWidth(ProfileFile& profile, int width)
{
    return writeInt(profile, BodyWidth, width);
}

QString backupLocation(const ProfileFile& profile)
{
    return readText(profile, BackupLocation);
}

bool setBackupLocation(ProfileFile& profile, const QString& folder)
{
    return writeText(profile, BackupLocation, folder);
}

QDateTime lastBackup(const ProfileFile& profile)
{
    // Missing text or text in another layout gives an invalid QDateTime, which callers can test
    // with isValid().
    return QDateTime::fromString(readText(profile, LastBackup), timeFormat);
}

bool setLastBackup(ProfileFile& profile, const QDateTime& when)
{
    // An invalid time writes empty text, which lastBackup reads back as invalid.
    return writeText(profile, LastBackup, when.toString(timeFormat));
}

QDate backupReminded(const ProfileFile& profile)
{
    // Parsed with dayFormat only, so a stored time of day would make the day invalid.
    return QDate::fromString(readText(profile, BackupReminded), dayFormat);
}

bool setBackupReminded(ProfileFile& profile, QDate day)
{
    return writeText(profile, BackupReminded, day.toString(dayFormat));
}

} // namespace Settings
