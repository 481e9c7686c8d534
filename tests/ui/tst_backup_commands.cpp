/*
 * Drives the backup and restore commands end to end, from the main window's backup button and the
 * settings dialog's restore button. ScriptedChoosers supplies the chosen folder and records each
 * picker's caption, prompt and starting folder, while fixture.messages records questions and
 * scripts their answers. A backup is made inside the chosen folder or brings one already there up
 * to date. The tests check the messages, the files copied or pruned, the remembered backup
 * location, the reminder's last-backup time and the record of an unfinished job kept under the
 * safety root. Restore tests build a live two-day diary with a larger three-day backup, then check
 * the kept copy of the replaced database, the modes of what is created and each guard that refuses
 * a restore and leaves the data folder as it was. cleanup clears the safety root after every test.
 */
#include "MainWindowFixture.h"
#include "common/AppFiles.h"
#include "common/BackupLocation.h"
#include "common/Dates.h"
#include "common/SystemErrorText.h"
#include "files/BackupJob.h"
#include "files/Paths.h"
#include "files/SafetyCopy.h"
#include "files/UnfinishedJob.h"
#include "res/Template102.h"
#include "res/Template135.h"
#include "res/Template143.h"
#include "store/SqliteHandles.h"
#include "support/BackupResultTexts.h"
#include "support/FileSizeLimit.h"
#include "support/ScriptedChoosers.h"
#include "support/ShareableUmask.h"
#include "ui/DialogBuilder.h"
#include "ui/JapaneseFonts.h"
#include "ui/dialogs/CDlgSetIni.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include <sys/stat.h>

#include <cerrno>
#include <functional>

namespace {

// The clocks in these tests report this day, so the backup reminder's time is compared with noon
// of it.
const QDate today(2026, 12, 16);
// Introduces the path of the replaced database in a restore's result message.
const QString keptIntro =
    QStringLiteral("\n置き換える前のデータベースは、次の場所に残してあります：\n");

void WriteFile(const QString& path, const QByteArray& content)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every entry below `root` with its size, time and the start of its content, for "nothing
// changed here" (a sparse file of gigabytes is not read whole).
QMap<QString, QByteArray> Tree(const QString& root)
{
    QMap<QString, QByteArray> tree;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // Only the first 1 MiB is hashed; an entry that cannot be opened as a file, such as a
        // folder, hashes an empty array and is told apart by size and time.
        const QByteArray start = file.open(QIODevice::ReadOnly) ? file.read(1 << 20) : QByteArray();
        // Keys are paths relative to root, and values join size, modification time in milliseconds
        // and SHA-1 with spaces, so two snapshots compare entry by entry.
        tree.insert(path.mid(root.size()),
                    QByteArray::number(it.fileInfo().size()) + ' ' +
                        QByteArray::number(it.fileInfo().lastModified().toMSecsSinceEpoch()) + ' ' +
                        QCryptographicHash::hash(start, QCryptographicHash::Sha1));
    }
    return tree;
}

void CompareMessage(const MessageRequest& shown, const QString& text, const QString& title,
                    MessageIcon icon, MessageButtons buttons = MessageButtons::Ok)
{
    QCOMPARE(shown.text, text);
    QCOMPARE(shown.title, title);
    QCOMPARE(shown.icon, icon);
    QCOMPARE(shown.buttons, buttons);
}

int ModeOf(const QString& path)
{
    struct stat status;
    // Masking with 07777 keeps the permission bits, so a result compares with modes like 0640; a
    // failed stat gives -1, which matches no mode.
    return stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : -1;
}

QString NewBackupQuestion(const QString& holder)
{
    // The chosen folder fills the second line of the new-backup question.
    return QStringLiteral("保存場所：\n%1\n上記場所にバックアップデータ [ Velquist_BAK ] を新規保存"
                          "致します、\nよろしいですか？\u3000")
        .arg(holder);
}

QString OverwriteQuestion(const QString& target)
{
    return QStringLiteral("下記データに、上書き致します、よろしいですか？\n") + target;
}

// A clock whose pauses run `onPause` on the worker, where the job waits between its walks.
class PausingClock final : public Clock
{
public:
    // The clock is installed on construction and removed on destruction, so it must outlive the
    // backup it controls; the function runs on the worker thread that calls pause().
    explicit PausingClock(std::function<void(int)> onPause) : m_onPause(std::move(onPause))
    {
        Clock::install(this);
    }
    ~PausingClock() override { Clock::install(nullptr); }
    // Every reading of the time gives noon of the test day.
    QDateTime now() const override { return QDateTime(today, QTime(12, 0)); }
    void pause(int milliseconds) override { m_onPause(milliseconds); }

private:
    std::function<void(int)> m_onPause;
};

} // namespace

class BackupCommandsTest : public QObject
{
    Q_OBJECT
private:
    static QString data(const QString& name) { return AppDataFolder().item(name); }

    static void pressBackUp(QWidget* window)
    {
        QTest::mouseClick(FindControl<QPushButton>(window, MainId::BackUp), Qt::LeftButton);
    }

    static void fillDataFolder()
    {
        // One settings file and two day folders, one with a 3000-byte photo and one with a
        // one-byte text file.
        WriteFile(data(QStringLiteral("Velquist.ini")), "[SETUP]\nyear=2020\n");
        WriteFile(data(QStringLiteral("2026_12_01/photo.jpg")), QByteArray(3000, 'p'));
        WriteFile(data(QStringLiteral("2026_12_02/a.txt")), "a");
    }

