/*
 * Drives the backup progress dialog against a diary folder built in a temporary directory. It
 * checks how the template builds the dialog, runs a job to its end, shows that the dialog refuses
 * to close while running and stops on abort, and keeps bar and status in step over many files. Two
 * cases run in a child process. The data folder, diary and backup path are set up once in
 * initTestCase and shared, so a later test sees the backup an earlier one left. Reports are
 * watched through the bar's valueChanged signal while the dialog's exec loop runs.
 */
#include "res/Template143.h"
#include "store/Diary.h"
#include "support/FixedClock.h"
#include "support/Screenshot.h"
#include "support/Unprivileged.h"
#include "ui/DialogBuilder.h"
#include "ui/JapaneseFonts.h"
#include "ui/dialogs/CDlgProgressBackUp.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Creates any missing parent folders first. The whole run stops if the file cannot be written in
// full.
void WriteFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write a fixture file");
}

} // namespace

class ProgressDialogTest : public QObject
{
    Q_OBJECT
private:
    // Removed along with the test object, together with every data folder and backup made inside
    // it.
    QTemporaryDir m_dir;
    QString m_data;
    // Held by pointer because its folder is only known once the temporary directory exists.
    std::unique_ptr<Diary> m_diary;
    QString m_backup;

private slots:
    void initTestCase()
    {
        RegisterJapaneseFontSubstitutions();
        QVERIFY(m_dir.isValid());
        m_data = m_dir.filePath(QStringLiteral("Documents/Velquist"));
        // The diary is opened before its files are written below.
        m_diary = std::make_unique<Diary>(DataFolder::at(m_data));
        m_backup = m_dir.filePath(QStringLiteral("chosen/Velquist_BAK"));
        WriteFile(m_data + QStringLiteral("/Velquist.db3"), "database");
        // Forty day folders, 2024_05_01 to 2024_05_40, each with one note, beside the database
        // file.
        for (int day = 1; day <= 40; ++day)
            WriteFile(m_data +
                          QStringLiteral("/2024_05_%1/note.txt").arg(day, 2, 10, QLatin1Char('0')),
                      "note");
    }
    // Runs after every test: any top-level window still visible fails it, named by its title.
    void cleanup()
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            QVERIFY2(!window->isVisible(), qPrintable(window->windowTitle()));
    }

    void builtFromItsTemplate()
    {
        CDlgProgressBackUp dialog(nullptr, *m_diary, m_backup, JobKind::NewBackup);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("処理中"));
        QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(dialog.windowFlags() & Qt::WindowSystemMenuHint));
        // 273×78 template units, converted to pixels the same way the dialog's builder converts
        // them.
        QCOMPARE(dialog.size(), DialogBuilder(Template143).units().size(273, 78));
        QCOMPARE(FindControl<QPushButton>(&dialog, ProgressId::Abort)->text(),
                 QStringLiteral("中止"));
        QVERIFY(FindControl<QProgressBar>(&dialog, ProgressId::Bar));
        auto* status = FindControl<QLabel>(&dialog, ProgressId::Status);
        QCOMPARE(status->text(), QStringLiteral("スタティック"));
        QCOMPARE(status->font().pointSize(), 12);
        QVERIFY2(QFontInfo(status->font()).family().startsWith(QStringLiteral("IPA")),
                 qPrintable(QFontInfo(status->font()).family()));
        QCOMPARE(status->palette().color(QPalette::WindowText), QColor(Qt::black));
        QCOMPARE(dialog.palette().color(QPalette::Window), QColor(230, 255, 230));
        // The status and exactly one other label.
        QVERIFY(dialog.findChildren<QLabel*>().size() == 2);
        dialog.show();
        SaveScreenshotIfAsked(&dialog, QStringLiteral("progress_template"));
        dialog.hide();
    }

    void runsTheJobAndEndsItself()
    {
        // The date is pinned for as long as the job runs.
        FixedClock clock(QDate(2024, 6, 1));
        CDlgProgressBackUp dialog(nullptr, *m_diary, m_backup, JobKind::NewBackup);
        // exec returns 0 even on success; the outcome is read from result() and completed()
        // instead.
        QCOMPARE(dialog.exec(), 0);
        QCOMPARE(dialog.result(), QStringLiteral("新規生成いたしました。"));
        QCOMPARE(dialog.completed(), 1);
        // The last of the forty day folders reached the backup.
        QVERIFY(QFile::exists(m_backup + QStringLiteral("/2024_05_40/note.txt")));
        QCOMPARE(FindControl<QLabel>(&dialog, ProgressId::Status)->text(),
                 QStringLiteral("処理中です、 お待ちください"));
        // Once the job has ended, Abort is left disabled.
        QVERIFY(!FindControl<QPushButton>(&dialog, ProgressId::Abort)->isEnabled());
    }

    void refusesToCloseWhileRunningAndStopsOnAbort()
    {
        FixedClock clock(QDate(2024, 6, 1));
        // A stray file in the backup gives the update something to prune, so the reports below
        // arrive mid-prune.
        WriteFile(m_backup + QStringLiteral("/stray.txt"), "s");
        CDlgProgressBackUp dialog(nullptr, *m_diary, m_backup, JobKind::UpdateBackup);
        auto* bar = FindControl<QProgressBar>(&dialog, ProgressId::Bar);
        bool tried = false;
        // Runs on this thread while the worker waits for its report to be shown: the job is
        // in the middle of pruning.
        connect(bar, &QProgressBar::valueChanged, &dialog, [&](int value) {
            // Acts only once, at the first report of 3 or more.
            if (tried || value < 3)
                return;
            tried = true;
            QVERIFY(dialog.isVisible());
            // Escape, Return, Enter on Abort, close(), reject() and accept() must each leave the
            // dialog open while the job runs; only the Abort click below stops it.
            QTest::keyClick(&dialog, Qt::Key_Escape);
            QTest::keyClick(&dialog, Qt::Key_Return);
            QTest::keyClick(FindControl<QPushButton>(&dialog, ProgressId::Abort), Qt::Key_Enter);
            QVERIFY(!dialog.close());
            dialog.reject();
            dialog.accept();
            QVERIFY(dialog.isVisible());
            QVERIFY(FindControl<QLabel>(&dialog, ProgressId::Status)
                        ->text()
                        .startsWith(QStringLiteral("進捗： ")));
            SaveScreenshotIfAsked(&dialog, QStringLiteral("progress_running"));
            QTest::mouseClick(FindControl<QPushButton>(&dialog, ProgressId::Abort), Qt::LeftButton);
        });
        QCOMPARE(dialog.exec(), 0);
        QVERIFY(tried);
        // Aborted before any copy: no completion, and no folders or files copied.
        QCOMPARE(dialog.completed(), 0);
        QVERIFY2(
            dialog.result().startsWith(QStringLiteral(" コピー: フォルダ 0  \u3000ファイル 0\n")),
            qPrintable(dialog.result()));
        QCOMPARE(dialog.job().copiedFiles() + dialog.job().copiedFolders(), 0);
    }

    void aLongWalkEndsWithTheBarFullAndInStep()
    {
        // Far more entries than the bar has pixels: reports that change nothing on the screen
        // are held back, the last one never.
        FixedClock clock(QDate(2024, 6, 1));
        // 1500 files in one day folder, far more entries than the bar has pixels.
        const QString data = m_dir.filePath(QStringLiteral("many/Velquist"));
        for (int file = 0; file < 1500; ++file)
            WriteFile(data + QStringLiteral("/2024_01_01/%1.txt").arg(file), "x");
        const QString backup = m_dir.filePath(QStringLiteral("many/Velquist_BAK"));
        const Diary diary(DataFolder::at(data));
        CDlgProgressBackUp dialog(nullptr, diary, backup, JobKind::NewBackup);
        QCOMPARE(dialog.exec(), 0);
        QCOMPARE(dialog.completed(), 1);
        // One new file, so the update has something to copy after the first run.
        WriteFile(data + QStringLiteral("/2024_01_01/new.txt"), "n");

        CDlgProgressBackUp update(nullptr, diary, backup, JobKind::UpdateBackup);
        auto* bar = FindControl<QProgressBar>(&update, ProgressId::Bar);
        auto* status = FindControl<QLabel>(&update, ProgressId::Status);
        // Starts below any percentage so the first report always passes.
        int lastPercent = -1;
        bool inStep = true;
        connect(bar, &QProgressBar::valueChanged, &update, [&](int value) {
            // The text shown with each bar position belongs to a report at most one pixel back.
            if (value == 0)
                lastPercent = -1; // a new walk starts
            if (value == 0 || !status->text().startsWith(QStringLiteral("進捗： ")))
                return;
            // For the text 進捗： 42%, mid(4) drops the four-character prefix and chopped(1) the
            // percent sign, leaving 42.
            const int percent = status->text().mid(4).chopped(1).toInt();
            // The shown percent never goes back and never runs ahead of the bar: at value 751 of
            // 1502 the text may say at most 50%.
            inStep = inStep && percent >= lastPercent && percent <= value * 100 / bar->maximum();
            lastPercent = percent;
        });
        QCOMPARE(update.exec(), 0);
        QCOMPARE(update.completed(), 1);
        QVERIFY(inStep);
        // The bar ends full and the text says 100%, so the final report was shown rather than held
        // back.
        QCOMPARE(bar->maximum(), 1502);
        QCOMPARE(bar->value(), 1502);
        QCOMPARE(status->text(), QStringLiteral("進捗： 100%"));
    }

    void aWorkerThatCannotStartEndsTheDialog()
    {
        // Made to fail for real: the child may own only the one process it is, so it runs as
        // an unprivileged user, on folders that user can reach.
        const std::unique_ptr<QTemporaryDir> scratch = MakeSharedScratch();
        // A null pointer means scratch space for the unprivileged user could not be made.
        QVERIFY(scratch);
        const QString data = scratch->filePath(QStringLiteral("Documents/Velquist"));
        WriteFile(data + QStringLiteral("/Velquist.db3"), "database");
        QVERIFY(HandToUnprivilegedUser(scratch->path()));
        QProcess child;
        // The child runs in its nothread mode on the scratch folders; its whole standard output is
        // compared below.
        child.start(QStringLiteral(PROGRESS_DIALOG_CHILD),
                    {QStringLiteral("nothread"), data,
                     scratch->filePath(QStringLiteral("chosen/Velquist_BAK"))});
        // Waits at most 60 seconds for the child.
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        const QString output = QString::fromUtf8(child.readAllStandardOutput());
        QCOMPARE(output, QStringLiteral("0 0\n処理を開始出来ませんでした。\n"
                                        "（作業用のスレッドを作れません）\n"
                                        "他のソフトを閉じてから、もう一度お試し下さい。"));
    }

    void aSessionEndingMidJobStopsItWithoutHanging()
    {
        // A logout ends every event loop while the worker waits for its report to be shown;
        // the report is served, the job stops at the next entry and the dialog returns.
        const QString backup = m_dir.filePath(QStringLiteral("session/Velquist_BAK"));
        {
            FixedClock clock(QDate(2024, 6, 1));
            // A first backup is made here so it exists before the child runs.
            CDlgProgressBackUp create(nullptr, *m_diary, backup, JobKind::NewBackup);
            QCOMPARE(create.exec(), 0);
        }
        QProcess child;
        child.start(QStringLiteral(PROGRESS_DIALOG_CHILD),
                    {QStringLiteral("sessionend"), m_data, backup});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitCode(), 0);
        const QString output = QString::fromUtf8(child.readAllStandardOutput());
        // Only the start is compared: nothing was copied before the job stopped.
        QVERIFY2(output.startsWith(QStringLiteral("0 0\n コピー: フォルダ 0  \u3000ファイル 0\n")),
                 qPrintable(output));
    }
};

QTEST_MAIN(ProgressDialogTest)
#include "tst_progress_dialog.moc"
