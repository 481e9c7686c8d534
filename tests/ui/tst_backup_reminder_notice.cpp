#include "MainWindowFixture.h"
#include "res/Template102.h"
#include "store/BackupReminder.h"
#include "ui/DialogBuilder.h"

#include <QFile>
#include <QPushButton>
#include <QSignalSpy>

#include <utime.h>

namespace {

const QDate today(2026, 12, 16);

// The database file last written at `when`, as the day's saves would have left it.
void WrittenAt(const QDateTime& when)
{
    const struct utimbuf times = {when.toSecsSinceEpoch(), when.toSecsSinceEpoch()};
    QVERIFY(utime(QFile::encodeName(MainWindowFixture::databasePath()).constData(), &times) == 0);
}

QStringList Questions(const ScriptedMessages& messages)
{
    QStringList texts;
    for (const MessageRequest& shown : messages.shown()) {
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
    void asksOnceADayAndYesPressesBackUp()
    {
        MainWindowFixture fixture(today);
        fixture.insert(QStringLiteral("2026/01/05"), QStringLiteral("元日明け"));
        const QDateTime backup(today.addDays(-40), QTime(20, 0));
        QVERIFY(RecordBackupTime(AppProfile(), backup));
        WrittenAt(backup.addDays(3));
        fixture.messages.answerNext(MessageAnswer::No);

        fixture.open();
        QTRY_COMPARE(Questions(fixture.messages).size(), 1);
        const MessageRequest asked = fixture.messages.shown().first();
        QCOMPARE(asked.text, BackupReminderText(backup, today));
        QCOMPARE(asked.title, QStringLiteral("Velquist"));
        QCOMPARE(asked.icon, MessageIcon::Question);
        QCOMPARE(AppProfile().getString(QStringLiteral("PATH"), QStringLiteral("backup_reminded")),
                 QStringLiteral("2026-12-16"));

        // Started again the same day: not again.
        fixture.window.reset();
        fixture.open();
        QTest::qWait(50);
        QCOMPARE(Questions(fixture.messages).size(), 1);

        // The next day it asks again; Yes presses BackUp.
        fixture.window.reset();
        fixture.clock.advanceDays(1);
        fixture.messages.answerNext(MessageAnswer::Yes);
        fixture.window = std::make_unique<CVelquistDlgEX>();
        QSignalSpy pressed(FindControl<QPushButton>(fixture.window.get(), MainId::BackUp),
                           &QPushButton::clicked);
        fixture.window->show();
        QTRY_COMPARE(Questions(fixture.messages).size(), 2);
        QCOMPARE(pressed.size(), 1);
    }

    void silentWhenNotDue_data()
    {
        QTest::addColumn<int>("backupAgo");    // days; -1 none recorded
        QTest::addColumn<int>("writtenAfter"); // seconds after the backup the diary was written
        QTest::addColumn<QString>("days");     // SETUP backup_remind_day; empty: missing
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
        fixture.insert(QStringLiteral("2020/01/05"), QStringLiteral("昔の日"));
        const QDateTime backup(today.addDays(-backupAgo), QTime(20, 0));
        QVERIFY(RecordBackupTime(AppProfile(), backup));
        WrittenAt(backup.addSecs(writtenAfter));
        if (!days.isEmpty())
            fixture.writeSetting(QStringLiteral("SETUP"), QStringLiteral("backup_remind_day"),
                                 days);
        fixture.open();
        QTest::qWait(50);
        QCOMPARE(Questions(fixture.messages), QStringList());
        QCOMPARE(AppProfile().getString(QStringLiteral("PATH"), QStringLiteral("backup_reminded")),
                 QString());
    }
};

QTEST_MAIN(BackupReminderNoticeTest)
#include "tst_backup_reminder_notice.moc"
