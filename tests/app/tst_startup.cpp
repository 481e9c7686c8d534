#include "app/SingleInstance.h"
#include "app/Startup.h"
#include "app/StartupSteps.h"
#include "common/AppFiles.h"
#include "common/PasswordVerifier.h"
#include "common/PathKind.h"
#include "common/ProfileFile.h"
#include "common/Settings.h"
#include "files/DayAttachments.h"
#include "files/SafetyCopy.h"
#include "files/UnfinishedJob.h"
#include "store/Diary.h"
#include "store/RecoveryCopy.h"
#include "support/DiaryFile.h"
#include "support/FileSizeLimit.h"
#include "support/FixedClock.h"
#include "support/HeldDatabaseLock.h"
#include "support/ScriptedMessages.h"
#include "support/TestHome.h"
#include "ui/SealedDiaryText.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <sqlite3.h>
#include <sys/stat.h>

#include <csignal>
#include <functional>
#include <optional>

namespace {

// Stands in for the three windows: each settings pass runs the next scripted action.
class ScriptedSteps final : public StartupSteps
{
public:
    // Each settings pass removes the first queued action and returns its result. Once the queue is
    // empty the pass returns false, which startup takes as a cancel; cancellingSettingsEnds relies
    // on this by queuing nothing.
    QList<std::function<bool()>> settingsPasses;
    // This is returned by every login. Setting it to false makes a start that has a stored
    // password end as LoginRefused.
    bool loginAnswer = true;

    // Counts every settings pass, including one that found the queue empty and so cancelled.
    int settingsRuns = 0;
    // Holds the stored password string each login was given, in order. An empty list means no
    // login was ever asked.
    QStringList loginWords;
    int mainWindowRuns = 0;
    int showRequests = 0;
    int sessionEnds = 0;
    // Gets one entry per restore offered again: the backup folder, followed by " +settings" when
    // settings are to be restored too.
    QStringList reruns;
    // Runs inside runMainWindow while shownDiary is set, so a test can work on the diary that
    // startup opened before the window counts as closed.
    std::function<void()> duringMainWindow;
    Diary* shownDiary = nullptr; // the diary the main window was given, while it runs

    // takeFirst makes each pass run the next action. For example, yearLoopRepeatsUntilValid queues
    // three saves and so expects settingsRuns to be 3.
    bool runSettingsDialog(Diary&) override
    {
        ++settingsRuns;
        return settingsPasses.isEmpty() ? false : settingsPasses.takeFirst()();
    }
    bool runLogin(const QString& storedWord) override
    {
        loginWords.append(storedWord);
        return loginAnswer;
    }
    // The password typed at the login of an encrypted diary; nullopt cancels it.
    std::optional<QString> unlockPassword;
    // The password itself is checked by the real Diary::unlock, so startup sees the true outcome
    // of a right, wrong or cancelled password.
    int unlockRuns = 0;
    std::optional<SealOutcome> runUnlock(Diary& diary) override
    {
        ++unlockRuns;
        // A missing password stands for the user cancelling the login.
        if (!unlockPassword)
            return std::nullopt;
        return diary.unlock(*unlockPassword);
    }
    void runMainWindow(Diary& diary) override
    {
        ++mainWindowRuns;
        // The pointer is valid only during this call and is cleared again below, so code that runs
        // after the window has closed cannot reach the diary.
        shownDiary = &diary;
        if (duringMainWindow)
            duringMainWindow();
        shownDiary = nullptr;
    }
    void rerunRestore(Diary&, const QString& backupFolder, bool settingsToo) override
    {
        // Only records the request; nothing is restored. Example: "/media/usb/Velquist_BAK
        // +settings".
        reruns.append(backupFolder + (settingsToo ? QStringLiteral(" +settings") : QString()));
    }
    void bringForward() override { ++showRequests; }
    void endSession() override { ++sessionEnds; }
};

// Builds a settings pass that writes the year into the SETUP section of the app profile. The pass
// returns whether that write succeeded, which is what the settings window reports to startup.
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

// Returns an empty array when the file cannot be opened, so a missing file and an empty file
// compare equal.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Uses lstat so that a link's own mode is read rather than its target's. Masking with 07777 keeps
// the permission and special bits, so 0100644 gives 0644. A path that cannot be read gives 0.
mode_t ModeOf(const QString& path)
{
    struct stat status;
    return lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// `folder` and everything in it that group or others may read, write or enter.
QStringList OpenToOthers(const QString& folder)
{
    QStringList open;
    // 0077 matches any group or other bit. 0755 & 0077 is 055, so such a folder is listed, while
    // 0700 gives 0 and is not. A missing folder reads as mode 0 and is never listed.
    if (ModeOf(folder) & 0077)
        open.append(folder);
    // Hidden and System add dotfiles, sockets and pipes. Without FollowSymlinks the walk does not
    // descend through links.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (ModeOf(path) & 0077)
            open.append(path);
    }
    return open;
}

// The umask most desktops start programs with, for the length of a test.
class ShareableUmask
{
public:
    // umask returns the mask it replaces, and the destructor restores it. Under 022 a plain new
    // file gets 0644 and a folder 0755, as the photo check below confirms.
    ShareableUmask() : m_old(umask(022)) {}
    ~ShareableUmask() { umask(m_old); }
    Q_DISABLE_COPY_MOVE(ShareableUmask)

private:
    mode_t m_old;
};

// The exact text expected for each rejection of the stored start year.
const QString yearMessage = QStringLiteral("Diaryの開始年度を、西暦の４桁で記入して下さい。");

} // namespace