    // A data folder with a two-day diary and a backup beside it with three days.
    struct RestoreScene
    {
        QString backup;
        QByteArray liveDatabase;
    };
    static QString safetyRoot(MainWindowFixture& fixture)
    {
        // cleanPath resolves the "..", giving a folder under share next to the Documents folder's
        // parent, in the same form the code reports it.
        return QDir::cleanPath(fixture.home.documents() +
                               QStringLiteral("/../share/Velquist/safety"));
    }
    static RestoreScene makeRestoreScene(MainWindowFixture& fixture)
    {
        RestoreScene scene;
        // The safety root is set before anything else so the restore can keep the replaced
        // database there.
        SetAppSafetyRoot(safetyRoot(fixture));
        fixture.insert(QStringLiteral("2026/12/01"), QStringLiteral("一日目"));
        fixture.insert(QStringLiteral("2026/12/02"), QStringLiteral("二日目"));
        WriteFile(data(QStringLiteral("Velquist.ini")), "[SETUP]\nyear=2020\n");
        scene.backup = fixture.home.documents() + QStringLiteral("/USB/Velquist_BAK");
        const QString backupDatabase = scene.backup + QStringLiteral("/Velquist.db3");
        QDir().mkpath(scene.backup);
        // The backup's database starts as a copy of the live one and then gains a third day of
        // 2000 characters, which makes it larger and lets it past the guard that refuses a smaller
        // backup.
        QFile::copy(MainWindowFixture::databasePath(), backupDatabase);
        DiaryEntry third;
        third.dateId = QStringLiteral("2026/12/03");
        third.title = QStringLiteral("三日目");
        third.diary = QString(2000, QLatin1Char('x')); // larger than the live one
        InsertEntry(backupDatabase, third);
        // The backup's settings hold a different year, so whether settings were restored shows in
        // the data folder's file.
        WriteFile(scene.backup + QStringLiteral("/Velquist.ini"), "[SETUP]\nyear=1999\n");
        // A search file the data folder lacks, so a restore must bring it even when settings are
        // left out.
        WriteFile(scene.backup + QStringLiteral("/searchCheck.sr"), QByteArray(62, '\1'));
        WriteFile(scene.backup + QStringLiteral("/2026_12_03/photo.jpg"), "photo");
        // The live database is read after both inserts, to compare later with the copy kept before
        // restoring.
        scene.liveDatabase = ReadFile(MainWindowFixture::databasePath());
        return scene;
    }

    static void pressRestore(CDlgSetIni& settings, bool settingsToo)
    {
        // The check box decides whether the settings file is restored too.
        FindControl<QCheckBox>(&settings, SettingsId::RestoreSettingsToo)->setChecked(settingsToo);
        QTest::mouseClick(FindControl<QPushButton>(&settings, SettingsId::Restore), Qt::LeftButton);
    }

private slots:
    void initTestCase() { RegisterJapaneseFontSubstitutions(); }
    // Clearing the safety root after every test keeps one test's root from reaching the next.
    void cleanup() { SetAppSafetyRoot(QString()); }

    void newBackupThenUpdatesThroughThePicker()
    {
        MainWindowFixture fixture(today);
        ScriptedChoosers choosers;
        fillDataFolder();
        const QString chosen = fixture.home.documents() + QStringLiteral("/外付け");
        QVERIFY(QDir().mkpath(chosen));
        const QString backup = chosen + QStringLiteral("/Velquist_BAK");
        SetAppSafetyRoot(safetyRoot(fixture));
        CVelquistDlg& window = fixture.open();

        // The chosen folder holds no backup yet, so the first question offers a new one with Ok
        // and Cancel, and Ok is scripted.
        choosers.nextFolders = {chosen};
        fixture.messages.answerNext(MessageAnswer::Ok);
        pressBackUp(&window);
        QCOMPARE(choosers.folderCaptions, QStringList{QStringLiteral("バックアップ")});
        QCOMPARE(choosers.folderPrompts,
                 QStringList{QStringLiteral("<<<<< バックアップ先フォルダを指定 >>>>>")});
        // No location is remembered yet, so the picker starts from an empty path.
        QCOMPARE(choosers.folderStarts, QStringList{QString()});
        QCOMPARE(fixture.messages.shown().size(), 2);
        CompareMessage(fixture.messages.shown()[0], NewBackupQuestion(chosen),
                       QStringLiteral("新規保存"), MessageIcon::Question, MessageButtons::OkCancel);
        CompareMessage(fixture.messages.shown()[1], QStringLiteral("新規生成いたしました。"),
                       QStringLiteral("Velquist 完了"), MessageIcon::Information);
        QCOMPARE(ReadFile(backup + QStringLiteral("/2026_12_01/photo.jpg")), QByteArray(3000, 'p'));
        // Finished: nothing left for the next start to tell.
        QVERIFY(!ReadUnfinishedJob(UnfinishedJobFile(safetyRoot(fixture))).has_value());
        // The folder holding the backup is remembered, and the time for the backup reminder.
        QCOMPARE(RememberedBackupLocation(AppProfile()), chosen);
        // The reminder's last backup is the clock's noon, and the folder remembered is the one
        // holding the backup.
        QCOMPARE(ReadBackupReminderFacts(*fixture.diary, AppProfile()).lastBackup,
                 QDateTime(today, QTime(12, 0)));

        // The same place again: its Velquist_BAK is brought up to date.
        fixture.messages.clear();
        // A day folder removed from the data folder must be pruned from the backup by the next
        // update.
        QVERIFY(QDir(data(QStringLiteral("2026_12_02"))).removeRecursively());
        choosers.nextFolders = {chosen};
        fixture.messages.answerNext(MessageAnswer::Ok);
        pressBackUp(&window);
        // The picker now starts at the folder remembered by the first run.
        QCOMPARE(choosers.folderStarts.last(), chosen);
        QCOMPARE(fixture.messages.shown().size(), 2);
        CompareMessage(fixture.messages.shown()[0], OverwriteQuestion(backup),
                       QStringLiteral("上書き保存"), MessageIcon::Question,
                       MessageButtons::OkCancel);
        CompareMessage(fixture.messages.shown()[1], BackupUpdateText(0, 3, 1, 0),
                       QStringLiteral("Velquist 完了"), MessageIcon::Information);
        QVERIFY(!QFileInfo::exists(backup + QStringLiteral("/2026_12_02")));

        // The backup folder itself, which holds a database, is the target; what the data
        // folder lacks is pruned from it, and the folder holding it stays remembered.
        fixture.messages.clear();
        // A file only the backup holds is pruned when the backup folder itself is picked.
        WriteFile(backup + QStringLiteral("/stray.txt"), "s");
        choosers.nextFolders = {backup};
        fixture.messages.answerNext(MessageAnswer::Ok);
        pressBackUp(&window);
        CompareMessage(fixture.messages.shown()[0], OverwriteQuestion(backup),
                       QStringLiteral("上書き保存"), MessageIcon::Question,
                       MessageButtons::OkCancel);
        // Copied: the settings file, which took the time of the backup before.
        CompareMessage(fixture.messages.shown()[1], BackupUpdateText(0, 1, 0, 1),
                       QStringLiteral("Velquist 完了"), MessageIcon::Information);
        QVERIFY(!QFileInfo::exists(backup + QStringLiteral("/stray.txt")));
        // Picking the backup folder itself still leaves its holder as the remembered location.
        QCOMPARE(RememberedBackupLocation(AppProfile()), chosen);
    }

