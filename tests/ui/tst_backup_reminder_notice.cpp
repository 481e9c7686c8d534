/*
 * Tests the backup reminder question that the main window may ask when it opens. Each test builds
 * a MainWindowFixture for a fixed day, clears the PATH backup_reminded stamp, records a backup
 * time in AppProfile, and sets the database file's modification time with WrittenAt. Questions
 * keeps only the Yes/No prompts from the scripted messages, and the tests count those. The first
 * test checks that the question waits for the schedule notice, comes once a day, and that Yes
 * opens the backup folder chooser. The data-driven test checks the cases where nothing is asked
 * and the stamp stays empty.
 */
#include "MainWindowFixture.h"
#include "store/BackupReminder.h"
#include "support/NextModalDialog.h"
#include "support/PostedWork.h"
#include "support/ScriptedChoosers.h"

#include <QDialog>
#include <QFile>

#include <utime.h>

namespace {

// A fixed day, so every offset in days below lands on the same dates on each run.
const QDate today(2026, 12, 16);

// The database file last written at `when`, as the day's saves would have left it.
void WrittenAt(const QDateTime& when)
{
    // Access and modification times are both set to `when`, in whole seconds since the epoch.
    const struct utimbuf times = {when.toSecsSinceEpoch(), when.toSecsSinceEpoch()};
    // On failure QVERIFY returns only from this helper, not from the calling test.
    QVERIFY(utime(QFile::encodeName(MainWindowFixture::databasePath()).constData(), &times) == 0);
}

QStringList Questions(const ScriptedMessages& messages)
{
    QStringList texts;
    for (const MessageRequest& shown : messages.shown()) {
        // Only Yes/No prompts count, so other messages shown at startup leave the counts
        // unchanged.
        if (shown.buttons == MessageButtons::YesNo)
            texts.append(shown.text);
    }
    return texts;
}

} // namespace

class BackupReminderNoticeTest : public QObject
{
    Q_OBJECT
private slots:
    void asksOnceADayAfterTheScheduleNoticeAndYesStartsBackUp()
    {
        MainWindowFixture fixture(today);
        ScriptedChoosers choosers;
        // An empty stamp, so no earlier reminder for today can hold this one back.
        fixture.writeSetting(QStringLiteral("PATH"), QStringLiteral("backup_reminded"), QString());
        fixture.writeSetting(QStringLiteral("SETUP"), QStringLiteral("schedule_on"),
                             QStringLiteral("1-1"));
        fixture.insert(QStringLiteral("2026/01/05"), QStringLiteral("元日明け"));
        // Backup 40 days ago at 20:00, with the file written 3 days after it.
        const QDateTime backup(today.addDays(-40), QTime(20, 0));
        QVERIFY(RecordBackupTime(AppProfile(), backup));
        WrittenAt(backup.addDays(3));
        // The first question is answered No, so no backup starts in this round.
        fixture.messages.answerNext(MessageAnswer::No);

        // The schedule notice comes first; the reminder waits until it is closed.
        int questionsDuringNotice = -1;
        // This runs when the next modal dialog opens, which is the schedule notice. It records how
        // many questions have been asked so far and then closes the notice.
        OnNextModalDialog([&](QWidget* notice) {
            questionsDuringNotice = static_cast<int>(Questions(fixture.messages).size());
            static_cast<QDialog*>(notice)->reject();
        });
        fixture.open();
        QTRY_COMPARE(Questions(fixture.messages).size(), 1);
        QCOMPARE(questionsDuringNotice, 0);
        const MessageRequest asked = fixture.messages.shown().first();
        QCOMPARE(asked.text, BackupReminderText(backup, today));
        QCOMPARE(asked.title, QStringLiteral("Velquist"));
        QCOMPARE(asked.icon, MessageIcon::Question);
        QCOMPARE(AppProfile().getString(QStringLiteral("PATH"), QStringLiteral("backup_reminded")),
                 QStringLiteral("2026-12-16"));

        // Started again the same day: not again.
        fixture.writeSetting(QStringLiteral("SETUP"), QStringLiteral("schedule_on"),
                             QStringLiteral("0-0"));
        // Destroying the window and opening a new one acts as a second start on the same day, with
        // the schedule notice now off.
        fixture.window.reset();
        fixture.open();
        // Waiting for the posted startup checks makes the unchanged count meaningful.
        QVERIFY(WaitForPostedWork(fixture.window.get())); // the checks at the first showing
        QCOMPARE(Questions(fixture.messages).size(), 1);

        // The next day it asks again; Yes starts BackUp, which asks where to.
        fixture.window.reset();
        // One day later, the stamp holds yesterday's date, so the question is due again.
        fixture.clock.advanceDays(1);
        fixture.messages.answerNext(MessageAnswer::Yes);
        fixture.open();
        QTRY_COMPARE(Questions(fixture.messages).size(), 2);
        // The folder chooser's caption shows that the backup itself began.
        QTRY_COMPARE(choosers.folderCaptions, QStringList{QStringLiteral("バックアップ")});
    }

    void silentWhenNotDue_data()
    {
        QTest::addColumn<int>("backupAgo");    // days
        QTest::addColumn<int>("writtenAfter"); // seconds after the backup the diary was written
        QTest::addColumn<QString>("days");     // SETUP backup_remind_day; empty: missing
        // Rows: a backup only 10 days old; a file last written an hour before the backup; a value
        // of 0 that turns the reminder off; and a 60-day setting, longer than the 40 days elapsed.
        QTest::newRow("recent backup") << 10 << 3600 << QString();
        QTest::newRow("nothing written since") << 40 << -3600 << QString();
        QTest::newRow("turned off") << 40 << 3600 << QStringLiteral("0");
        QTest::newRow("longer setting") << 40 << 3600 << QStringLiteral("60");
    }
    void silentWhenNotDue()
    {
        QFETCH(int, backupAgo);
        QFETCH(int, writtenAfter);
        QFETCH(QString, days);
        MainWindowFixture fixture(today);
        fixture.writeSetting(QStringLiteral("PATH"), QStringLiteral("backup_reminded"), QString());
        fixture.insert(QStringLiteral("2020/01/05"), QStringLiteral("昔の日"));
        const QDateTime backup(today.addDays(-backupAgo), QTime(20, 0));
        QVERIFY(RecordBackupTime(AppProfile(), backup));
        WrittenAt(backup.addSecs(writtenAfter));
        // An empty value leaves the setting missing, so whatever default applies.
        if (!days.isEmpty())
            fixture.writeSetting(QStringLiteral("SETUP"), QStringLiteral("backup_remind_day"),
                                 days);
        fixture.open();
        QVERIFY(WaitForPostedWork(fixture.window.get()));
        QCOMPARE(Questions(fixture.messages), QStringList());
        QCOMPARE(AppProfile().getString(QStringLiteral("PATH"), QStringLiteral("backup_reminded")),
                 QString());
    }
};

QTEST_MAIN(BackupReminderNoticeTest)
#include "tst_backup_reminder_notice.moc"
