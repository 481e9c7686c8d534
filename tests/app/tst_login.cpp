/*
 * Tests the login dialog on its own and the startup paths that show it. A verifier for the
 * password "Secret" is made once in initTestCase and shared by the tests. The first tests build
 * CDlgLogin directly and click its buttons. The later ones run real ProgramSteps or RunStartup,
 * which block in a modal dialog. Before that call, OnNextModalDialog registers a callback that
 * types into the dialog and presses Enter or Esc to end it. After each test, cleanup checks that
 * no top-level window is still visible.
 */
#include "app/CDlgLogin.h"
#include "app/ProgramSteps.h"
#include "app/Startup.h"
#include "common/AppFiles.h"
#include "common/PasswordVerifier.h"
#include "res/Template131.h"
#include "res/Template135.h"
#include "store/Diary.h"
#include "support/Contrast.h"
#include "support/FixedClock.h"
#include "support/NextModalDialog.h"
#include "support/Screenshot.h"
#include "support/ScriptedChoosers.h"
#include "support/ScriptedMessages.h"
#include "support/TestHome.h"
#include "ui/DialogBuilder.h"
#include "ui/JapaneseFonts.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace {

// Types text into the line edit with the given id, then presses one key in that same edit. Callers
// pass Enter or Esc, so the key decides how the modal dialog ends.
void typeAndPress(QWidget* dialog, int editId, const QString& text, Qt::Key key)
{
    auto* edit = FindControl<QLineEdit>(dialog, editId);
    edit->setFocus();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, key);
}

// The real settings dialog and login, a main window that only counts.
class RealDialogsSteps final : public StartupSteps
{
public:
    // Settings, login and unlock go to a real ProgramSteps, so RunStartup shows the real dialogs
    // and the scripted callbacks can drive them.
    bool runSettingsDialog(Diary& diary) override { return m_program.runSettingsDialog(diary); }
    bool runLogin(const QString& storedWord) override { return m_program.runLogin(storedWord); }
    std::optional<SealOutcome> runUnlock(Diary& diary) override
    {
        return m_program.runUnlock(diary);
    }
    // No window is shown here. The method only records that the main window would have opened and
    // whether its diary was unlocked, so a refused login leaves mainWindowRuns at 0 and an
    // accepted one makes it 1.
    void runMainWindow(Diary& diary) override
    {
        ++mainWindowRuns;
        shownDiaryWasUnlocked = !diary.isLocked();
    }
    // Restore and session end do nothing here. bringForward goes to the real program, so the
    // second-copy test can watch the open dialog being raised.
    void rerunRestore(Diary&, const QString&, bool) override {}
    void bringForward() override { m_program.bringForward(); }
    void endSession() override {}

    // These fields are public so a test can read them after RunStartup has returned.
    int mainWindowRuns = 0;
    bool shownDiaryWasUnlocked = false;

private:
    // Each RealDialogsSteps owns its own ProgramSteps, so the first and second copy in the
    // forwarding test do not share one.
    ProgramSteps m_program;
};

} // namespace

// QTest runs initTestCase once before everything else and cleanup after each test function. The
// data-driven functions run once per row added by their _data slot.
class LoginTest : public QObject
{
    Q_OBJECT
private:
    // Holds the verifier for "Secret". Every test that needs a valid stored word passes this to
    // the dialog or writes it into the settings file.
    QString m_verifier;

private slots:
    void initTestCase()
    {
        RegisterJapaneseFontSubstitutions();
        // The lowest cost keeps making and checking verifiers fast. It is set before the verifier
        // below is made.
        SetPasswordCost(PasswordCost::Lowest);
        const std::optional<QString> verifier = MakePasswordVerifier(QStringLiteral("Secret"));
        // An empty optional means no verifier could be made. A failure in initTestCase stops the
        // whole test case, since every login test depends on this value.
        QVERIFY(verifier);
        m_verifier = *verifier;
    }

    // A window still visible here means a modal dialog was left open, and its title names it in
    // the failure message.
    void cleanup()
    {
        // No dialog may outlive its test.
        for (QWidget* window : QApplication::topLevelWidgets())
            QVERIFY2(!window->isVisible(), qPrintable(window->windowTitle()));
    }

