/*
 * Tests the settings dialog's two password boxes and its save button against a settings file
 * written fresh for each test, then reads the stored word back through AppProfile. Each Fixture
 * writes a year and either the verifier made once in initTestCase or an empty word, the test opens
 * CDlgSetIni on it and edits boxes, and pressing save is observed through a QSignalSpy on
 * accepted. ScriptedMessages records every message, which the tests compare by text, title and
 * icon. The cases cover the placeholder shown for a stored password, matching and mismatching
 * entries, edits over the placeholder, the length limit, and the year check running before the
 * password check.
 */
#include "common/AppFiles.h"
#include "common/PasswordVerifier.h"
#include "res/Template135.h"
#include "store/Diary.h"
#include "support/FixedClock.h"
#include "support/Screenshot.h"
#include "support/ScriptedChoosers.h"
#include "support/ScriptedMessages.h"
#include "support/TestHome.h"
#include "ui/DialogBuilder.h"
#include "ui/JapaneseFonts.h"
#include "ui/dialogs/CDlgSetIni.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Compared exactly against recorded message texts, including the trailing ideographic space in
// savedText.
const QString savedText = QStringLiteral("設定を保存致しました。\u3000");
const QString mismatchText = QStringLiteral("ログインパスワードが、上下一致しません！");
const QString tooLongText = QStringLiteral("EnCode: バッファー数の不足です");

} // namespace

// The password boxes of the settings dialog and what "保存" makes of them.
class SettingsPasswordTest : public QObject
{
    Q_OBJECT
private:
    // The verifier for "Secret", made once in initTestCase. Fixtures that need a stored password
    // write it, and tests compare against it to tell a kept word from a replaced one.
    QString m_storedVerifier;

    struct Fixture
    {
        FixedClock clock{QDate(2026, 12, 16)};
        ScriptedMessages messages;
        ScriptedChoosers choosers;
        TestHome home;
        Diary diary{home.dataFolder()};

        explicit Fixture(const QString& word)
        {
            home.install();
            QFile file(home.dataFolder().settingsFile());
            if (file.open(QIODevice::WriteOnly))
                file.write("[SETUP]\nyear=2020\nword=" + word.toUtf8() + "\n");
        }
        QString word() const
        {
            // Read from the SETUP section through AppProfile, not by reading the Fixture's file
            // directly.
            return AppProfile().getString(QStringLiteral("SETUP"), QStringLiteral("word"));
        }
        QStringList shownTexts() const
        {
            QStringList texts;
            for (const MessageRequest& shown : messages.shown())
                texts.append(shown.text);
            return texts;
        }
    };

    static QLineEdit* box(const CDlgSetIni& dialog, int id)
    {
        return FindControl<QLineEdit>(&dialog, id);
    }

    // Presses "保存"; true when the dialog ended accepted.
    static bool save(CDlgSetIni& dialog)
    {
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        FindControl<QPushButton>(&dialog, SettingsId::Save)->click();
        return !accepted.isEmpty();
    }

private slots:
    void initTestCase()
    {
        RegisterJapaneseFontSubstitutions();
        SetPasswordCost(PasswordCost::Lowest);
        // The cost is lowered before the verifier is made. If no verifier comes back, the whole
        // test case stops here.
        const std::optional<QString> verifier = MakePasswordVerifier(QStringLiteral("Secret"));
        QVERIFY(verifier);
        m_storedVerifier = *verifier;
    }

    void storedPasswordIsNeverShown()
    {
        Fixture f(m_storedVerifier);
        CDlgSetIni dialog(f.diary, AppDataContext());
        // Both boxes, ids 2026 and 2030, hide their input and show only the placeholder, never the
        // stored verifier.
        for (const int id : {2026, 2030}) {
            QCOMPARE(box(dialog, id)->echoMode(), QLineEdit::Password);
            QCOMPARE(box(dialog, id)->text(), CDlgSetIni::storedPasswordPlaceholder());
        }
        // The placeholder has eight characters and does not match the stored verifier, so saving
        // it unedited cannot pass as the password.
        QCOMPARE(CDlgSetIni::storedPasswordPlaceholder().size(), 8);
        QVERIFY(!PasswordMatches(m_storedVerifier, CDlgSetIni::storedPasswordPlaceholder()));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        SaveScreenshotIfAsked(&dialog, QStringLiteral("settings_dialog_stored_password"));
    }

