/*
 * Exports the result list through its context menu. Each test puts three 5 May entries (2021 to
 * 2023) on a fixture main window and lists them with years past. It then selects rows by
 * control-clicking and triggers the export command inside DriveContextMenu. ScriptedChoosers
 * supplies the save path and filter index, and records the save dialog's titles, start paths and
 * filters; the fixture's messages record what is shown. The tests read the written files back as
 * UTF-8 and compare them with the expected CSV rows, and they read the remembered format from
 * AppProfile.
 */
#include "MainWindowFixture.h"
#include "ResultListHelpers.h"
#include "res/Menu139.h"
#include "res/Template150.h"
#include "support/ContextMenu.h"
#include "support/Screenshot.h"
#include "support/ScriptedChoosers.h"
#include "ui/JapaneseFonts.h"
#include "ui/PopupMenu.h"
#include "ui/dialogs/CDlgExportProgress.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

const QDate today(2026, 12, 16);

QString s(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// Filter indices follow the save dialog's order: 0 Markdown, 1 HTML, 2 PDF, 3 CSV.
// exportSitsBelowOpenAndWritesTheListedDays checks this order.
constexpr int CsvFilter = 3; // Markdown, HTML, PDF, CSV

// The expected CSV text ends every row with CRLF. A body holding a line break is quoted, the entry
// inserted without a body gives an empty field, and the last three columns are empty.
const QString header = s(u"日付,タイトル,本文,天候,枠1,枠2\r\n");
const QString row2021 = s(u"2021/05/05,一,\"朝\r\n夜\",,,\r\n");
const QString row2022 = s(u"2022/05/05,二,昼,,,\r\n");
const QString row2023 = s(u"2023/05/05,三,,,,\r\n");

QString fileText(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty string.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QRect rowRect(const QWidget* window, int row)
{
    QTreeView* view = ResultView(window);
    // The cell in column 1 of the row; its centre is where both clicks and the menu request land.
    return view->visualRect(view->model()->index(row, 1));
}

// Asks for the list's context menu on `row` without changing the selection and tells the
// texts of its commands; chooses command `id` when it is there, running `whileExporting` once
// the export has begun.
QStringList contextMenuOnRow(const QWidget* window, int row, int id,
                             std::function<void()> whileExporting = {})
{
    QStringList texts;
    DriveContextMenu(ResultView(window)->viewport(), rowRect(window, row).center(),
                     [&texts, id, whileExporting](QMenu* menu) {
                         // Command texts are collected before anything is triggered. Disabled
                         // commands read as (off), so a comparison of texts also checks that each
                         // command is enabled.
                         for (const QAction* action : menu->actions())
                             texts.append(action->isEnabled() ? action->text()
                                                              : QStringLiteral("(off)"));
                         if (whileExporting)
                             QTimer::singleShot(0, whileExporting);
                         // When the menu has no command `id`, nothing is triggered, but the texts
                         // are still returned.
                         if (QAction* command = MenuCommand(menu, id))
                             command->trigger();
                     });
    return texts;
}

CDlgExportProgress* progressDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // Only a visible dialog counts, so after Stop this returns nullptr.
        if (auto* dialog = qobject_cast<CDlgExportProgress*>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

} // namespace

class ResultExportTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<MainWindowFixture> m_fixture;
    std::unique_ptr<ScriptedChoosers> m_choosers;
    CVelquistDlg* m_window = nullptr;

    QString documents() const { return m_fixture->home.documents(); }

    // The three entries of 5 May listed by years past, on a day after them.
    void listThreeYears()
    {
        // Selecting 2026/05/05 with the all-years choice lists one row for each year that has an
        // entry on that day.
        FindControl<QCalendarWidget>(m_window, MainId::Calendar)
            ->setSelectedDate(QDate(2026, 5, 5));
        FindControl<QComboBox>(m_window, MainId::YearsPastBox)->setCurrentText(s(u"全"));
        QTest::mouseClick(FindControl<QPushButton>(m_window, MainId::YearsPastButton),
                          Qt::LeftButton);
        QCOMPARE(ResultRowCount(m_window), 3);
    }

    void selectRows(std::initializer_list<int> rows)
    {
        QTreeView* view = ResultView(m_window);
        // The selection is cleared first, so after the control-clicks exactly `rows` are selected.
        view->clearSelection();
        for (const int row : rows)
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier,
                              rowRect(m_window, row).center());
    }

private slots:
    void initTestCase() { RegisterJapaneseFontSubstitutions(); }

    void init()
    {
        m_fixture = std::make_unique<MainWindowFixture>(today);
        m_choosers = std::make_unique<ScriptedChoosers>();
        // A body with CRLF tests CSV quoting, and the third entry has no body.
        m_fixture->insert(s(u"2021/05/05"), s(u"一"), s(u"朝\r\n夜"));
        m_fixture->insert(s(u"2022/05/05"), s(u"二"), s(u"昼"));
        m_fixture->insert(s(u"2023/05/05"), s(u"三"));
        m_window = &m_fixture->open();
        // Every test starts with the three rows already listed.
        listThreeYears();
    }

    void cleanup()
    {
        m_choosers.reset();
        m_fixture.reset();
    }

    void exportSitsBelowOpenAndWritesTheListedDays()
    {
        const QString chosen = documents() + QStringLiteral("/五月");
        // The name is chosen without an ending, with the CSV filter.
        m_choosers->nextSaves.append({chosen, CsvFilter});
        selectRows({1});
        // Two commands appear, both enabled.
        QCOMPARE(contextMenuOnRow(m_window, 1, MenuId::ExportResults),
                 (QStringList{s(u"開く(&O)"), s(u"書き出し…")}));

        QCOMPARE(m_choosers->saveDialogTitles, QStringList{s(u"書き出し")});
        // Nothing has been remembered yet, so the start path uses the first filter's ending.
        QCOMPARE(m_choosers->saveDialogStarts, QStringList{documents() + s(u"/日記.md")});
        QCOMPARE(
            m_choosers->saveDialogFilters,
            (QList<QStringList>{{QStringLiteral("Markdown (*.md)"), QStringLiteral("HTML (*.html)"),
                                 QStringLiteral("PDF (*.pdf)"), QStringLiteral("CSV (*.csv)")}}));
        // One row selected: every listed day, in date order, under the format's own ending.
        const QString written = chosen + QStringLiteral(".csv");
        // The .csv ending is added to the chosen name. All three listed days are written in date
        // order, although only one row is selected.
        QCOMPARE(fileText(written), header + row2021 + row2022 + row2023);
        QCOMPARE(m_fixture->messages.shown().size(), 1);
        const MessageRequest& done = m_fixture->messages.shown().first();
        // The report is followed by the written path.
        QCOMPARE(done.text, s(u"3日分を書き出しました（文字数 3）。\n") + written);
        QCOMPARE(done.title, QStringLiteral("Velquist"));
        QCOMPARE(done.icon, MessageIcon::Information);
    }

    void severalSelectedRowsAreExportedAlone()
    {
        const QString chosen = documents() + QStringLiteral("/two.csv");
        m_choosers->nextSaves.append({chosen, CsvFilter});
        // Rows 0 and 2 are selected, so only those two days should be written.
        selectRows({0, 2});
        const QStringList listed = ResultColumn(m_window, 1);
        contextMenuOnRow(m_window, 0, MenuId::ExportResults);
        // The dates are sorted, because the file is in date order whatever the list's display
        // order.
        QStringList expected{listed[0], listed[2]};
        expected.sort();
        QString rows;
        for (const QString& day : expected)
            rows += day == s(u"2021/05/05") ? row2021 : day == s(u"2022/05/05") ? row2022 : row2023;
        QCOMPARE(fileText(chosen), header + rows);
    }

    void cancelledChooserWritesNothing()
    {
        selectRows({0});
        // No save answer is queued, so the chooser returns as cancelled.
        contextMenuOnRow(m_window, 0, MenuId::ExportResults);
        QCOMPARE(m_choosers->saveDialogTitles.size(), 1);
        QVERIFY(m_fixture->messages.shown().isEmpty());
        // The default file name was not created.
        QVERIFY(!QFile::exists(documents() + s(u"/日記.md")));
    }

    void stopKeepsTheOldFile()
    {
        const QString chosen = documents() + QStringLiteral("/old.pdf");
        QFile old(chosen);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        // Filter 2 is PDF. The chosen file already holds the text old.
        m_choosers->nextSaves.append({chosen, 2});
        selectRows({0});
        // The flag is shared so that the lambda's copies, held by std::function and the timer, all
        // set the same bool.
        auto seen = std::make_shared<bool>(false);
        contextMenuOnRow(m_window, 0, MenuId::ExportResults, [seen] {
            CDlgExportProgress* dialog = progressDialog();
            // If no dialog is visible when the queued call runs, seen stays false and the check
            // after the menu fails.
            if (!dialog)
                return;
            *seen = true;
            QCOMPARE(dialog->windowTitle(), s(u"書き出し"));
            QCOMPARE(FindControl<QLabel>(dialog, ExportProgressId::Status)->text(),
                     s(u"old.pdf に書き出しています…"));
            // The bar's maximum is 3, one step for each listed day.
            QCOMPARE(FindControl<QProgressBar>(dialog, ExportProgressId::Bar)->maximum(), 3);
            SaveScreenshotIfAsked(dialog, QStringLiteral("export_progress"));
            QTest::mouseClick(FindControl<QPushButton>(dialog, ExportProgressId::Stop),
                              Qt::LeftButton);
        });
        QVERIFY(*seen);
        // Stop leaves the existing file as it was and shows no message.
        QCOMPARE(fileText(chosen), QStringLiteral("old"));
        QVERIFY(m_fixture->messages.shown().isEmpty());
        QCOMPARE(progressDialog(), nullptr);
    }

    // The chooser asked about the name as typed; a file that only the added ending names is
    // not replaced without a question.
    void addedEndingDoesNotReplaceSilently()
    {
        const QString typed = documents() + QStringLiteral("/kept");
        QFile existing(typed + QStringLiteral(".csv"));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("kept");
        existing.close();
        m_choosers->nextSaves.append({typed, CsvFilter});
        // No answers the replace question in the first run.
        m_fixture->messages.answerNext(MessageAnswer::No);
        selectRows({0});
        contextMenuOnRow(m_window, 0, MenuId::ExportResults);
        QCOMPARE(fileText(typed + QStringLiteral(".csv")), QStringLiteral("kept"));
        QCOMPARE(m_fixture->messages.shown().size(), 1);
        // The question names the file with the added ending, because the chooser only saw the
        // typed name.
        QCOMPARE(m_fixture->messages.shown().first().text,
                 typed + s(u".csv は既にあります。\n置き換えますか？"));
        QCOMPARE(m_fixture->messages.shown().first().buttons, MessageButtons::YesNo);

        // The second run answers Yes, and the file is replaced with the export.
        m_choosers->nextSaves.append({typed, CsvFilter});
        m_fixture->messages.answerNext(MessageAnswer::Yes);
        contextMenuOnRow(m_window, 0, MenuId::ExportResults);
        QCOMPARE(fileText(typed + QStringLiteral(".csv")), header + row2021 + row2022 + row2023);
    }

    // A typed ending names the format whatever type was left chosen; without one of the
    // formats' endings the chosen type's is added.
    void typedEndingChoosesTheFormat_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<QString>("opening"); // how the written file starts
        const QString csv = header;
        const QString html = QStringLiteral("<!DOCTYPE html>");
        const QString markdown = s(u"# Velquist 日記");
        // Filter 0 is Markdown, but the typed .csv decides the format.
        QTest::newRow("csv typed, Markdown chosen")
            << s(u"diary.csv") << 0 << s(u"diary.csv") << s(u"csv") << csv;
        // Endings are matched regardless of case, and the typed case is kept in the written name.
        QTest::newRow("md in capitals, CSV chosen")
            << s(u"diary.MD") << CsvFilter << s(u"diary.MD") << s(u"markdown") << markdown;
        QTest::newRow("html typed, PDF chosen")
            << s(u"diary.html") << 2 << s(u"diary.html") << s(u"html") << html;
        // Without an ending, the chosen HTML filter adds .html.
        QTest::newRow("no ending, HTML chosen")
            << s(u"diary") << 1 << s(u"diary.html") << s(u"html") << html;
        // .txt is not one of the formats' endings, so .csv is added after it.
        QTest::newRow("other ending, CSV chosen")
            << s(u"diary.txt") << CsvFilter << s(u"diary.txt.csv") << s(u"csv") << csv;
    }
    void typedEndingChoosesTheFormat()
    {
        QFETCH(QString, typed);
        QFETCH(int, filter);
        QFETCH(QString, written);
        QFETCH(QString, remembered);
        QFETCH(QString, opening);
        m_choosers->nextSaves.append({documents() + u'/' + typed, filter});
        selectRows({0});
        contextMenuOnRow(m_window, 0, MenuId::ExportResults);
        const QString path = documents() + u'/' + written;
        QCOMPARE(m_fixture->messages.shown().size(), 1);
        // The completion message ends with a newline and the path that was actually written.
        QVERIFY2(m_fixture->messages.shown().first().text.endsWith(u'\n' + path),
                 qPrintable(m_fixture->messages.shown().first().text));
        const QString text = fileText(path);
        QVERIFY2(text.startsWith(opening), qPrintable(text.left(80)));
        // The format name is remembered in the profile, under SETUP and export_format.
        QCOMPARE(AppProfile().getString(QStringLiteral("SETUP"), QStringLiteral("export_format")),
                 remembered);
    }

    // The chooser first offers the type of the last export, in a later session too.
    void lastFormatIsOfferedFirst()
    {
        QCOMPARE(m_choosers->saveDialogSelectedFilters, QList<int>());
        selectRows({0});
        // No save answer is queued, so this export is cancelled and remembers nothing.
        contextMenuOnRow(m_window, 0, MenuId::ExportResults); // cancelled: nothing remembered
        m_choosers->nextSaves.append({documents() + QStringLiteral("/a"), CsvFilter});
        contextMenuOnRow(m_window, 0, MenuId::ExportResults);
        QVERIFY(QFile::exists(documents() + QStringLiteral("/a.csv")));

        // The window is closed and reopened on the same fixture to stand for a later session.
        m_window->close();
        m_fixture->window.reset();
        m_window = &m_fixture->open();
        listThreeYears();
        selectRows({0});
        contextMenuOnRow(m_window, 0, MenuId::ExportResults);
        // One entry per opened chooser: 0 with nothing remembered, 0 again after the cancel, and
        // CSV after reopening.
        QCOMPARE(m_choosers->saveDialogSelectedFilters, (QList<int>{0, 0, CsvFilter}));
        // The starting name carries the remembered ending.
        QCOMPARE(m_choosers->saveDialogStarts.last(), documents() + s(u"/日記.csv"));
    }

    // As on the command line: a file written into the data folder may pass for part of the
    // diary (a day's attachment, a journal), whatever path leads there.
    void targetsInsideTheDataFolderAreRefused_data()
    {
        QTest::addColumn<QString>("chosen"); // below the Documents folder
        QTest::addColumn<QString>("written");
        QTest::newRow("data folder") << s(u"Velquist/日記.md") << s(u"Velquist/日記.md");
        // A name chosen without an ending is refused with .csv added, in a day folder of the data
        // folder.
        QTest::newRow("day folder")
            << s(u"Velquist/2026_05_05/日記") << s(u"Velquist/2026_05_05/日記.csv");
        // A link in Documents that points at the data folder.
        QTest::newRow("through a link") << s(u"linked/日記.csv") << s(u"linked/日記.csv");
    }
    void targetsInsideTheDataFolderAreRefused()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        const QString data = AppDataFolder().path();
        QVERIFY(QDir().mkpath(data + QStringLiteral("/2026_05_05")));
        QVERIFY(QFile::link(data, documents() + QStringLiteral("/linked")));
        // The data folder's entries before the attempt, to show that nothing is added.
        const QStringList before = QDir(data).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        m_choosers->nextSaves.append({documents() + u'/' + chosen, CsvFilter});
        selectRows({0});
        contextMenuOnRow(m_window, 0, MenuId::ExportResults);

        QCOMPARE(m_fixture->messages.shown().size(), 1);
        const MessageRequest& refused = m_fixture->messages.shown().first();
        QCOMPARE(refused.text,
                 s(u"データフォルダの中には書き出せません：") + documents() + u'/' + written);
        QCOMPARE(refused.title, QStringLiteral("Velquist"));
        QCOMPARE(refused.icon, MessageIcon::Exclamation);
        QCOMPARE(QDir(data).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        QVERIFY(QDir(data + QStringLiteral("/2026_05_05")).isEmpty());
        // The refusal comes before any progress dialog appears.
        QVERIFY(progressDialog() == nullptr);
    }

    void failureIsReported()
    {
        // The parent folders do not exist, so the write fails.
        const QString chosen = documents() + QStringLiteral("/no/such/folder.csv");
        m_choosers->nextSaves.append({chosen, CsvFilter});
        selectRows({0});
        contextMenuOnRow(m_window, 0, MenuId::ExportResults);
        QCOMPARE(m_fixture->messages.shown().size(), 1);
        const MessageRequest& failed = m_fixture->messages.shown().first();
        // Only the start of the message is checked: the failure text, the chosen path and a
        // newline.
        QVERIFY2(failed.text.startsWith(s(u"書き出せませんでした。\n") + chosen + u'\n'),
                 qPrintable(failed.text));
        QCOMPARE(failed.icon, MessageIcon::Exclamation);
    }
};

QTEST_MAIN(ResultExportTest)
#include "tst_result_export.moc"
