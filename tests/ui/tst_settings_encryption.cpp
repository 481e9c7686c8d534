// "日記を暗号化する" in the settings dialog: what it says before, what it needs, and what it
// leaves on the disk (and in a safety copy and a new backup made after it); the password of an
// encrypted diary changed and turning it off.
#include "common/BackupLocation.h"
#include "common/DataContext.h"
#include "common/PasswordVerifier.h"
#include "common/Settings.h"
#include "files/BackupJob.h"
#include "files/SafetyCopy.h"
#include "res/Template135.h"
#include "store/Diary.h"
#include "store/DiaryPhraseHistory.h"
#include "support/DiaryFile.h"
#include "support/FixedClock.h"
#include "support/RoundTripEntries.h"
#include "support/Screenshot.h"
#include "support/ScriptedChoosers.h"
#include "support/ScriptedMessages.h"
#include "support/SealedFiles.h"
#include "ui/DialogBuilder.h"
#include "ui/JapaneseFonts.h"
#include "ui/dialogs/CDlgSetIni.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString s(const char16_t* text)
{
    // Builds a QString from a char16_t literal; the u"..." literals below are UTF-16 code units,
    // so fromUtf16 takes them as they are, with no narrow-string conversion.
    return QString::fromUtf16(text);
}

// Message texts are compared with what ScriptedMessages recorded, so they must match exactly,
// including the ideographic space (U+3000) at the end of savedText.
const QString savedText = s(u"設定を保存致しました。\u3000");
const QString encryptedText = s(u"日記を暗号化しました。");
const QString wrongText = s(u"パスワードが違います。");
// Fixture places phrases[0], phrases[1] and phrases[3] into stored texts of one day, and
// phrases[2] into the phrase history. The tests then search files for any of the four to show that
// none is left readable.
const QStringList phrases = {s(u"秘密の旅行"), s(u"初恋の人"), s(u"給料日"), s(u"Lighthouse")};

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened yields an empty array, so a missing database compares unequal
    // to the earlier snapshot instead of stopping the test.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Ignores every progress call, so BackupJob::RunJob can run without a progress window.
class SilentProgress final : public JobProgress
{
public:
    void setRange(int) override {}
    void setPosition(int) override {}
    void setStatusText(const QString&) override {}
    void setAbortEnabled(bool) override {}
};

// A data folder with a diary holding the phrases, its settings and a safety root of its own.
struct Fixture
{
    // The same date is later passed to TakeSafetyCopy.
    FixedClock clock{QDate(2026, 12, 16)};
    ScriptedMessages messages;
    ScriptedChoosers choosers;
    // QTemporaryDir deletes itself and everything under it when the Fixture is destroyed, so each
    // test starts with a fresh data folder, safety root and backup target. It must be declared
    // before folder and safetyRoot, because members are initialized in declaration order and their
    // initializers call home.filePath.
    QTemporaryDir home;
    DataFolder folder{DataFolder::at(home.filePath(QStringLiteral("Velquist")))};
    QString safetyRoot{home.filePath(QStringLiteral("safety"))};
    // Built from folder and safetyRoot, so it must come after them; diary likewise needs folder.
    DataContext context{folder, safetyRoot};
    Diary diary{folder};

    // With an empty loginPassword no verifier is written, so the settings keep only the year. Day
    // 2026/12/01 gets five texts: the first holds phrases[0], the second phrases[1] and phrases[3]
    // joined by CRLF, and the last three are empty.
    explicit Fixture(const QString& loginPassword)
    {
        // The folder must exist before the settings file and the database can be created inside
        // it.
        QDir().mkpath(folder.path());
        QFile file(folder.settingsFile());
        if (file.open(QIODevice::WriteOnly))
            file.write("[SETUP]\nyear=2020\n");
        // Closing writes the year line to disk before Settings::setWord writes to the same
        // settings file.
        file.close();
        if (!loginPassword.isEmpty())
            Settings::setWord(context.settings(), *MakePasswordVerifier(loginPassword));
        CreateDiaryDatabase(folder.databaseFile());
        InsertStoredTexts(folder.databaseFile(), QStringLiteral("2026/12/01"),
                          {phrases[0], phrases[1] + s(u"\r\n") + phrases[3], {}, {}, {}});
        SavePhraseHistory(diary, phrases[2], {});
    }
    // An empty result means no login-password verifier is kept.
    QString word() const { return Settings::word(context.settings()); }
    QStringList shownTexts() const
    {
        QStringList texts;
        for (const MessageRequest& shown : messages.shown())
            texts.append(shown.text);
        return texts;
    }
    // A diary object as the next start makes it, unlocked with `password`.
    bool opensWith(const QString& password) const
    {
        // A new Diary on the same folder is used instead of `diary`, so the check depends on what
        // is on disk, not on the state the dialog's diary already holds in memory.
        Diary next(folder);
        return next.unlock(password).ok();
    }
};

