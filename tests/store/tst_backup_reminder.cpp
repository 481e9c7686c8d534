/*
 * Tests the backup reminder at three levels: ShouldRemindOfBackup deciding from a
 * BackupReminderFacts value and a fixed today, BackupReminderText wording the prompt, and
 * ReadBackupReminderFacts gathering those facts from the settings file and the diary database of a
 * temporary data folder. The decision is table-driven: each row of dayLogic_data gives the five
 * facts and the expected answer, and dayLogic packs them into the struct and compares. Because
 * today is passed in rather than read from the clock, every day difference in the rows and texts
 * is exact.
 */
#include "common/DataFolder.h"
#include "common/ProfileFile.h"
#include "store/BackupReminder.h"
#include "store/Diary.h"
#include "support/DiaryFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Passed as today to every decision and text, so the 30, 31 and 54 day differences below hold
// whenever the test runs.
const QDate kToday(2024, 6, 30);

// Gives every day the same time of day, so two days built here differ by whole days only and the
// rows test day counts alone.
QDateTime At(QDate day)
{
    return QDateTime(day, QTime(21, 15));
}

} // namespace

class BackupReminderTest : public QObject
{
    Q_OBJECT
private slots:
    void dayLogic_data()
    {
        QTest::addColumn<QDateTime>("lastBackup");
        QTest::addColumn<QDateTime>("diaryChanged");
        QTest::addColumn<QDate>("firstEntry");
        QTest::addColumn<QDate>("lastReminded");
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("remind");

        const QDate longAgo(2020, 1, 1);
        // One day past the default limit of 30, so most rows use it as the stale backup and vary
        // one other fact.
        const QDateTime old = At(kToday.addDays(-31));
        // Later than any backup in these rows, meaning the diary changed since it was backed up.
        const QDateTime written = At(kToday.addDays(-1));
        QTest::newRow("backup 31 days old, written since")
            << old << written << longAgo << QDate() << 30 << true;
        // Exactly 30 days old is not yet over a limit of 30, so no reminder.
        QTest::newRow("backup exactly 30 days old")
            << At(kToday.addDays(-30)) << written << longAgo << QDate() << 30 << false;
        // Changed before the backup was taken: the backup already holds everything, so even an old
        // one gives no reminder.
        QTest::newRow("nothing written since the backup")
            << old << old.addSecs(-60) << longAgo << QDate() << 30 << false;
        // One second after the backup already counts as changed since it, so the comparison is by
        // time, not by day or minute.
        QTest::newRow("written the same minute, after it")
            << old << old.addSecs(1) << longAgo << QDate() << 30 << true;
        // Reminded today suppresses the reminder, while reminded yesterday in the next row does
        // not.
        QTest::newRow("already reminded today")
            << old << written << longAgo << kToday << 30 << false;
        QTest::newRow("reminded yesterday")
            << old << written << longAgo << kToday.addDays(-1) << 30 << true;
        // A days value of 0 turns the reminder off whatever the other facts are.
        QTest::newRow("turned off") << old << written << longAgo << QDate() << 0 << false;
        QTest::newRow("a day is enough when set so")
            << At(kToday.addDays(-2)) << written << longAgo << QDate() << 1 << true;
        // With no backup and no first entry there is nothing to back up.
        QTest::newRow("empty diary") << QDateTime() << written << QDate() << QDate() << 30 << false;
        // Without a backup the age is counted from the first entry, with the same boundary: 31
        // days reminds, 30 does not.
        QTest::newRow("never backed up, diary begun 31 days ago")
            << QDateTime() << written << kToday.addDays(-31) << QDate() << 30 << true;
        QTest::newRow("never backed up, diary begun 30 days ago")
            << QDateTime() << written << kToday.addDays(-30) << QDate() << 30 << false;
        // A first entry dated after today gives no reminder, since its age is below the limit.
        QTest::newRow("never backed up, only plans for coming days")
            << QDateTime() << written << kToday.addDays(3) << QDate() << 30 << false;
        // An invalid diaryChanged, as with no database file, gives no reminder even with an old
        // backup.
        QTest::newRow("no database file")
            << old << QDateTime() << longAgo << QDate() << 30 << false;
    }
    void dayLogic()
    {
        QFETCH(QDateTime, lastBackup);
        QFETCH(QDateTime, diaryChanged);
        QFETCH(QDate, firstEntry);
        QFETCH(QDate, lastReminded);
        QFETCH(int, days);
        QFETCH(bool, remind);
        // Brace initialisation follows the field order of BackupReminderFacts, so the table's
        // columns must keep that order.
        const BackupReminderFacts facts{lastBackup, diaryChanged, firstEntry, lastReminded, days};
        QCOMPARE(ShouldRemindOfBackup(facts, kToday), remind);
    }

