// 復元実行 with encrypted diaries: a backup of this diary opens with its key whatever password
// sealed it then; one under another key asks for its password; a plain backup over an encrypted
// diary is offered to be encrypted again. The diary's password stays the one that opens it.
#include "common/DataContext.h"
#include "common/PasswordVerifier.h"
#include "common/Settings.h"
#include "res/Template135.h"
#include "store/Diary.h"
#include "support/DiaryFile.h"
#include "support/FixedClock.h"
#include "support/RoundTripEntries.h"
#include "support/ScriptedChoosers.h"
#include "support/ScriptedMessages.h"
#include "support/SealedFiles.h"
#include "ui/DialogBuilder.h"
#include "ui/JapaneseFonts.h"
#include "ui/dialogs/CDlgSetIni.h"

#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString s(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// The diary's current password and the one that sealed the backup. firstTitle tells which of them
// opens a diary: it returns a title only when the password unlocks it.
const QString now = s(u"今の鍵");
const QString then = s(u"昔の鍵");
// The one prompt text that backupUnderAnotherPassword expects to find in passwordPrompts, in every
// row, including the row over a plain diary.
const QString askedText = s(u"このバックアップは、別のパスワードで暗号化されています。\n"
                            u"バックアップを作った時のパスワードを入力して下さい。");
// plainBackupOverAnEncryptedDiary expects this text as the second message after the agreement,
// between the Ok-answered message and the outcome.
const QString offerText =
    s(u"復元した日記は、暗号化されていません（暗号化する前のバックアップです）。\n"
      u"今までのパスワードで、もう一度暗号化しますか？\n\n"
      u"「いいえ」を選ぶと、日記は暗号化されないままになります。");

// Days 2026/11/01 on, `count` of them, each titled with its number and `mark`.
void addDays(const QString& database, int count, const QString& mark)
{
    // Day 0 is 2026/11/01, so with count 5 the last day is 2026/11/05, and its title is mark
    // followed by 4. Only the backup reaches that date, so reading it shows whether a restore
    // happened.
    for (int day = 0; day < count; ++day) {
        const QString dateId =
            QDate(2026, 11, 1).addDays(day).toString(QStringLiteral("yyyy/MM/dd"));
        // Five texts are given: the title, a body of 200 characters, and three empty fields. A
        // failed insert fails the test through QVERIFY and leaves this helper.
        QVERIFY(InsertStoredTexts(database, dateId,
                                  {mark + QString::number(day), QString(200, u'本'), {}, {}, {}})
                    .ok);
    }
}

} // namespace

// Each test starts with a diary folder holding two days and a backup folder holding five, both
// under a temporary home. It then runs the restore through the settings dialog, with scripted
// folder and password choosers and scripted message answers.
class RestoreEncryptedTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<FixedClock> m_clock;
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<ScriptedMessages> m_messages;
    std::unique_ptr<ScriptedChoosers> m_choosers;
    // m_data is the live diary's folder and m_backup the folder the chooser picks. Both lie under
    // m_home, so nothing outside the temporary directory is touched.
    DataFolder m_data;
    DataFolder m_backup;
    std::unique_ptr<Diary> m_diary;

    DataContext context() const
    {
        // The second path, named safety, also lies inside the temporary home.
        return DataContext(m_data, m_home->filePath(QStringLiteral("safety")));
    }

    // Runs 復元実行 on the backup, agreeing to it, then answering `answers`; the messages shown
    // after the agreement.
    QStringList restore(const QList<MessageAnswer>& answers = {})
    {
        // A new dialog is built for each restore, on the diary that is open.
        CDlgSetIni settings(*m_diary, context());
        FindControl<QCheckBox>(&settings, SettingsId::RestoreSettingsToo)->setChecked(false);
        // The folder chooser answers with the backup folder.
        m_choosers->nextFolders = {m_backup.path()};
        // The first Ok answers the agreement question. The answers in `answers` are queued after
        // it, in order.
        m_messages->answerNext(MessageAnswer::Ok);
        for (const MessageAnswer answer : answers)
            m_messages->answerNext(answer);
        // Clearing after the answers are queued leaves shown() with this run's messages only; the
        // queued answers are still used.
        m_messages->clear();
        QTest::mouseClick(FindControl<QPushButton>(&settings, SettingsId::Restore), Qt::LeftButton);
        QStringList texts;
        for (const MessageRequest& shown : m_messages->shown())
            texts.append(shown.text);
        // mid(1) drops the agreement question. A run that shows the question and one result
        // message returns one text.
        return texts.mid(1);
    }

    // The title of the first day as a diary of the folder, opened with `password`, reads it;
    // empty when it does not open.
    QString firstTitle(const QString& password) const
    {
        // A new Diary on the same folder stands for the next start. It reads what is on disk, not
        // what m_diary holds.
        Diary next(m_data);
        // A plain diary is read without unlocking. A locked one that `password` does not unlock
        // gives an empty string, which is how the tests show a password no longer opens it.
        if (next.isLocked() && !next.unlock(password).ok())
            return QString();
        const auto read = next.readDay(QStringLiteral("2026/11/01"));
        // at(0) is the title. A failed read, a missing day or a missing title all give an empty
        // string.
        return read.ok() && read.value() ? read.value()->at(0).value_or(QString()) : QString();
    }