class StartupTest : public QObject
{
    Q_OBJECT
private:
    // A fresh name for each test, so lock and socket files never clash with another test or
    // another run.
    QString m_instance;
    // The folder lasts for the whole test case and is removed when the test object goes.
    QTemporaryDir m_state;

private slots:
    void initTestCase()
    {
        // The lock goes to a state folder of the test's own, not the runtime or state folder of
        // whoever runs the tests.
        QVERIFY(m_state.isValid());
        // With no runtime folder set, the lock falls back to the state home plus "/Velquist",
        // which is the folder whatTheDiaryMakesIsItsOwnersAlone checks.
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_STATE_HOME", QFile::encodeName(m_state.path()));
    }

    void init()
    {
        m_instance = QStringLiteral("VelquistTest-") + QUuid::createUuid().toString(QUuid::Id128);
    }

    // A first start with no data folder: one settings pass saves 2020, and the diary is then
    // created. No login is asked because there is no stored password.
    void firstStartCreatesFolderAskesSettingsAndDatabase()
    {
        // Every year check is measured against this date, so 2026 counts as this year and 2027
        // counts as the future.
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
        // With the documents folder gone, the start must still reach the main window and leave a
        // data folder behind.
        QDir(home.documents()).removeRecursively();
        ScriptedSteps steps;
        steps.settingsPasses = {saveYear(QStringLiteral("2026"))};
        QCOMPARE(RunStartup(m_instance, home.documents(), steps), StartupEnd::MainWindowClosed);
        QCOMPARE(GetPathKind(home.dataFolder().path()), 2);
    }

    // A first start, a first attachment, the copy of unsaved text and a safety copy, under the
    // usual umask: nothing of the diary is left for group or others.
    void whatTheDiaryMakesIsItsOwnersAlone()
    {
        // Under 022, anything startup does not restrict itself would be readable by group and
        // others, so this setting is what makes the checks below meaningful.
        const ShareableUmask umask;
        FixedClock clock(QDate(2026, 12, 16));
        ScriptedMessages messages;
        TestHome home;
        const QString photo = home.documents() + QStringLiteral("/photo.jpg");
        writeFile(photo, "jpeg");
        QCOMPARE(ModeOf(photo), mode_t(0644));
        // cleanPath resolves the "..". For example, "/t/Documents/../.local/share/Velquist"
        // becomes "/t/.local/share/Velquist".
        const QString safetyRoot =
            QDir::cleanPath(home.documents() + QStringLiteral("/../.local/share/Velquist"));
        ScriptedSteps steps;
        steps.settingsPasses = {saveYear(QStringLiteral("2020"))};
        QString journalMode;
        // Runs while startup holds the diary open, and makes an attachment, a copy of unsaved text
        // and a safety copy through the same calls the program uses.
        steps.duringMainWindow = [&] {
            const DataFolder& data = AppDataFolder();
            const DayAttachments day(data.path(), QDate(2026, 12, 16));
            QVERIFY(day.makeFolder());
            // One photo is given, so 1 is expected.
            QCOMPARE(day.copyIn({QFile::encodeName(photo)}), 1);
            DiaryEntry entry;
            entry.dateId = QStringLiteral("2026/12/16");
            entry.diary = QStringLiteral("書きかけ");
            QVERIFY(SaveRecoveryCopy(*steps.shownDiary, entry, nullptr));
            // Stays false so the safety copy is never asked to stop part way.
            const std::atomic<bool> stop(false);
            QCOMPARE(TakeSafetyCopy(*steps.shownDiary, safetyRoot + QStringLiteral("/safety"),
                                    QDate(2026, 12, 16), stop)
                         .result,
                     SafetyCopyOutcome::Result::Taken);
            // A write under way has its journal, which takes the database's mode.
            sqlite3* db = nullptr;
            // A second connection that begins a write and inserts without committing makes SQLite
            // create the rollback journal next to the database file.
            QCOMPARE(sqlite3_open(QFile::encodeName(data.databaseFile()).constData(), &db),
                     SQLITE_OK);
            QCOMPARE(sqlite3_exec(db, "BEGIN; INSERT INTO TBdiary(DateID) VALUES('2026/12/17');",
                                  nullptr, nullptr, nullptr),
                     SQLITE_OK);
            // The mode is read while the journal exists; the ROLLBACK below removes it and
            // discards the row for 2026/12/17.
            journalMode =
                QString::number(ModeOf(data.databaseFile() + QStringLiteral("-journal")), 8);
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        };

        QCOMPARE(RunStartup(m_instance, home.documents(), steps), StartupEnd::MainWindowClosed);
        QVERIFY(messages.shown().isEmpty());
        const DataFolder& data = home.dataFolder();
        for (const QString& made : {data.settingsFile(), data.databaseFile(), data.recoveryFile(),
                                    data.item(QStringLiteral("2026_12_16/photo.jpg"))})
            QVERIFY2(GetPathKind(made) == 1, qPrintable(made));
        // QString::number with base 8 gives "600" for mode 0600.
        QCOMPARE(journalMode, QStringLiteral("600"));
        QCOMPARE(OpenToOthers(data.path()), QStringList());
        QCOMPARE(OpenToOthers(safetyRoot), QStringList());
        // The lock folder made by startup under the test's state home must be closed to others as
        // well.
        QCOMPARE(OpenToOthers(m_state.path() + QStringLiteral("/Velquist")), QStringList());
    }