    void looksAsDesigned()
    {
        CDlgLogin dialog(m_verifier);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Velquist"));
        QVERIFY(!dialog.windowIcon().isNull());
        auto* label = dialog.findChild<QLabel*>();
        QCOMPARE(label->text(), QStringLiteral("Password"));
        QVERIFY(label->alignment() & Qt::AlignHCenter);
        // The dialog paints a light green window background. The contrast check below measures the
        // label's text against this colour.
        QCOMPARE(dialog.palette().color(QPalette::Window), QColor(220, 250, 220));
        QCOMPARE(FindControl<QLineEdit>(&dialog, LoginId::Password)->echoMode(),
                 QLineEdit::Password);
        // Because OK is the default button, Enter in the password edit accepts the dialog in the
        // modal tests further down.
        QVERIFY(FindControl<QPushButton>(&dialog, LoginId::Ok)->isDefault());
        QCOMPARE(FindControl<QPushButton>(&dialog, LoginId::Cancel)->text(),
                 QStringLiteral("キャンセル"));
        dialog.show();
        // The dialog has to be exposed before its screenshot or grab shows the laid-out widgets.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Any text works here; it only puts masked characters on screen for the screenshot.
        FindControl<QLineEdit>(&dialog, LoginId::Password)->setText(QStringLiteral("abc"));
        SaveScreenshotIfAsked(&dialog, QStringLiteral("login_dialog"));

        // The label reads on the green painted behind it, as every other text does.
        label->hide();
        // The label is hidden while the dialog is grabbed, so the pixel at its centre is the
        // background behind it and not part of a glyph.
        const QImage behind = dialog.grab().toImage();
        label->show();
        const QColor background =
            behind.pixelColor(label->geometry().center() * behind.devicePixelRatio());
        QCOMPARE(background, QColor(220, 250, 220));
        const QColor text = label->palette().color(QPalette::WindowText);
        // The failure message gives both colours and the ratio to two decimals.
        QVERIFY2(ContrastRatio(text, background) >= ReadableContrast,
                 qPrintable(QStringLiteral("%1 on %2: %3")
                                .arg(text.name(), background.name())
                                .arg(ContrastRatio(text, background), 0, 'f', 2)));
        // Rejecting closes the shown dialog, so cleanup finds no visible window.
        dialog.reject();
    }