private slots:
    void initTestCase()
    {
        RegisterJapaneseFontSubstitutions();
        // The lowest costs keep key derivation and password checks quick, since every test seals
        // and unlocks several times.
        SetKeyDerivationCost(KeyDerivationCost::Lowest);
        SetPasswordCost(PasswordCost::Lowest);
    }

    void init()
    {
        // The clock is fixed at noon on 2026/12/16, after every inserted day.
        m_clock = std::make_unique<FixedClock>(QDateTime(QDate(2026, 12, 16), QTime(12, 0)));
        m_home = std::make_unique<QTemporaryDir>();
        m_messages = std::make_unique<ScriptedMessages>();
        m_choosers = std::make_unique<ScriptedChoosers>();
        m_data = DataFolder::at(m_home->filePath(QStringLiteral("Velquist")));
        m_backup = DataFolder::at(m_home->filePath(QStringLiteral("USB/Velquist_BAK")));
        QVERIFY(QDir().mkpath(m_data.path()));
        QVERIFY(QDir().mkpath(m_backup.path()));
        QFile settings(m_data.settingsFile());
        QVERIFY(settings.open(QIODevice::WriteOnly));
        // The settings file is written before the diary is opened at the end of init.
        settings.write("[SETUP]\nyear=2020\n");
        settings.close();
        QCOMPARE(CreateDiaryDatabase(m_data.databaseFile()), SQLITE_OK);
        // The live database gets two days titled with its own mark and the backup gets five with
        // another. The title of day 0 therefore tells which database is in place.
        addDays(m_data.databaseFile(), 2, s(u"今"));
        QCOMPARE(CreateDiaryDatabase(m_backup.databaseFile()), SQLITE_OK);
        addDays(m_backup.databaseFile(), 5, s(u"控"));
        m_diary = std::make_unique<Diary>(m_data);
    }

    void cleanup()
    {
        m_diary.reset();
        m_choosers.reset();
        m_messages.reset();
    }

    // A backup of this very diary, taken before its password changed: its key opens it, and
    // the diary keeps its new password.
    void backupOfThisDiaryNeedsNoPassword()
    {
        // The live diary is sealed under the old password before the copy, so the backup carries
        // the same key.
        QVERIFY(m_diary->encrypt(*DiarySeal::make(then)).ok());
        {
            // The backup: this diary with more days, sealed under the old password.
            Diary copy(m_backup);
            // The backup database made in init is replaced by a copy of the sealed live database.
            QVERIFY(QFile::remove(m_backup.databaseFile()));
            QVERIFY(QFile::copy(m_data.databaseFile(), m_backup.databaseFile()));
            // Copy must unlock with `then`, the password the database was sealed under.
            QVERIFY(copy.unlock(then).ok());
            // Days 2 to 5 (2026/11/03 to 2026/11/05) are added to the backup only, each with the
            // bare mark as its title.
            for (int day = 2; day < 6; ++day)
                QVERIFY(
                    copy.insertDay(
                            QDate(2026, 11, 1).addDays(day).toString(QStringLiteral("yyyy/MM/dd")),
                            {s(u"控"), QString(300, u'本'), {}, {}, {}})
                        .ok());
        }
        // The password changes after the copy was made. The restore is still expected to open the
        // backup without asking, because its key is the diary's.
        QVERIFY(m_diary->changePassword(now).ok());
        const QStringList told = restore();
        QVERIFY(m_choosers->passwordPrompts.isEmpty());
        QCOMPARE(told.size(), 1); // the result alone
        QVERIFY(m_diary->isSealed());
        // 2026/11/05 exists only in the backup, so reading it from the open diary shows the
        // restore took effect at once.
        QVERIFY(m_diary->readDay(QStringLiteral("2026/11/05")).value().has_value());
        // Day 0 keeps the live title, because the backup was copied from the live diary. Only
        // `now` opens the result; `then` does not.
        QCOMPARE(firstTitle(now), s(u"今0"));
        QCOMPARE(firstTitle(then), QString());
    }

    void backupUnderAnotherPassword_data()
    {
        QTest::addColumn<bool>("liveSealed");
        QTest::addColumn<QString>("answer");    // empty: cancelled
        QTest::addColumn<QString>("told");      // the one message after the agreement
        QTest::addColumn<QString>("opensWith"); // the diary's password afterwards
        // The right backup password is given. told is empty, so only the count of messages is
        // checked. Afterwards the diary opens with its own password.
        QTest::newRow("asked, and sealed again under the diary's password")
            << true << then << QString() << now;
        // A wrong password gives the abort message, followed by the backup database's path, and
        // leaves the live diary unchanged.
        QTest::newRow("asked, wrong")
            << true << s(u"違う")
            << s(u"バックアップのパスワードが違います、\n復元処理を中止します！\n") << now;
        // An empty answer queues no password, so the chooser returns as cancelled and no message
        // follows.
        QTest::newRow("asked, cancelled") << true << QString() << QString() << now;
        // The live diary is plain here, so the restored diary keeps the backup's seal and opens
        // with `then`.
        QTest::newRow("over a plain diary: the backup's password from now on")
            << false << then
            << s(u"復元した日記は暗号化されています。これからは、バックアップの"
                 u"パスワードで開きます。")
            << then;
    }
    void backupUnderAnotherPassword()
    {
        QFETCH(bool, liveSealed);
        QFETCH(QString, answer);
        QFETCH(QString, told);
        QFETCH(QString, opensWith);
        // The backup is sealed under `then`, apart from the live diary, which is sealed separately
        // under `now` when liveSealed is set.
        QVERIFY(Diary(m_backup).encrypt(*DiarySeal::make(then)).ok());
        if (liveSealed)
            QVERIFY(m_diary->encrypt(*DiarySeal::make(now)).ok());
        // A snapshot of the live database's contents, read with `now`, for the rows that must
        // leave it untouched.
        const QByteArray live = UnsealedImageOf(m_data.databaseFile(), now);
        if (!answer.isEmpty())
            m_choosers->nextPasswords = {answer};

        const QStringList shown = restore();
        QCOMPARE(m_choosers->passwordPrompts, QStringList{askedText});
        // Only the right password restores. The wrong and cancelled rows take the early branch.
        const bool restored = answer == then;
        if (!restored) {
            QCOMPARE(shown.size(), told.isEmpty() ? 0 : 1);
            if (!told.isEmpty())
                QCOMPARE(shown.first(), told + m_backup.databaseFile());
            // After a failed or cancelled restore, the live contents match the snapshot exactly.
            QCOMPARE(UnsealedImageOf(m_data.databaseFile(), now), live);
            return;
        }
        QCOMPARE(shown.size(), 1);
        if (!told.isEmpty())
            QVERIFY2(shown.first().endsWith(told), qPrintable(shown.first()));
        // Shown at once, and the next start opens it with the password it now has.
        QCOMPARE(m_diary->readDay(QStringLiteral("2026/11/05")).value()->at(0), s(u"控4"));
        // The next start opens with opensWith. In the first row `then` must then fail.
        QCOMPARE(firstTitle(opensWith), s(u"控0"));
        if (opensWith != then)
            QCOMPARE(firstTitle(then), QString());
    }

    void plainBackupOverAnEncryptedDiary_data()
    {
        QTest::addColumn<bool>("again");
        QTest::newRow("encrypted again") << true;
        QTest::newRow("left plain") << false;
    }
    void plainBackupOverAnEncryptedDiary()
    {
        QFETCH(bool, again);
        // The live diary is sealed and the backup from init is plain.
        QVERIFY(m_diary->encrypt(*DiarySeal::make(now)).ok());
        // Ok answers the first message after the agreement, and Yes or No answers the offer to
        // encrypt again.
        const QStringList shown =
            restore({MessageAnswer::Ok, again ? MessageAnswer::Yes : MessageAnswer::No});
        QVERIFY(m_choosers->passwordPrompts.isEmpty());
        // Three messages are expected: the one answered Ok, the offer, and the outcome.
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown[1], offerText);
        QCOMPARE(m_diary->isSealed(), again);
        if (again) {
            QCOMPARE(shown[2], s(u"日記を暗号化しました。"));
            QCOMPARE(firstTitle(now), s(u"控0"));
        } else {
            QCOMPARE(shown[2], s(u"ログインパスワードは設定されていません。必要なら、設定画面で"
                                 u"設定して下さい。"));
            // A diary left plain opens with an empty password, because firstTitle skips unlocking
            // when the diary is not locked.
            QCOMPARE(firstTitle(QString()), s(u"控0"));
        }
    }
};

QTEST_MAIN(RestoreEncryptedTest)
#include "tst_restore_encrypted.moc"
