#include "app/SingleInstance.h"
#include "app/Startup.h"
#include "app/StartupSteps.h"
#include "common/AppFiles.h"
#include "common/PathKind.h"
#include "support/FixedClock.h"
#include "support/ScriptedMessages.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

#include <functional>

namespace {

// Stands in for the three windows: each settings pass runs the next scripted action.
class ScriptedSteps final : public StartupSteps
{
public:
    QList<std::function<bool()>> settingsPasses;
    bool loginAnswer = true;

    int settingsRuns = 0;
    QStringList loginWords;
    int mainWindowRuns = 0;
    int showRequests = 0;

    bool runSettingsDialog() override
    {
        ++settingsRuns;
        return settingsPasses.isEmpty() ? false : settingsPasses.takeFirst()();
    }
    bool runLogin(const QString& storedWord) override
    {
        loginWords.append(storedWord);
        return loginAnswer;
    }
    void runMainWindow() override { ++mainWindowRuns; }
    void showMainWindow() override { ++showRequests; }
};

std::function<bool()> saveYear(const QString& year)
{
    return [year] {
        return AppProfile().writeString(QStringLiteral("SETUP"), QStringLiteral("year"), year);
    };
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

const QString yearMessage = QStringLiteral("Diaryの開始年度を、西暦の４桁で記入して下さい。");

} // namespace

class StartupTest : public QObject
{
    Q_OBJECT
private:
    QString m_instance;

private slots:
    void init()
    {
        m_instance = QStringLiteral("VelquistTest-") + QUuid::createUuid().toString(QUuid::Id128);
    }

    void firstStartCreatesFolderAskesSettingsAndDatabase()
    {
        FixedClock clock(QDate(2026, 12, 16));
        ScriptedMessages messages;
        TestHome home;
        ScriptedSteps steps;
        steps.settingsPasses = {saveYear(QStringLiteral("2020"))};

        QCOMPARE(RunStartup(m_instance, home.documents(), steps), StartupEnd::MainWindowClosed);
        QCOMPARE(GetPathKind(home.dataFolder().path()), 2);
        QCOMPARE(steps.settingsRuns, 1);
        QCOMPARE(GetPathKind(home.dataFolder().databaseFile()), 1);
        QVERIFY(steps.loginWords.isEmpty());
        QCOMPARE(steps.mainWindowRuns, 1);
        QVERIFY(messages.shown().isEmpty());
        QCOMPARE(AppDataFolder().path(), home.dataFolder().path());
    }

    void missingDocumentsFolderIsMade()
    {
        FixedClock clock(QDate(2026, 12, 16));
        ScriptedMessages messages;
        TestHome home;
        QDir(home.documents()).removeRecursively();
        ScriptedSteps steps;
        steps.settingsPasses = {saveYear(QStringLiteral("2026"))};
        QCOMPARE(RunStartup(m_instance, home.documents(), steps), StartupEnd::MainWindowClosed);
        QCOMPARE(GetPathKind(home.dataFolder().path()), 2);
    }

    void fileWhereDataFolderBelongs()
    {
        ScriptedMessages messages;
        TestHome home;
        writeFile(home.dataFolder().path(), "not a folder");
        ScriptedSteps steps;
        QCOMPARE(RunStartup(m_instance, home.documents(), steps), StartupEnd::DataFolderFailed);
        QCOMPARE(messages.shown().size(), 1);
        QCOMPARE(messages.shown()[0].text, QStringLiteral("フォルダ生成に失敗しました。"));
        QCOMPARE(messages.shown()[0].title, QStringLiteral("Error"));
        QCOMPARE(messages.shown()[0].icon, MessageIcon::Warning);
        QCOMPARE(steps.settingsRuns, 0);
    }

    void noDocumentsEndsSilently()
    {
        ScriptedMessages messages;
        ScriptedSteps steps;
        QCOMPARE(RunStartup(m_instance, QString(), steps), StartupEnd::NoDocumentsFolder);
        QVERIFY(messages.shown().isEmpty());
    }

    void startYearLoop_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("messagesBeforeAccepted");
        QTest::newRow("letters after the year") << QByteArray("2024abc") << 0;
        QTest::newRow("this year") << QByteArray("2026") << 0;
        QTest::newRow("next year") << QByteArray("2027") << 1;
        QTest::newRow("999") << QByteArray("999") << 1;
        QTest::newRow("empty") << QByteArray("") << 1;
    }
    void startYearLoop()
    {
        QFETCH(QByteArray, stored);
        QFETCH(int, messagesBeforeAccepted);
        FixedClock clock(QDate(2026, 12, 16));
        ScriptedMessages messages;
        TestHome home;
        home.install();
        writeFile(home.dataFolder().settingsFile(), "[SETUP]\nyear=" + stored + "\n");
        ScriptedSteps steps;
        steps.settingsPasses = {saveYear(QStringLiteral("1999x"))};

        QCOMPARE(RunStartup(m_instance, home.documents(), steps), StartupEnd::MainWindowClosed);
        QCOMPARE(steps.settingsRuns, messagesBeforeAccepted);
        QCOMPARE(messages.shown().size(), messagesBeforeAccepted);
        for (const MessageRequest& shown : messages.shown()) {
            QCOMPARE(shown.text, yearMessage);
            QCOMPARE(shown.title, QStringLiteral("ERROR"));
            QCOMPARE(shown.icon, MessageIcon::Information);
        }
    }

    void yearLoopRepeatsUntilValid()
    {
        FixedClock clock(QDate(2026, 1, 1));
        ScriptedMessages messages;
        TestHome home;
        ScriptedSteps steps;
        steps.settingsPasses = {saveYear(QStringLiteral("2027")), saveYear(QStringLiteral("abc")),
                                saveYear(QStringLiteral("2026"))};
        QCOMPARE(RunStartup(m_instance, home.documents(), steps), StartupEnd::MainWindowClosed);
        QCOMPARE(steps.settingsRuns, 3);
        QCOMPARE(messages.shown().size(), 2);
    }