    void cancellingChangesNothing_data()
    {
        QTest::addColumn<bool>("backupThere");
        QTest::newRow("new backup question") << false;
        QTest::newRow("overwrite question") << true;
    }
    void cancellingChangesNothing()
    {
        QFETCH(bool, backupThere);
        MainWindowFixture fixture(today);
        ScriptedChoosers choosers;
        const QString chosen = fixture.home.documents() + QStringLiteral("/chosen");
        QVERIFY(QDir().mkpath(chosen));
        // In the overwrite row a backup folder holding only a stray file exists, which turns the
        // question into the overwrite one.
        if (backupThere)
            WriteFile(chosen + QStringLiteral("/Velquist_BAK/stray.txt"), "s");
        // A remembered location elsewhere, which must start the picker and stay unchanged after
        // Cancel.
        QVERIFY(RememberBackupLocation(AppProfile(), QStringLiteral("/media/old")));
        // Snapshot taken before the window opens; an identical one after Cancel shows nothing was
        // written under Documents.
        const auto before = Tree(fixture.home.documents());
        CVelquistDlg& window = fixture.open();

        choosers.nextFolders = {chosen};
        // No answer is scripted, so the single question is answered with Cancel and nothing
        // further happens.
        pressBackUp(&window); // the question is answered with Cancel
        QCOMPARE(choosers.folderStarts, QStringList{QStringLiteral("/media/old")});
        QCOMPARE(fixture.messages.shown().size(), 1);
        QCOMPARE(fixture.messages.shown()[0].title,
                 backupThere ? QStringLiteral("上書き保存") : QStringLiteral("新規保存"));
        QCOMPARE(RememberedBackupLocation(AppProfile()), QStringLiteral("/media/old"));
        QCOMPARE(Tree(fixture.home.documents()), before);

        // Cancelling the picker asks nothing more.
        fixture.messages.clear();
        // The one queued folder was used by the press above, so this picker returns nothing and
        // counts as cancelled.
        pressBackUp(&window);
        QVERIFY(fixture.messages.shown().isEmpty());
    }

    void unsavedDayIsSavedBeforeTheBackup()
    {
        MainWindowFixture fixture(today);
        ScriptedChoosers choosers;
        CVelquistDlg& window = fixture.open();
        // Typing a title gives the day unsaved changes, so the backup asks to save first.
        QTest::keyClicks(FindControl<QLineEdit>(&window, MainId::Title), QStringLiteral("trip"));
        const QString question =
            QStringLiteral("2026年 12月16日 (水) のデータは変更されてます、\n保存しますか？");

        pressBackUp(&window); // Cancel: nothing else happens
        QCOMPARE(fixture.messages.shown().size(), 1);
        CompareMessage(fixture.messages.shown()[0], question, QStringLiteral("Velquist"),
                       MessageIcon::Question, MessageButtons::OkCancel);
        QVERIFY(choosers.folderCaptions.isEmpty());
        // After Cancel no row was stored for the day and no picker was opened.
        QCOMPARE(MainWindowFixture::stored(MakeDateId(today)).loadState, DayLoad::NoRow);

        fixture.messages.clear();
        fixture.messages.answerNext(MessageAnswer::Ok);
        pressBackUp(&window); // OK: saved, then the picker (cancelled)
        QCOMPARE(MainWindowFixture::stored(MakeDateId(today)).title, QStringLiteral("trip"));
        // After Ok the day is saved, so the Save button is disabled; the picker then opened once
        // and, with no folder queued, was cancelled.
        QVERIFY(!FindControl<QPushButton>(&window, MainId::Save)->isEnabled());
        QCOMPARE(choosers.folderCaptions.size(), 1);
        QVERIFY(!window.HasUnsavedChanges());
    }