void typePassword(CDlgSetIni& dialog, const QString& password)
{
    // Both boxes get the same text, so they always match. An empty password clears both.
    for (const int id : {SettingsId::Password, SettingsId::PasswordRepeat})
        FindControl<QLineEdit>(&dialog, id)->setText(password);
}

void setEncrypted(CDlgSetIni& dialog, bool on)
{
    // Only sets the checkbox; nothing is written until save is pressed.
    FindControl<QCheckBox>(&dialog, SettingsId::Encrypt)->setChecked(on);
}

// Presses "保存"; true when the dialog ended accepted.
bool save(CDlgSetIni& dialog)
{
    // The spy must exist before the click, because accepted is emitted during the click when
    // saving succeeds.
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    FindControl<QPushButton>(&dialog, SettingsId::Save)->click();
    return !accepted.isEmpty();
}

} // namespace

class SettingsEncryptionTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        RegisterJapaneseFontSubstitutions();
        // The lowest costs keep each verifier and each key derivation cheap across every test row.
        SetPasswordCost(PasswordCost::Lowest);
        SetKeyDerivationCost(KeyDerivationCost::Lowest);
    }

    // Turned on with the stored login password: asked for it, told what changes, and from
    // then on nothing the program writes holds a word of the diary.
    void turnedOnNothingLeftInTheClear()
    {
        Fixture f(s(u"Secret"));
        const QString backups = f.home.filePath(QStringLiteral("usb"));
        QVERIFY(QDir().mkpath(backups));
        // The remembered backup location is expected to appear in the notice text, along with the
        // safety root.
        QVERIFY(RememberBackupLocation(f.context.settings(), backups));
        CDlgSetIni dialog(f.diary, f.context);
        QVERIFY(!FindControl<QCheckBox>(&dialog, SettingsId::Encrypt)->isChecked());
        setEncrypted(dialog, true);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        SaveScreenshotIfAsked(&dialog, QStringLiteral("settings_dialog_encrypt"));
        // Queued answers: the password prompt gets "Secret", and the first message, the notice,
        // gets Ok.
        f.choosers.nextPasswords = {s(u"Secret")};
        f.messages.answerNext(MessageAnswer::Ok);
        QVERIFY(save(dialog));

        QCOMPARE(f.choosers.passwordPrompts,
                 QStringList{s(u"日記を暗号化するため、今のログインパスワードを入力して下さい。")});
        const QStringList shown = f.shownTexts();
        // The three messages in order: the notice, then the encrypted message, then the saved
        // message. Only the notice carries OkCancel buttons.
        QCOMPARE(shown.size(), 3);
        for (const QString& point : {s(u"Windows 版の Velquist では、このデータフォルダを読めなく"),
                                     s(u"添付ファイル（日付のフォルダの中のファイル）と設定ファイル"
                                       u"は暗号化されません"),
                                     s(u"取り戻す方法はありません"), f.safetyRoot, backups})
            QVERIFY2(shown[0].contains(point), qPrintable(point));
        QCOMPARE(f.messages.shown().first().buttons, MessageButtons::OkCancel);
        QCOMPARE(shown.mid(1), (QStringList{encryptedText, savedText}));
        QVERIFY(f.diary.isSealed());
        QCOMPARE(f.word(), QString()); // the password opens the diary: no verifier is kept
        QVERIFY(f.opensWith(s(u"Secret")));

        // A safety copy and a new backup taken now carry the sealed diary.
        const std::atomic<bool> stop(false);
        QCOMPARE(TakeSafetyCopy(f.diary, f.safetyRoot, QDate(2026, 12, 16), stop).result,
                 SafetyCopyOutcome::Result::Taken);
        // The backup goes into a Velquist_BAK folder inside the remembered location; the test
        // expects RunJob to return 1.
        BackupJob backup(f.diary, backups + QStringLiteral("/Velquist_BAK"), JobKind::NewBackup);
        SilentProgress progress;
        QCOMPARE(backup.RunJob(progress), 1);
        // No file under the data folder, the safety root or the backup location may contain any of
        // the four phrases.
        for (const QString& folder : {f.folder.path(), f.safetyRoot, backups})
            QCOMPARE(FilesHoldingAnyOf(folder, phrases), QStringList());
        // The backup does hold the database, so the empty search above does not come from a
        // missing copy.
        QVERIFY(QFile::exists(backups + QStringLiteral("/Velquist_BAK/Velquist.db3")));
        // The dialog's diary still reads the day after sealing: value() unwraps the read, and
        // at(0) is the first stored text, phrases[0].
        const std::optional<StoredTexts> day =
            f.diary.readDay(QStringLiteral("2026/12/01")).value();
        QCOMPARE(day->at(0), phrases[0]);
    }

    void turningOnNeedsThePassword_data()
    {
        QTest::addColumn<QString>("stored"); // the login password set before
        QTest::addColumn<QString>("typed");  // typed twice into the boxes; empty: left as shown
        QTest::addColumn<QString>("asked");  // answered when asked; empty: cancelled
        QTest::addColumn<bool>("noticeAccepted");
        QTest::addColumn<QString>("opensWith"); // empty: not encrypted
        QTest::addColumn<QString>("told");      // the one message, when it is not encrypted
        // Rows: with no stored and no typed password, the only outcome is a message asking for
        // one. A newly typed password is used without a prompt. A wrong or cancelled answer to the
        // prompt keeps the diary plain, and so does cancelling the notice, even after a new
        // password was typed.
        QTest::newRow("no login password")
            << QString() << QString() << QString() << true << QString()
            << s(u"日記を暗号化するには、ログインパスワードを設定して下さい。");
        QTest::newRow("a new password typed: not asked")
            << QString() << s(u"新しい") << QString() << true << s(u"新しい") << QString();
        QTest::newRow("the stored one, asked wrong")
            << s(u"Secret") << QString() << s(u"secret") << true << QString() << wrongText;
        QTest::newRow("asked, cancelled")
            << s(u"Secret") << QString() << QString() << true << QString() << QString();
        QTest::newRow("the notice cancelled")
            << s(u"Secret") << s(u"新しい") << QString() << false << QString() << QString();
    }
    void turningOnNeedsThePassword()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(QString, asked);
        QFETCH(bool, noticeAccepted);
        QFETCH(QString, opensWith);
        QFETCH(QString, told);
        Fixture f(stored);
        // Snapshot taken before the dialog opens, so every refused or cancelled row can show that
        // the database is unchanged byte for byte.
        const QByteArray plain = fileBytes(f.folder.databaseFile());
        CDlgSetIni dialog(f.diary, f.context);
        setEncrypted(dialog, true);
        if (!typed.isEmpty())
            typePassword(dialog, typed);
        // When nothing is queued, the prompt counts as cancelled, as the asked column describes.
        if (!asked.isEmpty())
            f.choosers.nextPasswords = {asked};
        f.messages.answerNext(noticeAccepted ? MessageAnswer::Ok : MessageAnswer::Cancel);
        const bool saved = save(dialog);
        // Saving succeeds exactly in the rows that end encrypted; every refusal or cancel leaves
        // the dialog open.
        QCOMPARE(saved, !opensWith.isEmpty());
        QCOMPARE(f.diary.isSealed(), !opensWith.isEmpty());
        if (!opensWith.isEmpty()) {
            QVERIFY(f.opensWith(opensWith));
            QCOMPARE(f.word(), QString());
            return;
        }
        // Failure rows: the file stays plain, the only message is `told` when one is given, and a
        // stored verifier is neither added nor removed.
        QCOMPARE(f.diary.fileKind(), DiaryFileKind::Plain);
        if (!told.isEmpty())
            QCOMPARE(f.shownTexts(), QStringList{told});
        QCOMPARE(f.word().isEmpty(), stored.isEmpty());
        QCOMPARE(fileBytes(f.folder.databaseFile()), plain);
    }

    // An encrypted diary: a new password rewraps its key; no password at all is refused.
    void newPasswordOfAnEncryptedDiary()
    {
        // No login password is stored; the diary is sealed with "古い" directly through DiarySeal,
        // not through the dialog.
        Fixture f{QString()};
        QVERIFY(f.diary.encrypt(*DiarySeal::make(s(u"古い"))).ok());
        {
            CDlgSetIni dialog(f.diary, f.context);
            // An encrypted diary opens the dialog with the box ticked and the placeholder in the
            // password box.
            QVERIFY(FindControl<QCheckBox>(&dialog, SettingsId::Encrypt)->isChecked());
            QCOMPARE(FindControl<QLineEdit>(&dialog, SettingsId::Password)->text(),
                     CDlgSetIni::storedPasswordPlaceholder());
            // Clearing both boxes while encryption stays on is refused with one message, and the
            // dialog stays open. The same dialog is then reused with a new password.
            typePassword(dialog, QString());
            QVERIFY(!save(dialog));
            QCOMPARE(f.shownTexts(),
                     QStringList{s(u"暗号化したまま、ログインパスワードを無くすことは出来ません。\n"
                                   u"先に「日記を暗号化する」のチェックを外して下さい。")});
            typePassword(dialog, s(u"新しい"));
            QVERIFY(save(dialog));
        }
        // The scope has destroyed the dialog, and only the new password opens a fresh Diary.
        QVERIFY(f.opensWith(s(u"新しい")));
        QVERIFY(!f.opensWith(s(u"古い")));
        QCOMPARE(f.word(), QString());
        // The chooser was never asked for the old password on this path.
        QVERIFY(f.choosers.passwordPrompts.isEmpty());
    }

    void turningOff_data()
    {
        // "=" is used as the marker because an empty string here means clearing both boxes.
        QTest::addColumn<QString>("typed"); // into the boxes; "=" leaves them as shown
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("decrypted");
        QTest::addColumn<QString>("login"); // the login password afterwards; empty: none
        // Untouched boxes make the seal password the login password. A typed one replaces it, and
        // emptied boxes leave none. A wrong answer to the prompt keeps everything sealed.
        QTest::newRow("its password stays the login")
            << s(u"=") << s(u"古い") << true << s(u"古い");
        QTest::newRow("a new login password") << s(u"新しい") << s(u"古い") << true << s(u"新しい");
        QTest::newRow("no login password") << QString() << s(u"古い") << true << QString();
        QTest::newRow("wrong password") << s(u"=") << s(u"違う") << false << QString();
    }
    void turningOff()
    {
        QFETCH(QString, typed);
        QFETCH(QString, asked);
        QFETCH(bool, decrypted);
        QFETCH(QString, login);
        Fixture f{QString()};
        // Rows are read before sealing, so after decrypting every stored row can be compared
        // unchanged.
        const QList<StoredRow> rows = StoredRows(f.folder.databaseFile());
        QVERIFY(f.diary.encrypt(*DiarySeal::make(s(u"古い"))).ok());
        // A snapshot of the sealed contents opened with "古い"; a failed decrypt must leave it
        // identical.
        const QByteArray sealed = UnsealedImageOf(f.folder.databaseFile(), s(u"古い"));
        CDlgSetIni dialog(f.diary, f.context);
        setEncrypted(dialog, false);
        if (typed != QLatin1String("="))
            typePassword(dialog, typed);
        // Every row prompts exactly once with the decrypt text, so an answer is always queued.
        f.choosers.nextPasswords = {asked};
        QCOMPARE(save(dialog), decrypted);
        QCOMPARE(f.choosers.passwordPrompts,
                 QStringList{s(u"日記の暗号化を解除するため、今のパスワードを入力して下さい。")});
        QCOMPARE(f.diary.isSealed(), !decrypted);
        if (!decrypted) {
            QCOMPARE(f.shownTexts(), QStringList{wrongText});
            QCOMPARE(UnsealedImageOf(f.folder.databaseFile(), s(u"古い")), sealed);
            return;
        }
        QCOMPARE(StoredRows(f.folder.databaseFile()), rows);
        // After decrypting, phrases[2], which was only in the phrase history, is readable in
        // exactly one file: the combo file.
        QCOMPARE(FilesHoldingAnyOf(f.folder.path(), {phrases[2]}),
                 QStringList{f.folder.comboFile()});
        if (login.isEmpty())
            QCOMPARE(f.word(), QString());
        else
            QVERIFY(PasswordMatches(f.word(), login));
    }
};

// QTEST_MAIN provides main(), which runs every private slot. The moc include is needed because the
// Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(SettingsEncryptionTest)
#include "tst_settings_encryption.moc"