    void cancellingSettingsEnds_data()
    {
        QTest::addColumn<bool>("afterYearMessage");
        QTest::newRow("first pass") << false;
        QTest::newRow("after the year message") << true;
    }
    void cancellingSettingsEnds()
    {
        QFETCH(bool, afterYearMessage);
        FixedClock clock(QDate(2026, 12, 16));
        ScriptedMessages messages;
        TestHome home;
        ScriptedSteps steps;
        if (afterYearMessage)
            steps.settingsPasses = {saveYear(QStringLiteral("3000"))};
        QCOMPARE(RunStartup(m_instance, home.documents(), steps), StartupEnd::SettingsCancelled);
        QCOMPARE(messages.shown().size(), afterYearMessage ? 1 : 0);
        QCOMPARE(GetPathKind(home.dataFolder().databaseFile()), 0);
        QCOMPARE(steps.mainWindowRuns, 0);
    }

    void folderNamedLikeDatabaseIsLeftAlone()
    {
        FixedClock clock(QDate(2026, 12, 16));
        ScriptedMessages messages;
        TestHome home;
        home.install();
        writeFile(home.dataFolder().settingsFile(), "[SETUP]\nyear=2020\n");
        QDir().mkpath(home.dataFolder().databaseFile());
        ScriptedSteps steps;
        QCOMPARE(RunStartup(m_instance, home.documents(), steps), StartupEnd::MainWindowClosed);
        QCOMPARE(GetPathKind(home.dataFolder().databaseFile()), 2);
        QVERIFY(messages.shown().isEmpty());
        QCOMPARE(steps.mainWindowRuns, 1);
    }

    void storedPasswordAsksForLogin_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("right") << true;
        QTest::newRow("refused") << false;
    }
    void storedPasswordAsksForLogin()
    {
        QFETCH(bool, accepted);
        FixedClock clock(QDate(2026, 12, 16));
        ScriptedMessages messages;
        TestHome home;
        home.install();
        writeFile(home.dataFolder().settingsFile(),
                  "[SETUP]\nyear=2020\nword=$argon2id$v=19$m=65536,t=2,p=1$verifier\n");
        ScriptedSteps steps;
        steps.loginAnswer = accepted;
        QCOMPARE(RunStartup(m_instance, home.documents(), steps),
                 accepted ? StartupEnd::MainWindowClosed : StartupEnd::LoginRefused);
        QCOMPARE(steps.loginWords,
                 QStringList{QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$verifier")});
        QCOMPARE(steps.mainWindowRuns, accepted ? 1 : 0);
    }

    // The Windows version kept the password shifted character by character ("abc" became
    // letters further on); nothing here can check that form.
    void windowsPasswordIsExplainedInsteadOfAsked()
    {
        FixedClock clock(QDate(2026, 12, 16));
        ScriptedMessages messages;
        TestHome home;
        home.install();
        const QByteArray settings = "[SETUP]\r\nyear=2009\r\nword=\x83\x5Ckx\r\napp1=C:\\a\r\n";
        writeFile(home.dataFolder().settingsFile(), settings);
        ScriptedSteps steps;
        QCOMPARE(RunStartup(m_instance, home.documents(), steps), StartupEnd::LoginRefused);
        QVERIFY(steps.loginWords.isEmpty());
        QCOMPARE(steps.mainWindowRuns, 0);
        QCOMPARE(messages.shown().size(), 1);
        const MessageRequest& shown = messages.shown().first();
        QCOMPARE(shown.title, QStringLiteral("Velquist"));
        QCOMPARE(shown.icon, MessageIcon::Warning);
        QVERIFY(shown.text.startsWith(
            QStringLiteral("保存されているログインパスワードは古い形式のため、確認出来ません。")));
        QVERIFY(shown.text.contains(home.dataFolder().settingsFile()));
        QVERIFY(shown.text.contains(QStringLiteral("「word=」の行を削除")));
        QFile file(home.dataFolder().settingsFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), settings); // nothing else changes

        // With the line gone, the program starts without a login.
        writeFile(home.dataFolder().settingsFile(), "[SETUP]\r\nyear=2009\r\napp1=C:\\a\r\n");
        QCOMPARE(RunStartup(m_instance, home.documents(), steps), StartupEnd::MainWindowClosed);
        QVERIFY(steps.loginWords.isEmpty());
    }

    void secondCopyRaisesTheFirstAndEnds()
    {
        SingleInstance first(m_instance);
        QVERIFY(first.acquire());
        QSignalSpy raised(&first, &SingleInstance::showRequested);

        ScriptedMessages messages;
        TestHome home;
        ScriptedSteps steps;
        QCOMPARE(RunStartup(m_instance, home.documents(), steps), StartupEnd::AnotherCopyRunning);
        QVERIFY(raised.count() == 1 || raised.wait(2000));
        QCOMPARE(GetPathKind(home.dataFolder().path()), 0);
        QCOMPARE(steps.settingsRuns, 0);
        QVERIFY(messages.shown().isEmpty());
    }

    void lockIsFreeAgainAfterTheRun()
    {
        FixedClock clock(QDate(2026, 12, 16));
        ScriptedMessages messages;
        TestHome home;
        ScriptedSteps steps;
        steps.settingsPasses = {saveYear(QStringLiteral("2020"))};
        RunStartup(m_instance, home.documents(), steps);
        SingleInstance later(m_instance);
        QVERIFY(later.acquire());
    }
};

QTEST_GUILESS_MAIN(StartupTest)
#include "tst_startup.moc"
