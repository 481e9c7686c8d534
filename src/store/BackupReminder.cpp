/*
 * Decides whether to nag about a missing backup, words the question, and reads and records the
 * facts it depends on. ReadBackupReminderFacts collects these from the profile and the diary, and
 * ShouldRemindOfBackup judges them. Once the reminder has spoken, RecordBackupReminder stores the
 * day, and RecordBackupTime stores the end of a backup.
 */
#include "store/BackupReminder.h"

#include "common/Settings.h"
#include "store/Diary.h"

bool ShouldRemindOfBackup(const BackupReminderFacts& facts, QDate today)
{
    // Zero or negative days turn the reminder off. A reminder already given today, or an empty or
    // unreadable diary, also keeps it silent.
    if (facts.days <= 0 || facts.lastReminded == today || !facts.firstEntry.isValid())
        return false;
    // With 30 days and no backup, a first entry 31 days before today reminds, but one 30 days
    // before does not, since the test is strict.
    if (!facts.lastBackup.isValid())
        return facts.firstEntry.daysTo(today) > facts.days;
    // The diary must have changed after the backup. The age is counted in calendar days from the
    // backup's date, not its time.
    return facts.diaryChanged.isValid() && facts.diaryChanged > facts.lastBackup &&
           facts.lastBackup.date().daysTo(today) > facts.days;
}

QString BackupReminderText(const QDateTime& lastBackup, QDate today)
{
    const QString question = QStringLiteral("\n\n今すぐバックアップしますか？\n"
                                            "※知らせるまでの日数は「設定」で変えられます"
                                            "（0で知らせません）。");
    if (!lastBackup.isValid())
        return QStringLiteral("この日記は、まだバックアップされていません。") + question;
    const QDate day = lastBackup.date();
    return QStringLiteral("最後のバックアップは %1年%2月%3日（%4日前）です。\n"
                          "その後も日記が書き加えられています。")
               .arg(day.year())
               .arg(day.month())
               .arg(day.day())
               .arg(day.daysTo(today)) +
           question;
}

BackupReminderFacts ReadBackupReminderFacts(const Diary& diary, const ProfileFile& settings)
{
    BackupReminderFacts facts;
    facts.lastBackup = Settings::lastBackup(settings);
    facts.diaryChanged = diary.lastWritten();
    const DiaryRead<QDate> firstEntry = diary.firstDay();
    if (firstEntry.ok())
        facts.firstEntry = firstEntry.value();
    facts.lastReminded = Settings::backupReminded(settings);
    facts.days = BackupReminderDays(settings);
    return facts;
}

int BackupReminderDays(const ProfileFile& settings)
{
    return Settings::backupReminderDays(settings);
}

bool RecordBackupTime(ProfileFile& settings, const QDateTime& when)
{
    return Settings::setLastBackup(settings, when);
}

bool RecordBackupReminder(ProfileFile& settings, QDate day)
{
    return Settings::setBackupReminded(settings, day);
}