    void untouchedBoxesKeepTheStoredWord()
    {
        Fixture f(m_storedVerifier);
        CDlgSetIni dialog(f.diary, AppDataContext());
        // Only a launcher path changes. Save succeeds with just the saved message, and the word
        // stays the same verifier.
        box(dialog, SettingsId::Launcher1)->setText(QStringLiteral("/home/a/x"));
        QVERIFY(save(dialog));
        QCOMPARE(f.word(), m_storedVerifier);
        QCOMPARE(f.shownTexts(), QStringList{savedText});
    }

    void typedPasswords_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("expect"); // "keep", "empty", "mismatch" or the new password
        const QString placeholder = CDlgSetIni::storedPasswordPlaceholder();
        QTest::newRow("first password")
            << false << QStringLiteral("abc") << QStringLiteral("abc") << QStringLiteral("abc");
        QTest::newRow("new password")
            << true << QStringLiteral("Neu") << QStringLiteral("Neu") << QStringLiteral("Neu");
        QTest::newRow("both emptied")
            << true << QStringLiteral("") << QStringLiteral("") << QStringLiteral("empty");
        QTest::newRow("boxes differ")
            << true << QStringLiteral("abc") << QStringLiteral("abd") << QStringLiteral("mismatch");
        // "Secret" is the real password, yet it is a mismatch against the placeholder, so only the
        // two box texts are compared, not what they stand for. In "edit undone", both boxes are
        // set back to the placeholder, which keeps the stored word.
        QTest::newRow("only the first edited")
            << true << QStringLiteral("Secret") << placeholder << QStringLiteral("mismatch");
        QTest::newRow("only the repeat emptied")
            << true << placeholder << QStringLiteral("") << QStringLiteral("mismatch");
        QTest::newRow("edit undone")
            << true << placeholder << placeholder << QStringLiteral("keep");
        QTest::newRow("none stored, boxes differ")
            << false << QStringLiteral("") << QStringLiteral("x") << QStringLiteral("mismatch");
    }
    void typedPasswords()
    {
        QFETCH(bool, stored);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, expect);
        Fixture f(stored ? m_storedVerifier : QString());
        CDlgSetIni dialog(f.diary, AppDataContext());
        // Something is typed into both boxes first, so only their final texts decide.
        for (const int id : {2026, 2030})
            box(dialog, id)->setText(QStringLiteral("typed"));
        box(dialog, SettingsId::Password)->setText(first);
        box(dialog, SettingsId::PasswordRepeat)->setText(second);
        const bool accepted = save(dialog);
        // On a mismatch the dialog stays open, shows one ERROR message with an information icon,
        // and writes nothing.
        if (expect == QLatin1String("mismatch")) {
            QVERIFY(!accepted);
            QCOMPARE(f.shownTexts(), QStringList{mismatchText});
            QCOMPARE(f.messages.shown()[0].title, QStringLiteral("ERROR"));
            QCOMPARE(f.messages.shown()[0].icon, MessageIcon::Information);
            QCOMPARE(f.word(), stored ? m_storedVerifier : QString());
            return;
        }
        QVERIFY(accepted);
        QCOMPARE(f.shownTexts(), QStringList{savedText});
        if (expect == QLatin1String("keep"))
            QCOMPARE(f.word(), m_storedVerifier);
        else if (expect == QLatin1String("empty"))
            QCOMPARE(f.word(), QString());
        else {
            // A new verifier is written: it differs from the old one, matches the new password and
            // no longer matches "Secret".
            QVERIFY(f.word() != m_storedVerifier);
            QVERIFY(PasswordMatches(f.word(), expect));
            QVERIFY(!PasswordMatches(f.word(), QStringLiteral("Secret")));
        }
    }

    void typingOverThePlaceholder()
    {
        Fixture f(m_storedVerifier);
        CDlgSetIni dialog(f.diary, AppDataContext());
        dialog.show();
        for (const int id : {2026, 2030}) {
            // selectAll makes the typed keys replace the whole placeholder, as a user would.
            box(dialog, id)->selectAll();
            QTest::keyClicks(box(dialog, id), QStringLiteral("Diary9"));
        }
        QVERIFY(save(dialog));
        QVERIFY(PasswordMatches(f.word(), QStringLiteral("Diary9")));
    }

    // Typing after the placeholder, or deleting one of its characters, starts a new password:
    // the placeholder never becomes part of what is stored.
    void firstEditReplacesThePlaceholder_data()
    {
        QTest::addColumn<QString>("typed"); // "\b" is a backspace
        QTest::addColumn<QString>("password");
        QTest::newRow("typed after it") << QStringLiteral("Diary9") << QStringLiteral("Diary9");
        QTest::newRow("backspace, then typed") << QStringLiteral("\bNeu") << QStringLiteral("Neu");
    }
    void firstEditReplacesThePlaceholder()
    {
        QFETCH(QString, typed);
        QFETCH(QString, password);
        Fixture f(m_storedVerifier);
        CDlgSetIni dialog(f.diary, AppDataContext());
        dialog.show();
        for (const int id : {2026, 2030}) {
            QLineEdit* edit = box(dialog, id);
            edit->setFocus();
            // end(false) places the cursor after the placeholder without selecting it, so a plain
            // field would append the keys. Here the text must end up as only the typed password.
            edit->end(false);
            for (const QChar c : typed) {
                if (c == QLatin1Char('\b'))
                    QTest::keyClick(edit, Qt::Key_Backspace);
                else
                    QTest::keyClicks(edit, QString(c));
            }
            QCOMPARE(edit->text(), password);
        }
        QVERIFY(save(dialog));
        QVERIFY(PasswordMatches(f.word(), password));
    }

    void passwordLength_data()
    {
        QTest::addColumn<int>("length");
        // The length counts QChars; with 'あ', 254 is accepted and 255 is already refused.
        QTest::newRow("254 accepted") << 254;
        QTest::newRow("255 refused") << 255;
        QTest::newRow("300 refused") << 300;
    }
    void passwordLength()
    {
        QFETCH(int, length);
        Fixture f(m_storedVerifier);
        CDlgSetIni dialog(f.diary, AppDataContext());
        const QString password(length, QChar(u'あ'));
        box(dialog, SettingsId::Password)->setText(password);
        box(dialog, SettingsId::PasswordRepeat)->setText(password);
        // A second setting is changed so the test can show it is saved even when the password is
        // refused.
        box(dialog, SettingsId::Launcher2)->setText(QStringLiteral("/home/a/y"));
        QVERIFY(save(dialog)); // the other settings are saved either way
        QCOMPARE(AppProfile().getString(QStringLiteral("SETUP"), QStringLiteral("app2")),
                 QStringLiteral("/home/a/y"));
        if (length <= 254) {
            QCOMPARE(f.shownTexts(), QStringList{savedText});
            QVERIFY(PasswordMatches(f.word(), password));
            return;
        }
        // Too long: a Velquist warning with an exclamation icon comes first, then the saved
        // message, and the word keeps the old verifier.
        QCOMPARE(f.shownTexts(), (QStringList{tooLongText, savedText}));
        QCOMPARE(f.messages.shown()[0].title, QStringLiteral("Velquist"));
        QCOMPARE(f.messages.shown()[0].icon, MessageIcon::Exclamation);
        QCOMPARE(f.word(), m_storedVerifier);
    }

    // The year is checked before the passwords, and nothing is written when either fails.
    void yearIsCheckedFirst()
    {
        Fixture f(m_storedVerifier);
        CDlgSetIni dialog(f.diary, AppDataContext());
        // 2027 is refused while the clock stands at 2026-12-16. Only the year message appears,
        // although "a" against the placeholder would otherwise be a mismatch, so the password
        // check did not run.
        box(dialog, SettingsId::StartYear)->setText(QStringLiteral("2027"));
        box(dialog, SettingsId::Password)->setText(QStringLiteral("a"));
        QVERIFY(!save(dialog));
        QCOMPARE(f.shownTexts(),
                 QStringList{QStringLiteral("Diaryの開始年度を、西暦の４桁で記入して下さい。")});
        QCOMPARE(AppProfile().getString(QStringLiteral("SETUP"), QStringLiteral("year")),
                 QStringLiteral("2020"));
    }
};

// Generates main() for this test class; the moc include supplies the Q_OBJECT code for the class
// defined in this .cpp.
QTEST_MAIN(SettingsPasswordTest)
#include "tst_settings_password.moc"