    // Folders and files that already exist keep their modes, even open ones, while files made now
    // are private. The settings file is rewritten during the run and must still be 0644.
    void existingDataFolderKeepsItsModes()
    {
        const ShareableUmask umask;
        FixedClock clock(QDate(2026, 12, 16));
        ScriptedMessages messages;
        TestHome home;
        const DataFolder& data = home.dataFolder();
        // Made under the 022 umask, so the folder starts at 0755 and the settings file at 0644.
        QVERIFY(QDir().mkpath(data.path()));
        writeFile(data.settingsFile(), "[SETUP]\nyear=2020\n");
        QCOMPARE(ModeOf(data.path()), mode_t(0755));
        QCOMPARE(ModeOf(data.settingsFile()), mode_t(0644));
        ScriptedSteps steps;
        steps.duringMainWindow = [] {
            QVERIFY(
                AppProfile().writeInt(QStringLiteral("BODY"), QStringLiteral("body_width"), 1100));
        };

        QCOMPARE(RunStartup(m_instance, home.documents(), steps), StartupEnd::MainWindowClosed);
        QCOMPARE(ModeOf(data.path()), mode_t(0755));
        QCOMPARE(ModeOf(data.settingsFile()), mode_t(0644));
        QCOMPARE(ModeOf(data.databaseFile()), mode_t(0600)); // made now
    }

    void fileWhereDataFolderBelongs()
    {
        ScriptedMessages messages;
        TestHome home;
        // A plain file sits where the data folder belongs, so the folder cannot be made. Startup
        // shows one warning and never opens the settings window.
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
        // An empty documents path ends the start without any message.
        QCOMPARE(RunStartup(m_instance, QString(), steps), StartupEnd::NoDocumentsFolder);
        QVERIFY(messages.shown().isEmpty());
    }

    // Checked against 2026-12-16. "2024abc" and "2026" pass with no message, while "2027", "999"
    // and an empty year each get one message.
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
        // The single queued pass saves "1999x". When a rejected year leads to this pass, the run
        // still reaches the main window, so this value is accepted.
        steps.settingsPasses = {saveYear(QStringLiteral("1999x"))};