    void targetsOverlappingTheDataFolderAreRefused_data()
    {
        // Both columns are appended to the Documents path; in the first row the empty strings make
        // Documents itself both the chosen folder and the target.
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("target");
        // Documents holds a database only when a backup was once made straight into it.
        QTest::newRow("Documents holding a database") << QString() << QString();
        // The data folder sits directly in Documents, so choosing it targets the data folder
        // itself.
        QTest::newRow("the data folder")
            << QStringLiteral("/Velquist") << QStringLiteral("/Velquist");
        // A folder inside the data folder gets a new backup folder made inside it, which still
        // lies within the data folder.
        QTest::newRow("a folder inside it") << QStringLiteral("/Velquist/2026_12_01")
                                            << QStringLiteral("/Velquist/2026_12_01/Velquist_BAK");
    }
    void targetsOverlappingTheDataFolderAreRefused()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, target);
        MainWindowFixture fixture(today);
        ScriptedChoosers choosers;
        fillDataFolder();
        const QString documents = fixture.home.documents();
        // A database file directly in Documents is what makes Documents look like a backup folder.
        WriteFile(documents + QStringLiteral("/Velquist.db3"), "an old backup's database");
        WriteFile(documents + QStringLiteral("/手紙.txt"), "not the diary's");
        QVERIFY(RememberBackupLocation(AppProfile(), QStringLiteral("/media/old")));
        const auto before = Tree(documents);
        CVelquistDlg& window = fixture.open();

        choosers.nextFolders = {documents + chosen};
        fixture.messages.answerNext(MessageAnswer::Ok);
        pressBackUp(&window);
        QCOMPARE(fixture.messages.shown().size(), 1);
        // The expected refusal is built from the job kind, the target and the data folder path,
        // shown with an error icon and no question before it.
        CompareMessage(fixture.messages.shown()[0],
                       BackupJob::OverlapText(JobKind::UpdateBackup, documents + target,
                                              AppDataFolder().path()),
                       QStringLiteral("Velquist"), MessageIcon::Error);
        // Nothing under Documents changed and the remembered location stayed, so the refusal came
        // before anything was written or remembered.
        QCOMPARE(Tree(documents), before);
        QCOMPARE(RememberedBackupLocation(AppProfile()), QStringLiteral("/media/old"));
    }

    // A job that ran to its end with a file it could not copy is done, with a warning.
    void updateRunToItsEndWithAFailureIsNotTitledStopped()
    {
        MainWindowFixture fixture(today);
        ScriptedChoosers choosers;
        fillDataFolder();
        const QString chosen = fixture.home.documents() + QStringLiteral("/chosen");
        // An existing database in the chosen folder's backup folder makes this an update.
        WriteFile(chosen + QStringLiteral("/Velquist_BAK/Velquist.db3"), "old");
        // A file in the data folder where the backup has a folder of that name.
        WriteFile(data(QStringLiteral("clash")), "file");
        // The backup holds a folder named like the data folder's file, so copying that file fails
        // and is listed as the one failure with its path.
        WriteFile(chosen + QStringLiteral("/Velquist_BAK/clash/inner"), "in a folder");
        CVelquistDlg& window = fixture.open();

        choosers.nextFolders = {chosen};
        fixture.messages.answerNext(MessageAnswer::Ok);
        pressBackUp(&window);
        QCOMPARE(fixture.messages.shown().size(), 2);
        const MessageRequest& outcome = fixture.messages.shown()[1];
        QCOMPARE(outcome.title, QStringLiteral("Velquist 完了"));
        QCOMPARE(outcome.icon, MessageIcon::Warning);
        QVERIFY2(outcome.text.endsWith(QStringLiteral("\n失敗： 1 件\n") + chosen +
                                       QStringLiteral("/Velquist_BAK/clash")),
                 qPrintable(outcome.text));
        // The rest of the update still ran: the day folder's file reached the backup.
        QCOMPARE(ReadFile(chosen + QStringLiteral("/Velquist_BAK/2026_12_02/a.txt")), "a");
        // Not a whole backup for the reminder.
        QVERIFY(!ReadBackupReminderFacts(*fixture.diary, AppProfile()).lastBackup.isValid());
    }

    // An update that could not copy the database is no backup: it is titled as stopped, names
    // the database first with the reason, and the reminder keeps the last whole backup.
    void updateWithoutTheDatabaseIsTitledStopped()
    {
        MainWindowFixture fixture(today);
        ScriptedChoosers choosers;
        fillDataFolder();
        const QString chosen = fixture.home.documents() + QStringLiteral("/chosen");
        QVERIFY(QDir().mkpath(chosen));
        CVelquistDlg& window = fixture.open();
        choosers.nextFolders = {chosen};
        fixture.messages.answerNext(MessageAnswer::Ok);
        pressBackUp(&window);
        QCOMPARE(fixture.messages.shown().last().title, QStringLiteral("Velquist 完了"));
        const QDateTime lastBackup =
            ReadBackupReminderFacts(*fixture.diary, AppProfile()).lastBackup;
        QVERIFY(lastBackup.isValid());

        // Days later, a long day more than the disk can take.
        fixture.clock.advanceDays(3);
        // A 100000-character diary, with the clock three days later, makes the database grow past
        // the limit set below.
        fixture.insert(QStringLiteral("2026/12/18"), QStringLiteral("長い日"),
                       QString(100000, QLatin1Char('x')));
        const QString backup = chosen + QStringLiteral("/Velquist_BAK");
        const QByteArray backedUpDatabase = ReadFile(backup + QStringLiteral("/Velquist.db3"));
        fixture.messages.clear();
        choosers.nextFolders = {chosen};
        fixture.messages.answerNext(MessageAnswer::Ok);
        {
            // The size limit lasts only for this press; copying the database then fails with
            // EFBIG, the error for a file too large.
            const FileSizeLimit full(64 * 1024);
            pressBackUp(&window);
        }
        QCOMPARE(fixture.messages.shown().size(), 2);
        const MessageRequest& outcome = fixture.messages.shown()[1];
        QCOMPARE(outcome.title, QStringLiteral("Velquist 中断"));
        QCOMPARE(outcome.icon, MessageIcon::Error);
        // The last failure line names the backup's database path followed by the system's text for
        // EFBIG.
        QVERIFY2(outcome.text.endsWith(QStringLiteral("\n失敗： 1 件\n") + backup +
                                       QStringLiteral("/Velquist.db3：") + SystemErrorText(EFBIG)),
                 qPrintable(outcome.text));
        // The backup keeps its earlier database, and the reminder keeps the time of the last whole
        // backup.
        QCOMPARE(ReadFile(backup + QStringLiteral("/Velquist.db3")), backedUpDatabase);
        QCOMPARE(ReadBackupReminderFacts(*fixture.diary, AppProfile()).lastBackup, lastBackup);
    }

    void updateStoppedDuringPruningShowsNoCopiesAndStops()
    {
        MainWindowFixture fixture(today);
        ScriptedChoosers choosers;
        fillDataFolder();
        const QString chosen = fixture.home.documents() + QStringLiteral("/chosen");
        WriteFile(chosen + QStringLiteral("/Velquist_BAK/Velquist.db3"), "old");
        WriteFile(chosen + QStringLiteral("/Velquist_BAK/stray.txt"), "s");
        SetAppSafetyRoot(safetyRoot(fixture));
        CVelquistDlg& window = fixture.open();
        // At the pause after pruning, "中止" is pressed on the dialog, as a person would.
        PausingClock clock([](int milliseconds) {
            // Only a 500 ms pause acts; all other pauses return at once.
            if (milliseconds != 500)
                return;
            // BlockingQueuedConnection runs the click on the GUI thread and holds the worker until
            // it is done, so the job sees the abort before continuing.
            QMetaObject::invokeMethod(
                qApp,
                [] {
                    // While the job runs, its progress dialog is the active modal widget.
                    QWidget* progress = QApplication::activeModalWidget();
                    QTest::mouseClick(FindControl<QPushButton>(progress, ProgressId::Abort),
                                      Qt::LeftButton);
                },
                Qt::BlockingQueuedConnection);
        });

        choosers.nextFolders = {chosen};
        fixture.messages.answerNext(MessageAnswer::Ok);
        pressBackUp(&window);
        QCOMPARE(fixture.messages.shown().size(), 2);
        CompareMessage(fixture.messages.shown()[1], BackupUpdateText(0, 0, 0, 1),
                       QStringLiteral("Velquist 中断"), MessageIcon::Error);
        // The stop came before the database was copied, so the backup's old database remains.
        QCOMPARE(ReadFile(chosen + QStringLiteral("/Velquist_BAK/Velquist.db3")), "old");
        QCOMPARE(RememberedBackupLocation(AppProfile()), chosen);
        // A stopped backup is no backup for the reminder.
        QVERIFY(!ReadBackupReminderFacts(*fixture.diary, AppProfile()).lastBackup.isValid());
        // The next start will say the backup did not finish.
        const std::optional<UnfinishedJob> record =
            ReadUnfinishedJob(UnfinishedJobFile(safetyRoot(fixture)));
        // The record names the kind of job and the backup folder, so the next start can say which
        // backup did not finish.
        QVERIFY(record.has_value());
        QCOMPARE(record->kind, JobKind::UpdateBackup);
        QCOMPARE(record->backupFolder, chosen + QStringLiteral("/Velquist_BAK"));
    }

    void restoreReplacesTheDatabaseAndKeepsTheOldOne_data()
    {
        QTest::addColumn<bool>("settingsToo");
        QTest::newRow("settings too") << true;
        QTest::newRow("database only") << false;
    }
    void restoreReplacesTheDatabaseAndKeepsTheOldOne()
    {
        QFETCH(bool, settingsToo);
        MainWindowFixture fixture(today);
        ScriptedChoosers choosers;
        const RestoreScene scene = makeRestoreScene(fixture);
        // The data folder's settings file is the newer; the search file is missing.
        {
            // The backup's settings file is given an older modification time than the data
            // folder's.
            QFile older(scene.backup + QStringLiteral("/Velquist.ini"));
            QVERIFY(older.open(QIODevice::ReadWrite));
            // setFileTime needs an open file; the scope closes it before the restore runs.
            QVERIFY(older.setFileTime(QDateTime::fromSecsSinceEpoch(1700000000),
                                      QFileDevice::FileModificationTime));
        }
        // The settings dialog is built directly, so no main window is involved in restoring.
        CDlgSetIni settings(*fixture.diary, AppDataContext());

        choosers.nextFolders = {scene.backup};
        fixture.messages.answerNext(MessageAnswer::Ok);
        // The check box is set before the click, so one scene serves both rows.
        pressRestore(settings, settingsToo);
        QCOMPARE(choosers.folderCaptions, QStringList{QStringLiteral("復元実行")});
        QCOMPARE(choosers.folderPrompts,
                 QStringList{
                     QStringLiteral("<<<<< 復元するバックアップデータを指定してください >>>>>")});
        QCOMPARE(fixture.messages.shown().size(), 2);
        CompareMessage(
            fixture.messages.shown()[0],
            (settingsToo
                 ? QStringLiteral("設定データを含め、全て復元します、よろしいですか？\n")
                 : QStringLiteral("設定データを除外して、復元を行います、よろしいですか？\n")) +
                QStringLiteral("所要時間が掛かります、完了までお待ち下さい、\n"
                               "復元が完了するとメッセージを表示致します。"),
            QStringLiteral("Velquist"), MessageIcon::Question, MessageButtons::OkCancel);
        // The old database is kept in a folder named from the clock's day and noon time with a
        // before-restore suffix.
        const QString kept =
            safetyRoot(fixture) + QStringLiteral("/2026-12-16-120000-before-restore/Velquist.db3");
        // The database was put in place before the walk, which then finds it current; the result
        // says so, and where the old one is.
        CompareMessage(fixture.messages.shown()[1],
                       BackupRestoreText(1, settingsToo ? 0 : 1) +
                           (settingsToo ? QStringLiteral("データベースと設定データを、バックアップ"
                                                         "のものに置き換えました。")
                                        : QStringLiteral("データベースを、バックアップのものに"
                                                         "置き換えました。")) +
                           keptIntro + kept,
                       QStringLiteral("Velquist 完了"), MessageIcon::Information);
        // Nothing came into the data folder that the backup does not hold.
        for (const QString& name :
             QDir(AppDataFolder().path())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            QVERIFY2(QFileInfo::exists(scene.backup + QLatin1Char('/') + name), qPrintable(name));
        // The backup's third day is now in the live database.
        QCOMPARE(MainWindowFixture::stored(QStringLiteral("2026/12/03")).title,
                 QStringLiteral("三日目"));
        // The kept copy is byte for byte the live database from before the restore.
        QCOMPARE(ReadFile(kept), scene.liveDatabase);
        QCOMPARE(ReadFile(data(QStringLiteral("2026_12_03/photo.jpg"))), QByteArray("photo"));
        // Without the box the walk still brings the missing search file, not the older settings.
        QCOMPARE(ReadFile(data(QStringLiteral("searchCheck.sr"))), QByteArray(62, '\1'));
        // With settings restored the file holds the backup's year; without, the profile keeps the
        // data folder's year.
        if (settingsToo) {
            QCOMPARE(ReadFile(data(QStringLiteral("Velquist.ini"))), "[SETUP]\nyear=1999\n");
        } else {
            QCOMPARE(AppProfile().getString(QStringLiteral("SETUP"), QStringLiteral("year")),
                     QStringLiteral("2020"));
            // The backup folder itself is remembered.
            QCOMPARE(RememberedBackupLocation(AppProfile()), scene.backup);
        }
    }

    // Whatever the umask and the backup's modes, what a restore makes is its owner's alone (the
    // day folders and files it brings, the folders it keeps the old database in); what was in
    // the data folder keeps its mode.
    void restoreMakesWhatIsItsOwnersAlone()
    {
        // Held for the whole test; under it the backup's folder and file are made with group and
        // other read bits, as the next two checks show.
        const ShareableUmask umask;
        MainWindowFixture fixture(today);
        ScriptedChoosers choosers;
        const RestoreScene scene = makeRestoreScene(fixture);
        QCOMPARE(ModeOf(scene.backup + QStringLiteral("/2026_12_03")), 0755);
        QCOMPARE(ModeOf(scene.backup + QStringLiteral("/2026_12_03/photo.jpg")), 0644);
        const QString database = MainWindowFixture::databasePath();
        // The existing database and settings are set to 0640: owner read and write, group read.
        for (const QString& kept : {database, data(QStringLiteral("Velquist.ini"))})
            QVERIFY(QFile::setPermissions(kept, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ReadGroup));
        CDlgSetIni settings(*fixture.diary, AppDataContext());

        choosers.nextFolders = {scene.backup};
        fixture.messages.answerNext(MessageAnswer::Ok);
        pressRestore(settings, true);
        QCOMPARE(fixture.messages.shown().size(), 2);
        QCOMPARE(fixture.messages.shown()[1].title, QStringLiteral("Velquist 完了"));
        QCOMPARE(MainWindowFixture::stored(QStringLiteral("2026/12/03")).title,
                 QStringLiteral("三日目"));
        // Files that already existed keep their 0640 mode.
        QCOMPARE(ModeOf(database), 0640);
        QCOMPARE(ModeOf(data(QStringLiteral("Velquist.ini"))), 0640);
        // New files get 0600 and new folders 0700, whatever the umask and the backup's modes.
        QCOMPARE(ModeOf(data(QStringLiteral("searchCheck.sr"))), 0600);
        QCOMPARE(ModeOf(data(QStringLiteral("2026_12_03"))), 0700);
        QCOMPARE(ModeOf(data(QStringLiteral("2026_12_03/photo.jpg"))), 0600);
        // The safety copies' folder, and the one above it, which holds the job's record.
        QCOMPARE(ModeOf(safetyRoot(fixture)), 0700);
        QCOMPARE(ModeOf(ParentOf(safetyRoot(fixture))), 0700);
    }

    void restoreFromADailySafetyCopy()
    {
        MainWindowFixture fixture(today);
        ScriptedChoosers choosers;
        fixture.insert(QStringLiteral("2026/12/01"), QStringLiteral("一日目"));
        fixture.insert(QStringLiteral("2026/12/02"), QStringLiteral("二日目"));
        WriteFile(data(QStringLiteral("Velquist.ini")), "[SETUP]\nyear=2020\n");
        const QString safety = safetyRoot(fixture);
        SetAppSafetyRoot(safety);
        // The stop flag is never set, so the safety copy runs to its end.
        const std::atomic<bool> noStop{false};
        // A safety copy of the day is taken while both days are still in the database.
        QCOMPARE(TakeSafetyCopy(*fixture.diary, safety, today, noStop).result,
                 SafetyCopyOutcome::Result::Taken);
        // A day deleted by mistake afterwards.
        {
            const SqliteConnection db(MainWindowFixture::databasePath());
            SqliteStatement remove(db,
                                   QStringLiteral("DELETE FROM TBdiary WHERE DateID='2026/12/02'"));
            // 101 is SQLite's done code, so the delete ran to completion.
            QCOMPARE(remove.step(), 101);
        }
        CDlgSetIni settings(*fixture.diary, AppDataContext());

        // The day's folder is taken as it is, like a backup folder.
        choosers.nextFolders = {safety + QStringLiteral("/2026-12-16")};
        // Ok is scripted for the restore question that follows the picker.
        fixture.messages.answerNext(MessageAnswer::Ok);
        pressRestore(settings, true);
        QCOMPARE(fixture.messages.shown().size(), 2);
        QCOMPARE(fixture.messages.shown()[1].title, QStringLiteral("Velquist 完了"));
        QCOMPARE(MainWindowFixture::stored(QStringLiteral("2026/12/02")).title,
                 QStringLiteral("二日目"));
        // The settings from the safety copy match the data folder's own file.
        QCOMPARE(ReadFile(data(QStringLiteral("Velquist.ini"))), "[SETUP]\nyear=2020\n");
    }

    // The restore's picker starts at the backup itself: after a backup the remembered folder
    // is the one holding it.
    void restorePickerStartsAtTheBackup_data()
    {
        QTest::addColumn<QString>("remembered"); // under the temporary Documents folder
        QTest::addColumn<QString>("start");
        // A remembered folder holding a backup starts the picker at that backup; a remembered
        // backup starts at itself.
        QTest::newRow("holder of a backup")
            << QStringLiteral("/usb") << QStringLiteral("/usb/Velquist_BAK");
        QTest::newRow("the backup")
            << QStringLiteral("/usb/Velquist_BAK") << QStringLiteral("/usb/Velquist_BAK");
        // This folder holds a database of its own besides a backup folder, so the picker starts at
        // it rather than inside.
        QTest::newRow("a backup holding one")
            << QStringLiteral("/nested") << QStringLiteral("/nested");
        // Without a backup inside, or when the folder does not exist, the picker starts at the
        // remembered path as it is.
        QTest::newRow("no backup inside") << QStringLiteral("/empty") << QStringLiteral("/empty");
        QTest::newRow("gone") << QStringLiteral("/gone") << QStringLiteral("/gone");
    }
    void restorePickerStartsAtTheBackup()
    {
        QFETCH(QString, remembered);
        QFETCH(QString, start);
        MainWindowFixture fixture(today);
        ScriptedChoosers choosers;
        const QString root = fixture.home.documents();
        WriteFile(root + QStringLiteral("/usb/Velquist_BAK/Velquist.db3"), "d");
        WriteFile(root + QStringLiteral("/nested/Velquist.db3"), "d");
        WriteFile(root + QStringLiteral("/nested/Velquist_BAK/Velquist.db3"), "d");
        QVERIFY(QDir().mkpath(root + QStringLiteral("/empty")));
        QVERIFY(RememberBackupLocation(AppProfile(), root + remembered));
        CDlgSetIni settings(*fixture.diary, AppDataContext());
        // No folder is queued, so the picker is cancelled and no message follows.
        pressRestore(settings, true); // the picker is cancelled
        QCOMPARE(choosers.folderStarts, QStringList{root + start});
        QVERIFY(fixture.messages.shown().isEmpty());
        // What is remembered keeps its meaning.
        QCOMPARE(RememberedBackupLocation(AppProfile()), root + remembered);
    }

    void restoreRefusals_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<QString>("text"); // %1 the chosen folder, %2 the data folder
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("icon");
        // The same refusal guards four rows: a smaller backup database, a live one past 4 GiB and
        // a backup that cannot be read.
        const QString trap = QStringLiteral(
            "遮断トラップ作動：\n復元しようとしているデータのサイズが小さいです、\n"
            "データが失われますので、復元処理を中止します！\nデータの更新日時をご確認下さい。\n");
        const int error = int(MessageIcon::Error);
        // Choosing the data folder itself is refused with no icon.
        QTest::newRow("the data folder")
            << QStringLiteral("data")
            << QStringLiteral("エラー：\n%2\n同一データを指定しています、実行出来ません！")
            << QStringLiteral("Velquist") << int(MessageIcon::None);
        // A folder without a database is refused with a question icon.
        QTest::newRow("no database")
            << QStringLiteral("no database")
            << QStringLiteral("バックアップデータが指定されていません！\n%1\n")
            << QStringLiteral("Velquist") << int(MessageIcon::Question);
        // OverlapText is filled with %1 and %2 here and the placeholders replaced in the test,
        // giving the same text as building it from the real paths.
        QTest::newRow("inside the data folder")
            << QStringLiteral("inside")
            << BackupJob::OverlapText(JobKind::Restore, QStringLiteral("%1"), QStringLiteral("%2"))
            << QStringLiteral("Velquist") << error;
        // The backup's database is the live one minus its last byte.
        QTest::newRow("one byte smaller")
            << QStringLiteral("smaller") << trap << QStringLiteral("Velquist") << error;
        // Only the low 32 bits of 4 GiB + 10 bytes would be 10.
        QTest::newRow("live database over 4 GiB")
            << QStringLiteral("huge") << trap << QStringLiteral("Velquist") << error;
        // The backup's database path is a folder, so its size cannot be read.
        QTest::newRow("backup database unreadable")
            << QStringLiteral("unreadable") << trap << QStringLiteral("Velquist") << error;
        // 100000 bytes of filler are larger than the live database but are no database.
        QTest::newRow("garbage passing the size guard")
            << QStringLiteral("garbage")
            << QStringLiteral("バックアップのデータベースが壊れているか、日記のデータベースでは"
                              "ありません、\n復元処理を中止します！\n%1/Velquist.db3")
            << QStringLiteral("Velquist") << error;
        // Neither database opens: the size guard lets it by, the copy cannot be made.
        QTest::newRow("neither opens")
            << QStringLiteral("neither")
            << QStringLiteral("バックアップのデータベースをコピー出来ませんでした、\n"
                              "復元処理を中止します！\n%1/Velquist.db3")
            << QStringLiteral("Velquist") << error;
    }
    void restoreRefusals()
    {
        QFETCH(QString, scene);
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(int, icon);
        MainWindowFixture fixture(today);
        ScriptedChoosers choosers;
        const RestoreScene restore = makeRestoreScene(fixture);
        const QString backupDatabase = restore.backup + QStringLiteral("/Velquist.db3");
        const QString live = MainWindowFixture::databasePath();
        QString chosen = restore.backup;
        // Each scene changes one thing in the restore scene, and chosen stays the backup folder
        // unless the scene says otherwise.
        if (scene == QStringLiteral("data")) {
            chosen = AppDataFolder().path();
        } else if (scene == QStringLiteral("no database")) {
            QVERIFY(QFile::remove(backupDatabase));
        } else if (scene == QStringLiteral("inside")) {
            chosen = data(QStringLiteral("old"));
            QVERIFY(QDir().mkpath(chosen));
            QVERIFY(QFile::copy(backupDatabase, chosen + QStringLiteral("/Velquist.db3")));
        } else if (scene == QStringLiteral("smaller")) {
            // One byte smaller than the live database, enough to trip the size guard.
            WriteFile(backupDatabase, restore.liveDatabase.chopped(1));
        } else if (scene == QStringLiteral("huge")) {
            QFile file(live);
            // Growing the file with resize leaves it sparse, so it takes no disk space.
            QVERIFY(file.resize((qint64(1) << 32) + 10)); // sparse: takes no room
        } else if (scene == QStringLiteral("unreadable")) {
            QVERIFY(QFile::remove(backupDatabase));
            // A folder now stands where the backup's database was.
            QVERIFY(QDir().mkpath(backupDatabase));
        } else if (scene == QStringLiteral("garbage")) {
            WriteFile(backupDatabase, QByteArray(100000, 'g'));
        } else if (scene == QStringLiteral("neither")) {
            QVERIFY(QFile::remove(backupDatabase));
            QVERIFY(QDir().mkpath(backupDatabase));
            // The live database is removed as well, so neither database opens.
            QVERIFY(QFile::remove(live));
        }
        // Snapshot after each scene's changes, so only what the restore does shows up.
        const auto before = Tree(AppDataFolder().path());
        CDlgSetIni settings(*fixture.diary, AppDataContext());

        choosers.nextFolders = {chosen};
        fixture.messages.answerNext(MessageAnswer::Ok);
        pressRestore(settings, true);
        const QList<MessageRequest>& shown = fixture.messages.shown();
        QVERIFY(!shown.isEmpty());
        // Only the last message is checked, because a confirmation question may come before the
        // refusal.
        CompareMessage(shown.last(),
                       QString(text)
                           .replace(QStringLiteral("%1"), chosen)
                           .replace(QStringLiteral("%2"), AppDataFolder().path()),
                       title, MessageIcon(icon));
        // No message in the list may claim the restore finished.
        for (const MessageRequest& message : shown)
            QVERIFY(!message.text.contains(QStringLiteral("復元を完了致しました")));
        // Nothing but the remembered location changed in the data folder.
        auto after = Tree(AppDataFolder().path());
        // The settings file is left out of both snapshots, as it is where the backup location is
        // remembered.
        after.remove(QStringLiteral("/Velquist.ini"));
        auto expected = before;
        expected.remove(QStringLiteral("/Velquist.ini"));
        QCOMPARE(after, expected);
    }

    void restoreOfASameSizeBackupPassesTheGuard()
    {
        MainWindowFixture fixture(today);
        ScriptedChoosers choosers;
        const RestoreScene scene = makeRestoreScene(fixture);
        // The backup's database becomes an exact copy of the live one; being the same size, it
        // passes the guard and the question follows.
        WriteFile(scene.backup + QStringLiteral("/Velquist.db3"), scene.liveDatabase);
        CDlgSetIni settings(*fixture.diary, AppDataContext());
        choosers.nextFolders = {scene.backup};
        // No answer is scripted, so the restore question is answered with Cancel.
        pressRestore(settings, false); // the question is answered with Cancel
        QCOMPARE(fixture.messages.shown().size(), 1);
        QCOMPARE(fixture.messages.shown()[0].buttons, MessageButtons::OkCancel);
        // Remembered before the question, so it stays after Cancel.
        QCOMPARE(RememberedBackupLocation(AppProfile()), scene.backup);
    }
};

QTEST_MAIN(BackupCommandsTest)
#include "tst_backup_commands.moc"