    void okComparesOnce_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        // An empty stored column means the test uses m_verifier; any other string is handed to the
        // dialog as the stored word.
        QTest::newRow("right") << QString() << QStringLiteral("Secret") << true;
        QTest::newRow("wrong") << QString() << QStringLiteral("Secrat") << false;
        QTest::newRow("wrong case") << QString() << QStringLiteral("secret") << false;
        QTest::newRow("nothing typed") << QString() << QString() << false;
        // A stored word shaped like a verifier, but not made from "Secret", must be refused and
        // not accepted.
        QTest::newRow("damaged word") << QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$zzz")
                                      << QStringLiteral("Secret") << false;
        // Storing the plain password as the word must not let that same password through.
        QTest::newRow("word holding the password itself")
            << QStringLiteral("Secret") << QStringLiteral("Secret") << false;
    }
    void okComparesOnce()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        CDlgLogin dialog(stored.isEmpty() ? m_verifier : stored);
        // The spy records every finished(int) signal. Exactly one signal after one click shows
        // that OK ends the dialog at the first attempt, right or wrong, and offers no retry.
        QSignalSpy finished(&dialog, &QDialog::finished);
        FindControl<QLineEdit>(&dialog, LoginId::Password)->setText(typed);
        FindControl<QPushButton>(&dialog, LoginId::Ok)->click();
        QCOMPARE(finished.size(), 1); // one attempt only
        // The first argument of the first signal is the result code, compared as an int.
        QCOMPARE(finished.first().first().toInt(),
                 int(accepted ? QDialog::Accepted : QDialog::Rejected));
    }

    void cancelEnds()
    {
        CDlgLogin dialog(m_verifier);
        QSignalSpy finished(&dialog, &QDialog::finished);
        // The right password is typed, so this checks that Cancel still rejects whatever is in the
        // edit.
        FindControl<QLineEdit>(&dialog, LoginId::Password)->setText(QStringLiteral("Secret"));
        FindControl<QPushButton>(&dialog, LoginId::Cancel)->click();
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toInt(), int(QDialog::Rejected));
    }

    // The real modal run: Enter is OK, Esc is Cancel.
    void programLoginRunsModally_data()
    {
        QTest::addColumn<QString>("typed");
        // The key is kept as an int in the data table and cast back to Qt::Key inside the
        // callback.
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("right, Enter") << QStringLiteral("Secret") << int(Qt::Key_Return) << true;
        QTest::newRow("wrong case, Enter")
            << QStringLiteral("SECRET") << int(Qt::Key_Return) << false;
        QTest::newRow("right, Esc") << QStringLiteral("Secret") << int(Qt::Key_Escape) << false;
    }
    void programLoginRunsModally()
    {
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(bool, accepted);
        // This must be registered before runLogin, because runLogin blocks in the dialog until the
        // callback's key press ends it.
        OnNextModalDialog([typed, key](QWidget* dialog) {
            typeAndPress(dialog, 2012, typed, static_cast<Qt::Key>(key));
        });
        ProgramSteps steps;
        // runLogin returns true only when the dialog was accepted.
        QCOMPARE(steps.runLogin(m_verifier), accepted);
    }

    // An encrypted diary's login: the password typed unlocks the diary, once.
    void programUnlocksAnEncryptedDiary_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        // Expected values are SealFailure values as ints, or -1 for a cancelled dialog, which
        // gives no outcome at all.
        QTest::addColumn<int>("failure"); // -1: cancelled, nothing tried
        QTest::newRow("right, Enter")
            << QStringLiteral("Secret") << int(Qt::Key_Return) << int(SealFailure::None);
        QTest::newRow("wrong, Enter")
            << QStringLiteral("secret") << int(Qt::Key_Return) << int(SealFailure::WrongPassword);
        QTest::newRow("right, Esc") << QStringLiteral("Secret") << int(Qt::Key_Escape) << -1;
    }
    void programUnlocksAnEncryptedDiary()
    {
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(int, failure);
        // The lowest derivation cost keeps sealing and unlocking fast in the test.
        SetKeyDerivationCost(KeyDerivationCost::Lowest);
        QTemporaryDir folder;
        Diary diary(DataFolder::at(folder.path()));
        QCOMPARE(diary.prepare().problem, DiaryDatabaseProblem::None);
        // A fresh diary in a temporary folder is prepared and then encrypted with a seal made from
        // "Secret".
        QVERIFY(diary.encrypt(*DiarySeal::make(QStringLiteral("Secret"))).ok());
        // A second Diary on the same folder starts locked, as it would at program start. The test
        // unlocks this fresh object, not the one that encrypted the diary.
        Diary atStart(diary.folder());
        QVERIFY(atStart.isLocked());
        OnNextModalDialog([typed, key](QWidget* dialog) {
            typeAndPress(dialog, 2012, typed, static_cast<Qt::Key>(key));
        });
        ProgramSteps steps;
        const std::optional<SealOutcome> unlocked = steps.runUnlock(atStart);
        // An empty optional means Esc cancelled and no unlock was tried, which maps to -1.
        // Otherwise the failure is compared: "secret" gives WrongPassword.
        QCOMPARE(unlocked ? int(unlocked->failure) : -1, failure);
        // The diary stays locked both after a wrong password and after a cancel.
        QCOMPARE(atStart.isLocked(), failure != int(SealFailure::None));
    }

    // First start on an empty home: the settings dialog opens, a valid year and "保存" lead on
    // to the main window without a login.
    void firstStartRunsTheSettingsDialog()
    {
        // These objects live for this test's scope. ScriptedMessages records each message the
        // program shows, and the test reads them at the end.
        FixedClock clock(QDate(2026, 12, 16));
        ScriptedMessages messages;
        ScriptedChoosers choosers;
        // A home that is not installed has no settings, so startup opens the settings dialog and
        // no login.
        TestHome home;
        OnNextModalDialog([](QWidget* dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("設定"));
            FindControl<QLineEdit>(dialog, SettingsId::StartYear)->setText(QStringLiteral("2026"));
            FindControl<QPushButton>(dialog, SettingsId::Save)->click();
        });
        RealDialogsSteps steps;
        // A fresh UUID makes the instance name unique, so this run never meets another test's
        // copy. Id128 gives 32 hex digits without braces.
        const QString instance =
            QStringLiteral("VelquistLoginTest-") + QUuid::createUuid().toString(QUuid::Id128);
        // RunStartup returns as the main window closes. RealDialogsSteps returns from
        // runMainWindow at once, so that happens immediately.
        QCOMPARE(RunStartup(instance, home.documents(), steps), StartupEnd::MainWindowClosed);
        QCOMPARE(steps.mainWindowRuns, 1);
        // Only the save confirmation appears, and no login prompt, because no word is stored.
        QCOMPARE(messages.shown().size(), 1);
        QCOMPARE(messages.shown()[0].text, QStringLiteral("設定を保存致しました。\u3000"));
        QCOMPARE(AppProfile().getString(QStringLiteral("SETUP"), QStringLiteral("year")),
                 QStringLiteral("2026"));
    }

    void storedPasswordAsksAtStart_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("opens");
        QTest::newRow("right") << QStringLiteral("Secret") << true;
        QTest::newRow("wrong case") << QStringLiteral("secret") << false;
    }
    void storedPasswordAsksAtStart()
    {
        QFETCH(QString, typed);
        QFETCH(bool, opens);
        FixedClock clock(QDate(2026, 12, 16));
        ScriptedMessages messages;
        TestHome home;
        // The home is installed and its settings file rewritten with a stored word, so startup
        // goes to the login instead of the settings dialog.
        home.install();
        QFile file(home.dataFolder().settingsFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[SETUP]\nyear=2020\nword=" + m_verifier.toLatin1() + "\n");
        file.close();
        OnNextModalDialog([typed](QWidget* dialog) {
            // The dialog shown is the login, told apart from the settings dialog by its title.
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Velquist"));
            typeAndPress(dialog, 2012, typed, Qt::Key_Return);
        });
        RealDialogsSteps steps;
        const QString instance =
            QStringLiteral("VelquistLoginTest-") + QUuid::createUuid().toString(QUuid::Id128);
        // A refused login ends startup with LoginRefused, and the main window never runs.
        QCOMPARE(RunStartup(instance, home.documents(), steps),
                 opens ? StartupEnd::MainWindowClosed : StartupEnd::LoginRefused);
        QCOMPARE(steps.mainWindowRuns, opens ? 1 : 0);
        QVERIFY(messages.shown().isEmpty()); // a refused login ends silently
    }

    // A second copy started while the first one waits in its settings dialog or at its login
    // brings that dialog back from the task bar and to the front.
    void secondCopyBringsTheOpenDialogForward_data()
    {
        QTest::addColumn<bool>("login");
        QTest::newRow("settings dialog") << false;
        QTest::newRow("login") << true;
    }
    void secondCopyBringsTheOpenDialogForward()
    {
        QFETCH(bool, login);
        FixedClock clock(QDate(2026, 12, 16));
        ScriptedMessages messages;
        ScriptedChoosers choosers;
        TestHome home;
        // Only the login row stores a word. The file is closed when it goes out of scope at the
        // end of this block, before RunStartup reads it.
        if (login) {
            home.install();
            QFile file(home.dataFolder().settingsFile());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[SETUP]\nyear=2020\nword=" + m_verifier.toLatin1() + "\n");
        }
        const QString instance =
            QStringLiteral("VelquistLoginTest-") + QUuid::createUuid().toString(QUuid::Id128);
        // This window takes the focus away from the dialog, so the second copy has to raise the
        // dialog and activate it again.
        QWidget elsewhere; // another program's window, which has the focus
        bool broughtForward = false;
        OnNextModalDialog([&](QWidget* dialog) {
            // The callback runs while the first copy waits inside its modal dialog. Minimizing the
            // dialog sets up the state the second copy must undo.
            dialog->showMinimized();
            elsewhere.show();
            QApplication::setActiveWindow(&elsewhere);
            QVERIFY(dialog->isMinimized());

            RealDialogsSteps secondSteps;
            // The second start uses the same instance name, so it finds the first copy and returns
            // AnotherCopyRunning without showing a dialog of its own.
            QCOMPARE(RunStartup(instance, home.documents(), secondSteps),
                     StartupEnd::AnotherCopyRunning);
            // QTRY_VERIFY keeps running the event loop until the condition holds or its timeout
            // passes, so the raise has time to arrive.
            QTRY_VERIFY(!dialog->isMinimized() && QApplication::activeWindow() == dialog);
            broughtForward = true;
            // Closing the dialog ends the modal run, so the outer RunStartup returns. Its result
            // is not checked.
            dialog->close();
        });
        RealDialogsSteps steps;
        RunStartup(instance, home.documents(), steps);
        elsewhere.close();
        // A failing check inside the callback returns only from the lambda. This flag shows that
        // the callback actually reached its end.
        QVERIFY(broughtForward);
    }
};

// QTEST_MAIN creates the application object the widget tests need, then runs every private slot.
QTEST_MAIN(LoginTest)
#include "tst_login.moc"