        QCOMPARE(RunStartup(m_instance, home.documents(), steps), StartupEnd::MainWindowClosed);
        // Every rejected year shows the message and then reopens settings, so the two counts are
        // always equal.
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
        // On 2026-01-01: "2027" is rejected, "abc" is rejected and "2026" is accepted. That is
        // three passes with two messages, because the first pass belongs to the first start and no
        // message comes before it.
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
        // Saving "3000" is rejected, and the following pass finds the queue empty and cancels.
        // Without this line the very first pass cancels.
        if (afterYearMessage)
            steps.settingsPasses = {saveYear(QStringLiteral("3000"))};
        QCOMPARE(RunStartup(m_instance, home.documents(), steps), StartupEnd::SettingsCancelled);
        QCOMPARE(messages.shown().size(), afterYearMessage ? 1 : 0);
        // A cancelled start makes no database file.
        QCOMPARE(GetPathKind(home.dataFolder().databaseFile()), 0);
        QCOMPARE(steps.mainWindowRuns, 0);
    }

    void databaseIsCheckedAtStart_data()
    {
        QTest::addColumn<QString>("setup");
        // Each row sets up what sits at the database path; the expected message must contain this
        // reason.
        QTest::addColumn<QString>("reason"); // empty: the program runs
        QTest::newRow("empty file gets the table") << QStringLiteral("empty") << QString();
        QTest::newRow("garbage") << QStringLiteral("garbage")
                                 << QStringLiteral("SQLite のデータベースでも、Velquist の暗号化"
                                                   "した日記でもありません。");
        QTest::newRow("damaged database")
            << QStringLiteral("damaged")
            << QStringLiteral("SQLite のデータベースではないか、壊れています。");
        QTest::newRow("no diary table")
            << QStringLiteral("no table") << QStringLiteral("日記の表 TBdiary がありません。");
        QTest::newRow("folder") << QStringLiteral("folder")
                                << QStringLiteral("同じ名前のフォルダがあります。");
        QTest::newRow("named pipe")
            << QStringLiteral("pipe")
            << QStringLiteral(
                   "通常のファイルではありません（名前付きパイプ、ソケット、デバイスなど）。");
        QTest::newRow("full disk while creating")
            << QStringLiteral("full disk")
            << QStringLiteral(
                   "作成できませんでした。ディスクの空きと書き込みの権限を確かめて下さい。");
    }
    void databaseIsCheckedAtStart()
    {
        QFETCH(QString, setup);
        QFETCH(QString, reason);
        FixedClock clock(QDate(2026, 12, 16));
        ScriptedMessages messages;
        TestHome home;
        home.install();
        writeFile(home.dataFolder().settingsFile(), "[SETUP]\nyear=2020\n");
        const QString database = home.dataFolder().databaseFile();
        if (setup == QLatin1String("empty")) {
            // An empty file is taken as a new diary and given its table. LoadEntry then finds the
            // table with no row for the day.
            writeFile(database, QByteArray());
        } else if (setup == QLatin1String("garbage")) {
            // 2048 filler bytes with no SQLite header.
            writeFile(database, QByteArray(2048, '\x5a'));
        } else if (setup == QLatin1String("damaged")) {
            // The 16-byte SQLite file header followed by 2032 filler bytes: the header matches,
            // but the rest is no database.
            writeFile(database, QByteArray("SQLite format 3\0", 16) + QByteArray(2032, '\x5a'));
        } else if (setup == QLatin1String("no table")) {
            // Another program's database: a table of its own, none of ours.
            sqlite3* db = nullptr;
            QCOMPARE(sqlite3_open16(database.utf16(), &db), SQLITE_OK);
            // A valid database that has only this one table.
            sqlite3_exec(db, "CREATE TABLE notes(text TEXT)", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        } else if (setup == QLatin1String("folder")) {
            QDir().mkpath(database);
        } else if (setup == QLatin1String("pipe")) {
            QCOMPARE(mkfifo(QFile::encodeName(database).constData(), 0600), 0);
        }
        ScriptedSteps steps;
        std::optional<FileSizeLimit> fullDisk;
        if (setup == QLatin1String("full disk")) {
            // The disk fills up once the settings are saved, before the database is made.
            QFile::remove(home.dataFolder().settingsFile());
            steps.settingsPasses = {[&fullDisk] {
                const bool saved = saveYear(QStringLiteral("2020"))();
                // The limit is set only after the save, so the settings write succeeds and the
                // database creation that follows does not.
                fullDisk.emplace(0);
                return saved;
            }};
        }
        const StartupEnd end = RunStartup(m_instance, home.documents(), steps);
        // Lifted straight after the run, before LoadEntry and the checks below touch any files.
        fullDisk.reset();
        if (reason.isEmpty()) {
            QCOMPARE(end, StartupEnd::MainWindowClosed);
            QVERIFY(messages.shown().isEmpty());
            DiaryEntry entry;
            QCOMPARE(LoadEntry(database, QStringLiteral("2026/12/16"), entry).load, DayLoad::NoRow);
            return;
        }
        QCOMPARE(end, StartupEnd::DatabaseUnusable);
        QCOMPARE(ExitCodeOf(end), 1);
        QCOMPARE(steps.mainWindowRuns, 0);
        QCOMPARE(messages.shown().size(), 1);
        const MessageRequest shown = messages.shown().first();
        QCOMPARE(shown.title, QStringLiteral("Error"));
        QCOMPARE(shown.icon, MessageIcon::Error);
        // The message must name both the database path and the reason.
        QVERIFY2(shown.text.contains(database), qPrintable(shown.text));
        QVERIFY2(shown.text.contains(reason), qPrintable(shown.text));
    }

    // An encrypted diary: its own password opens it, at the login, and nothing else does; a
    // verifier left beside it (a crash while encryption was turned on) is removed once it is open.
    void encryptedDiaryOpensWithItsPassword_data()
    {
        QTest::addColumn<QString>("typed"); // empty: the login is cancelled
        // Stored as an int because the column holds the enum's value.
        QTest::addColumn<int>("end");
        QTest::newRow("its password")
            << QStringLiteral("鍵 key") << int(StartupEnd::MainWindowClosed);
        QTest::newRow("the verifier's password, not the diary's")
            << QStringLiteral("old") << int(StartupEnd::LoginRefused);
        QTest::newRow("cancelled") << QString() << int(StartupEnd::LoginRefused);
    }
    void encryptedDiaryOpensWithItsPassword()
    {
        QFETCH(QString, typed);
        QFETCH(int, end);
        SetKeyDerivationCost(KeyDerivationCost::Lowest);
        SetPasswordCost(PasswordCost::Lowest);
        FixedClock clock(QDate(2026, 12, 16));
        ScriptedMessages messages;
        TestHome home;
        home.install();
        const QString database = home.dataFolder().databaseFile();
        // The settings hold a verifier for "old", while the diary is sealed with "鍵 key". The two
        // differ, so only the diary's own password may open it.
        writeFile(home.dataFolder().settingsFile(),
                  "[SETUP]\nyear=2020\nword=" +
                      MakePasswordVerifier(QStringLiteral("old"))->toUtf8() + "\n");
        QCOMPARE(CreateDiaryDatabase(database), SQLITE_OK);
        QVERIFY(InsertStoredTexts(database, QStringLiteral("2026/12/01"),
                                  {QStringLiteral("封"), {}, {}, {}, {}})
                    .ok);
        // Day 2026/12/01 holds "封" as its first field before the database is encrypted.
        QVERIFY(Diary(home.dataFolder()).encrypt(*DiarySeal::make(QStringLiteral("鍵 key"))).ok());
        // Kept so that a refused login can be shown to leave the file unchanged, byte for byte.
        const QByteArray sealed = fileBytes(database);

        ScriptedSteps steps;
        // An empty value leaves unlockPassword unset, so runUnlock returns nullopt as a cancel.
        if (!typed.isEmpty())
            steps.unlockPassword = typed;
        QString shownTitle;
        steps.duringMainWindow = [&] {
            // Reads through the diary that startup opened, proving it was unlocked with the key.
            const auto read = steps.shownDiary->readDay(QStringLiteral("2026/12/01"));
            QVERIFY(read.ok() && read.value());
            shownTitle = read.value()->at(0).value_or(QString());
        };
        QCOMPARE(int(RunStartup(m_instance, home.documents(), steps)), end);
        QCOMPARE(steps.unlockRuns, 1);
        QVERIFY(steps.loginWords.isEmpty()); // the verifier is never asked
        QVERIFY(messages.shown().isEmpty());
        const QString word = Settings::word(ProfileFile(home.dataFolder().settingsFile()));
        if (end == int(StartupEnd::MainWindowClosed)) {
            QCOMPARE(shownTitle, QStringLiteral("封"));
            // Once the diary is open, the leftover verifier has been removed from the settings.
            QCOMPARE(word, QString());
        } else {
            QCOMPARE(steps.mainWindowRuns, 0);
            QCOMPARE(fileBytes(database), sealed);
            // A refused or cancelled login leaves the verifier in place.
            QVERIFY(!word.isEmpty());
        }
    }

    // What can be told without the password is told before it is asked; what only the key
    // finds, after. The file stays as it was.
    void sealedDiaryThatDoesNotOpenIsTold_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("reason");
        // "asked" is false for damage that can be seen without the key; only the body change needs
        // the password to be found.
        QTest::newRow("cut short")
            << QStringLiteral("cut") << false << SealFailureText(SealFailure::Truncated);
        QTest::newRow("a newer format")
            << QStringLiteral("newer") << false << SealFailureText(SealFailure::NewerVersion);
        QTest::newRow("a byte of the header changed")
            << QStringLiteral("header") << false << SealFailureText(SealFailure::Damaged);
        QTest::newRow("a byte of the days changed")
            << QStringLiteral("body") << true << SealFailureText(SealFailure::Damaged);
    }
    void sealedDiaryThatDoesNotOpenIsTold()
    {
        QFETCH(QString, damage);
        QFETCH(bool, asked);
        QFETCH(QString, reason);
        SetKeyDerivationCost(KeyDerivationCost::Lowest);
        FixedClock clock(QDate(2026, 12, 16));
        ScriptedMessages messages;
        TestHome home;
        home.install();
        writeFile(home.dataFolder().settingsFile(), "[SETUP]\nyear=2020\n");
        const QString database = home.dataFolder().databaseFile();
        QCOMPARE(CreateDiaryDatabase(database), SQLITE_OK);
        QVERIFY(Diary(home.dataFolder()).encrypt(*DiarySeal::make(QStringLiteral("鍵"))).ok());
        QByteArray bytes = fileBytes(database);
        // Each change alters the file in the way its row name describes. XOR with 1 flips the
        // lowest bit, so the byte always differs, for example 0x41 becoming 0x40.
        if (damage == QLatin1String("cut"))
            bytes.chop(20);
        else if (damage == QLatin1String("newer"))
            bytes[8] = 7;
        else if (damage == QLatin1String("header"))
            bytes[100] = char(bytes[100] ^ 1);
        else
            bytes[bytes.size() - 30] = char(bytes[bytes.size() - 30] ^ 1);
        writeFile(database, bytes);

        ScriptedSteps steps;
        // The password is the right one, so every failure comes from the damage.
        steps.unlockPassword = QStringLiteral("鍵");
        QCOMPARE(RunStartup(m_instance, home.documents(), steps), StartupEnd::DatabaseUnusable);
        QCOMPARE(steps.unlockRuns, asked ? 1 : 0);
        QCOMPARE(steps.mainWindowRuns, 0);
        QCOMPARE(messages.shown().size(), 1);
        QVERIFY2(messages.shown().first().text.contains(reason),
                 qPrintable(messages.shown().first().text));
        QVERIFY(messages.shown().first().text.contains(database));
        // Startup leaves the damaged file exactly as it found it.
        QCOMPARE(fileBytes(database), bytes);
    }

    // A diary another program holds is told at once, not after the wait of a long busy
    // timeout, and the user may try again once it is free.
    void busyDatabaseIsToldAtOnceAndTriedAgain_data()
    {
        QTest::addColumn<bool>("tryAgain");
        QTest::newRow("given up") << false;
        QTest::newRow("tried again once free") << true;
    }
    void busyDatabaseIsToldAtOnceAndTriedAgain()
    {
        QFETCH(bool, tryAgain);
        FixedClock clock(QDate(2026, 12, 16));
        ScriptedMessages messages;
        TestHome home;
        home.install();
        writeFile(home.dataFolder().settingsFile(), "[SETUP]\nyear=2020\n");
        const QString database = home.dataFolder().databaseFile();
        QCOMPARE(CreateDiaryDatabase(database), SQLITE_OK);
        // Held in an optional so that the callback below can release it part way through the run.
        std::optional<HeldDatabaseLock> otherProgram;
        otherProgram.emplace(database, 60000);
        QVERIFY(otherProgram->held());

        QElapsedTimer started;
        qint64 toldAfterMs = -1;
        // Records how long after the start the first message appeared. When retrying, the callback
        // releases the other program's lock before the Retry answer is returned, so the retry
        // finds the diary free.
        messages.whenShown([&](const MessageRequest&) {
            if (toldAfterMs < 0)
                toldAfterMs = started.elapsed();
            if (tryAgain)
                otherProgram.reset(); // the other program is done meanwhile
        });
        if (tryAgain)
            messages.answerNext(MessageAnswer::Retry);
        ScriptedSteps steps;
        started.start();
        const StartupEnd end = RunStartup(m_instance, home.documents(), steps);

        // The message must come in under a second, far sooner than the other program's long hold.
        QVERIFY2(toldAfterMs >= 0 && toldAfterMs < 1000, qPrintable(QString::number(toldAfterMs)));
        QCOMPARE(messages.shown().size(), 1);
        const MessageRequest shown = messages.shown().first();
        QCOMPARE(shown.buttons, MessageButtons::RetryCancel);
        QVERIFY2(shown.text.contains(QStringLiteral("日記が他のプログラムで使用中です")),
                 qPrintable(shown.text));
        QVERIFY2(shown.text.contains(QStringLiteral("「再試行」")), qPrintable(shown.text));
        // After a Retry the start goes on to the main window; otherwise the diary counts as
        // unusable.
        QCOMPARE(end, tryAgain ? StartupEnd::MainWindowClosed : StartupEnd::DatabaseUnusable);
        QCOMPARE(steps.mainWindowRuns, tryAgain ? 1 : 0);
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
        // The stored string only has to be passed to the login unchanged; this test does not check
        // it against any password.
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
        // Stored with CRLF line ends and an extra app1 line, all of which must stay exactly as
        // they were.
        const QByteArray settings = "[SETUP]\r\nyear=2009\r\nword=\x83\x5Ckx\r\napp1=C:\\a\r\n";
        writeFile(home.dataFolder().settingsFile(), settings);
        ScriptedSteps steps;
        // The stored password cannot be checked, so the start is refused with an explanation and
        // no login is asked.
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
        // The same ScriptedSteps is reused, so loginWords being empty covers both runs.
        QCOMPARE(RunStartup(m_instance, home.documents(), steps), StartupEnd::MainWindowClosed);
        QVERIFY(steps.loginWords.isEmpty());
    }

    void secondCopyRaisesTheFirstAndEnds()
    {
        // This process holds the lock first, so the startup below is the second copy.
        SingleInstance first(m_instance);
        QCOMPARE(first.acquire(), SingleInstance::Acquired::Yes);
        QSignalSpy raised(&first, &SingleInstance::showRequested);

        ScriptedMessages messages;
        TestHome home;
        ScriptedSteps steps;
        QCOMPARE(RunStartup(m_instance, home.documents(), steps), StartupEnd::AnotherCopyRunning);
        // The request may already have arrived while RunStartup was running, or it may come later,
        // so wait up to two seconds for it.
        QVERIFY(raised.count() == 1 || raised.wait(2000));
        // A second copy ends before making the data folder or opening settings.
        QCOMPARE(GetPathKind(home.dataFolder().path()), 0);
        QCOMPARE(steps.settingsRuns, 0);
        QVERIFY(messages.shown().isEmpty());
    }

    void socketLeftByACrashIsReplacedAndRemovedAtTheEnd()
    {
        QString socketPath;
        {
            SingleInstance first(m_instance);
            socketPath = first.socketFilePath();
            // A plain file stands at the socket's path before acquire, as if left behind by a
            // crash.
            QFile leftOver(socketPath);
            QVERIFY(leftOver.open(QIODevice::WriteOnly));
            leftOver.close();
            QCOMPARE(first.acquire(), SingleInstance::Acquired::Yes);
            QSignalSpy raised(&first, &SingleInstance::showRequested);
            // Acquire succeeded and a second instance reaches it, so the left-over file has been
            // replaced by a listening socket.
            QVERIFY(SingleInstance(m_instance).askRunningCopyToShow());
            QVERIFY(raised.wait(2000));
        }
        // Destroying the holder at the end of the block removes the socket file, so no later copy
        // finds anything to ask.
        QVERIFY(!QFile::exists(socketPath));
        QVERIFY(!SingleInstance(m_instance).askRunningCopyToShow());
    }

    void lockIsFreeAgainAfterTheRun()
    {
        FixedClock clock(QDate(2026, 12, 16));
        ScriptedMessages messages;
        TestHome home;
        ScriptedSteps steps;
        steps.settingsPasses = {saveYear(QStringLiteral("2020"))};
        // The end result is not checked; only that the lock is free once the run has returned.
        RunStartup(m_instance, home.documents(), steps);
        SingleInstance later(m_instance);
        QCOMPARE(later.acquire(), SingleInstance::Acquired::Yes);
    }

    void lockThatCannotBeMadeIsReported()
    {
        // A state "folder" that is a file: nothing can be made in it, whoever runs the test.
        TestHome home;
        const QString blocker = home.documents() + QStringLiteral("/not-a-folder");
        writeFile(blocker, "x");
        // The state home is a file, so no lock folder can be made inside it.
        qputenv("XDG_STATE_HOME", QFile::encodeName(blocker));
        ScriptedMessages messages;
        ScriptedSteps steps;
        const StartupEnd end = RunStartup(m_instance, home.documents(), steps);
        // Restored straight after the run and before the checks, which may return early, so later
        // tests go back to the test's own state folder.
        qputenv("XDG_STATE_HOME", QFile::encodeName(m_state.path()));

        QCOMPARE(end, StartupEnd::LockFailed);
        QCOMPARE(ExitCodeOf(end), 1);
        QCOMPARE(steps.settingsRuns, 0);
        QCOMPARE(GetPathKind(home.dataFolder().path()), 0);
        QCOMPARE(messages.shown().size(), 1);
        QCOMPARE(messages.shown()[0].title, QStringLiteral("Error"));
        QCOMPARE(messages.shown()[0].icon, MessageIcon::Error);
        QVERIFY(messages.shown()[0].text.startsWith(QStringLiteral("Velquist を起動できません。")));
        // The lock path is the state home, then "/Velquist/", then the instance name with ".lock".
        QVERIFY(messages.shown()[0].text.contains(blocker + QStringLiteral("/Velquist/") +
                                                  m_instance + QStringLiteral(".lock")));
    }

    // A job's record left behind: a restore is told and offered again, a backup is told; either
    // way what the job left under temporary names in the data folder is gone.
    void unfinishedJobIsToldAtTheNextStart_data()
    {
        QTest::addColumn<JobKind>("job");
        // Held as an int for the MessageAnswer that the scripted box will return.
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("reruns");
        QTest::addColumn<bool>("recordStays");
        const QString backup = QStringLiteral("/media/usb/Velquist_BAK");
        // The record below is made with true as its last field, and the offered restore runs again
        // with " +settings".
        QTest::newRow("restore, run again")
            << JobKind::Restore << int(MessageAnswer::Yes)
            << QStringList{backup + QStringLiteral(" +settings")} << true;
        QTest::newRow("restore, not again")
            << JobKind::Restore << int(MessageAnswer::No) << QStringList() << false;
        QTest::newRow("update") << JobKind::UpdateBackup << int(MessageAnswer::Ok) << QStringList()
                                << false;
        QTest::newRow("new backup")
            << JobKind::NewBackup << int(MessageAnswer::Ok) << QStringList() << false;
    }
    void unfinishedJobIsToldAtTheNextStart()
    {
        QFETCH(JobKind, job);
        QFETCH(int, answer);
        QFETCH(QStringList, reruns);
        QFETCH(bool, recordStays);
        FixedClock clock(QDate(2026, 12, 16));
        ScriptedMessages messages;
        TestHome home;
        home.install();
        writeFile(home.dataFolder().settingsFile(), "[SETUP]\nyear=2020\n");
        const QString safety = home.documents() + QStringLiteral("/../share/Velquist/safety");
        // Startup reads the job record from this safety root. It is emptied after each run so that
        // later tests never see it.
        SetAppSafetyRoot(safety);
        const QString record = UnfinishedJobFile(safety);
        const QString backup = QStringLiteral("/media/usb/Velquist_BAK");
        QVERIFY(
            RecordUnfinishedJob(record, {job, home.dataFolder().path(), backup, true}, nullptr));
        QVERIFY(QDir().mkpath(home.dataFolder().item(QStringLiteral("2026_12_01"))));
        // Files left under temporary names, one at the top level and one in a day folder; startup
        // must remove both.
        writeFile(home.dataFolder().item(QStringLiteral(".velquist-copy-restore.db3")), "half");
        writeFile(home.dataFolder().item(QStringLiteral("2026_12_01/.velquist-copy-k3")), "half");
        ScriptedSteps steps;
        messages.answerNext(MessageAnswer(answer));

        QCOMPARE(RunStartup(m_instance, home.documents(), steps), StartupEnd::MainWindowClosed);
        SetAppSafetyRoot(QString());
        QCOMPARE(messages.shown().size(), 1);
        const MessageRequest& told = messages.shown()[0];
        QCOMPARE(told.text, job == JobKind::Restore ? UnfinishedRestoreText(backup)
                                                    : UnfinishedBackupText(backup));
        QVERIFY(told.text.contains(backup));
        QCOMPARE(told.title, QStringLiteral("Velquist"));
        QCOMPARE(told.icon, MessageIcon::Warning);
        QCOMPARE(told.buttons,
                 job == JobKind::Restore ? MessageButtons::YesNo : MessageButtons::Ok);
        QCOMPARE(steps.reruns, reruns);
        QCOMPARE(steps.mainWindowRuns, 1);
        // Only a restore that is run again keeps its record.
        QCOMPARE(ReadUnfinishedJob(record).has_value(), recordStays);
        // Only the day folder, the database and the settings file remain, and the day folder is
        // empty.
        QCOMPARE(QDir(home.dataFolder().path())
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList({QStringLiteral("2026_12_01"), QStringLiteral("Velquist.db3"),
                              QStringLiteral("Velquist.ini")}));
        QVERIFY(QDir(home.dataFolder().item(QStringLiteral("2026_12_01")))
                    .isEmpty(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden));

        // Told once: the next start says nothing more unless the restore runs again.
        messages.clear();
        SetAppSafetyRoot(safety);
        if (recordStays)
            QVERIFY(ClearUnfinishedJob(record));
        QCOMPARE(RunStartup(m_instance, home.documents(), steps), StartupEnd::MainWindowClosed);
        SetAppSafetyRoot(QString());
        QVERIFY(messages.shown().isEmpty());
    }

    void exitCodes()
    {
        QCOMPARE(ExitCodeOf(StartupEnd::MainWindowClosed), 0);
        QCOMPARE(ExitCodeOf(StartupEnd::AnotherCopyRunning), 0);
        QCOMPARE(ExitCodeOf(StartupEnd::SettingsCancelled), 0);
        QCOMPARE(ExitCodeOf(StartupEnd::LoginRefused), 0);
        // Of these endings only a failed data folder is an error; DatabaseUnusable and LockFailed
        // also give 1 in the tests above.
        QCOMPARE(ExitCodeOf(StartupEnd::DataFolderFailed), 1);
    }

    void terminationSignalEndsTheSession()
    {
        FixedClock clock(QDate(2026, 12, 16));
        ScriptedMessages messages;
        TestHome home;
        home.install();
        writeFile(home.dataFolder().settingsFile(), "[SETUP]\nyear=2020\n");
        ScriptedSteps steps;
        steps.duringMainWindow = [&steps] {
            // A logout or `kill` while the main window runs.
            QCOMPARE(std::raise(SIGTERM), 0);
            // Keeps processing events until endSession has run once, so handling that goes through
            // the event loop has time to arrive.
            QTRY_COMPARE(steps.sessionEnds, 1);
        };
        QCOMPARE(RunStartup(m_instance, home.documents(), steps), StartupEnd::MainWindowClosed);
        QCOMPARE(steps.sessionEnds, 1);
    }
};

// Runs with a core application and no GUI; every window is scripted.
QTEST_GUILESS_MAIN(StartupTest)
#include "tst_startup.moc"