    void texts()
    {
        const QString question = QStringLiteral("\n\n今すぐバックアップしますか？\n"
                                                "※知らせるまでの日数は「設定」で変えられます"
                                                "（0で知らせません）。");
        // From 2024-05-07 to 2024-06-30 is 24 days left in May plus 30 in June, so the text gives
        // 54 days.
        QCOMPARE(BackupReminderText(At(QDate(2024, 5, 7)), kToday),
                 QStringLiteral("最後のバックアップは 2024年5月7日（54日前）です。\n"
                                "その後も日記が書き加えられています。") +
                     question);
        // An invalid backup time selects the never-backed-up sentence, with the same question
        // appended.
        QCOMPARE(BackupReminderText(QDateTime(), kToday),
                 QStringLiteral("この日記は、まだバックアップされていません。") + question);
    }

    void factsComeFromTheSettingsAndTheDatabase()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const DataFolder data = DataFolder::at(dir.path());
        ProfileFile settings(data.settingsFile());
        // Only constructing the Diary and reading facts must not create the database, which the
        // check below confirms.
        const Diary diary(data);

        // Nothing there yet: no backup, no diary, the default days.
        BackupReminderFacts facts = ReadBackupReminderFacts(diary, settings);
        QVERIFY(!facts.lastBackup.isValid());
        QVERIFY(!facts.diaryChanged.isValid());
        QVERIFY(!facts.firstEntry.isValid());
        QVERIFY(!facts.lastReminded.isValid());
        QCOMPARE(facts.days, 30);
        QVERIFY(!QFile::exists(data.databaseFile())); // looking created nothing

        // An empty database still has no first entry.
        CreateDiaryDatabase(data.databaseFile());
        QVERIFY(!ReadBackupReminderFacts(diary, settings).firstEntry.isValid());
        // Inserted out of date order and with one day after today; the first entry must be the
        // earliest date, 2019/11/03.
        for (const char* day : {"2024/05/08", "2019/11/03", "2024/07/01"}) {
            DiaryEntry entry;
            entry.dateId = QLatin1String(day);
            QVERIFY(InsertEntry(data.databaseFile(), entry).ok);
        }
        const QDateTime backup(QDate(2024, 6, 1), QTime(9, 5, 30));
        QVERIFY(RecordBackupTime(settings, backup));
        QVERIFY(RecordBackupReminder(settings, QDate(2024, 6, 29)));
        // A stored 0 comes back as days 0, not replaced by the default 30.
        QVERIFY(settings.writeInt(QStringLiteral("SETUP"), QStringLiteral("backup_remind_day"), 0));

        facts = ReadBackupReminderFacts(diary, settings);
        QCOMPARE(facts.lastBackup, backup);
        QCOMPARE(facts.firstEntry, QDate(2019, 11, 3));
        QCOMPARE(facts.lastReminded, QDate(2024, 6, 29));
        QCOMPARE(facts.days, 0);
        // Only validity is checked, since the change time depends on when the file was just
        // written.
        QVERIFY(facts.diaryChanged.isValid());
        // The backup time is stored as text with seconds, and the reminder day as a plain date.
        QCOMPARE(settings.getString(QStringLiteral("PATH"), QStringLiteral("last_backup")),
                 QStringLiteral("2024-06-01 09:05:30"));
        QCOMPARE(settings.getString(QStringLiteral("PATH"), QStringLiteral("backup_reminded")),
                 QStringLiteral("2024-06-29"));
    }
};

QTEST_GUILESS_MAIN(BackupReminderTest)
#include "tst_backup_reminder.moc"
