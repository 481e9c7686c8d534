// 設定 → 取り込み…: the source chosen through the choosers, the preview, the choice for days with
// text, the import with its progress, 中止, and the window following what was written.
#include "MainWindowFixture.h"
#include "common/AppFiles.h"
#include "common/Dates.h"
#include "res/Template102.h"
#include "res/Template135.h"
#include "res/Template151.h"
#include "support/NextModalDialog.h"
#include "support/Screenshot.h"
#include "support/ScriptedChoosers.h"
#include "ui/DialogBuilder.h"
#include "ui/dialogs/CDlgImport.h"
#include "ui/dialogs/CDlgSetIni.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

QString s(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// The UTF-8 byte order mark, then the heading row ending in CRLF: the six columns every source in
// these tests starts with.
const QByteArray csvHeading = "\xEF\xBB\xBF" + s(u"日付,タイトル,本文,天候,枠1,枠2\r\n").toUtf8();

void writeFile(const QString& path, const QByteArray& bytes)
{
    // Makes the parent folder first, so a path in a folder that does not exist yet can still be
    // written.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A CSV as --export writes it: `days` days from 2024/01/01, one a day.
QByteArray csvOfDays(int days, const QByteArray& extra = QByteArray())
{
    // Row i has the day i days after the first of January, the title "題 i", the body "本文 i" and
    // three empty fields. For example, csvOfDays(3) gives three rows, titled 題 0 to 題 2. `extra`
    // is appended after the rows unchanged.
    QByteArray csv = csvHeading;
    for (int i = 0; i < days; ++i)
        csv += MakeDateId(QDate(2024, 1, 1).addDays(i)).toUtf8() + ",題 " + QByteArray::number(i) +
               ",本文 " + QByteArray::number(i) + ",,,\r\n";
    return csv + extra;
}

template <typename T> T* control(QWidget* dialog, int id)
{
    T* found = FindControl<T>(dialog, id);
    // qFatal stops the whole run, so a control id that is not found shows up at once instead of as
    // a null dereference later.
    if (!found)
        qFatal("no control %d", id);
    return found;
}

} // namespace

class ImportDialogTest : public QObject
{
    Q_OBJECT
private:
    // All three are made fresh by init and released by cleanup, so each test starts from one
    // stored day and an empty temporary folder.
    std::unique_ptr<MainWindowFixture> m_fixture;
    std::unique_ptr<ScriptedChoosers> m_choosers;
    std::unique_ptr<QTemporaryDir> m_dir;

    QString source(const QByteArray& csv)
    {
        const QString path = m_dir->filePath(QStringLiteral("source.csv"));
        writeFile(path, csv);
        return path;
    }

    // A dialog over nothing, its source chosen as a file and read.
    std::unique_ptr<CDlgImport> readDialog(const QString& path,
                                           std::function<bool()> beforeImport = {})
    {
        // Built directly instead of through 設定 and shown without a modal loop, so the test can
        // drive it step by step.
        auto dialog = std::make_unique<CDlgImport>(*m_fixture->diary, AppDataContext(),
                                                   std::move(beforeImport));
        dialog->show();
        // The scripted chooser hands over this path when ChooseFile asks for a file, so no real
        // file dialog appears.
        m_choosers->nextFiles = {{path}};
        control<QPushButton>(dialog.get(), ImportId::ChooseFile)->click();
        auto* preview = control<QPlainTextEdit>(dialog.get(), ImportId::Preview);
        // Processes events until the preview has text. If the wait times out, qFatal ends the run.
        if (!QTest::qWaitFor([&] { return !preview->toPlainText().isEmpty(); }))
            qFatal("the source was never read");
        return dialog;
    }

    // The folder where the diary is copied before an import. Tests check that the success message
    // names it and that it stays empty after 中止.
    QString safetyRoot() const { return m_dir->filePath(QStringLiteral("safety")); }

private slots:
    void init()
    {
        // The starting year 2020 is what makes the preview count a day before it. The one inserted
        // day with text is the conflict that needs a choice.
        m_fixture = std::make_unique<MainWindowFixture>(QDate(2024, 6, 1));
        m_fixture->writeSetting(QStringLiteral("SETUP"), QStringLiteral("year"),
                                QStringLiteral("2020"));
        m_fixture->insert(QStringLiteral("2024/01/01"), s(u"元日"), s(u"初詣。"));
        m_choosers = std::make_unique<ScriptedChoosers>();
        m_dir = std::make_unique<QTemporaryDir>();
        SetAppSafetyRoot(safetyRoot());
    }
    void cleanup()
    {
        // The safety root is cleared, then the choosers are released before the fixture. The final
        // check ensures no test left a modal dialog open.
        SetAppSafetyRoot(QString());
        m_choosers.reset();
        m_fixture.reset();
        QVERIFY(!QApplication::activeModalWidget());
    }

    // 設定 holds 取り込み… beside 復元実行, and it opens the import dialog.
    void settingsOpenTheImport()
    {
        CDlgSetIni settings(*m_fixture->diary, AppDataContext());
        settings.show();
        auto* button = control<QPushButton>(&settings, SettingsId::Import);
        QCOMPARE(button->text(), s(u"取り込み…"));
        const QRect restore = control<QPushButton>(&settings, SettingsId::Restore)->geometry();
        // Same top and further right: the import button sits on the same row as 復元実行, to its
        // right.
        QCOMPARE(button->geometry().top(), restore.top());
        QVERIFY(button->geometry().left() > restore.right());
        SaveScreenshotIfAsked(&settings, QStringLiteral("settings_with_import"));

        QString caption;
        OnNextModalDialog([&caption](QWidget* dialog) {
            caption = dialog->windowTitle();
            QVERIFY(qobject_cast<CDlgImport*>(dialog));
            dialog->close();
        });
        button->click();
        QCOMPARE(caption, s(u"取り込み"));
        // Closing the dialog without importing leaves imported() false.
        QVERIFY(!settings.imported());
    }

    // The preview names the days; a day with text asks for a choice before 取り込み works.
    void previewThenChoiceThenImport()
    {
        // Four days in all. Three are new, the inserted one has text, and the added row falls
        // before the starting year.
        const auto dialog = readDialog(source(csvOfDays(3) + "2019/05/01,昔,ずっと前,,,\r\n"));
        const QString preview =
            control<QPlainTextEdit>(dialog.get(), ImportId::Preview)->toPlainText();
        QVERIFY2(preview.contains(s(u"取り込める日：4日（2019/05/01～2024/01/03）\n"
                                    u"  日記に書いていない日：3日\n  日記に書いてある日：1日")),
                 qPrintable(preview));
        QVERIFY2(preview.contains(s(u"日記の開始年度（2020年）より前の日：1日（2019/05/01）")),
                 qPrintable(preview));
        QVERIFY2(preview.contains(s(u"書き足すときの区切りの行：\n  ──────── 取り込み：Velquist の "
                                    u"CSV 書き出し ────────")),
                 qPrintable(preview));
        auto* start = control<QPushButton>(dialog.get(), ImportId::Start);
        auto* status = control<QLabel>(dialog.get(), ImportId::Status);
        // Start stays disabled while a day with text has no choice made for it, and the status
        // line asks for one.
        QVERIFY(!start->isEnabled());
        QCOMPARE(status->text(), s(u"日記に書いてある 1日をどうするか、選んでください。"));
        SaveScreenshotIfAsked(dialog.get(), QStringLiteral("import_preview"));

        control<QRadioButton>(dialog.get(), ImportId::Skip)->click();
        QVERIFY(start->isEnabled());
        start->click();
        QVERIFY(!dialog->isVisible()); // accepted
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        const QList<MessageRequest>& shown = m_fixture->messages.shown();
        QCOMPARE(shown.size(), 1);
        // With Skip, the inserted day is skipped and the other three are written, the early one
        // included, as the stored checks below show.
        QVERIFY2(shown.first().text.startsWith(s(u"取り込みました：日記に書いていなかった日 3日、"
                                                 u"飛ばした日 1日。\n取り込む前の日記は")),
                 qPrintable(shown.first().text));
        QVERIFY(shown.first().text.contains(safetyRoot()));
        QCOMPARE(shown.first().icon, MessageIcon::Information);
        QCOMPARE(MainWindowFixture::stored(QStringLiteral("2024/01/01")).diary, s(u"初詣。"));
        QCOMPARE(MainWindowFixture::stored(QStringLiteral("2024/01/03")).title, s(u"題 2"));
        QCOMPARE(MainWindowFixture::stored(QStringLiteral("2019/05/01")).diary, s(u"ずっと前"));
    }

    // At the first start, 設定 comes before the diary is made: an import makes it.
    void firstStartImportsIntoANewDiary()
    {
        // Removing the database file stands for a first start with no diary yet; a successful
        // import must leave one that prepare() accepts.
        QVERIFY(QFile::remove(MainWindowFixture::databasePath()));
        const auto dialog = readDialog(source(csvOfDays(2)));
        control<QPushButton>(dialog.get(), ImportId::Start)->click();
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(m_fixture->diary->prepare().problem, DiaryDatabaseProblem::None);
        QCOMPARE(MainWindowFixture::stored(QStringLiteral("2024/01/02")).title, s(u"題 1"));
    }

    // 中止 while the days are written: rolled back, told, and the dialog stays for another go.
    void stopWhileWritingLeavesTheDiary()
    {
        // 3000 days keep the writing going long enough for the timer to find it running.
        const auto dialog = readDialog(source(csvOfDays(3000)));
        // Join settles the choice for the inserted day, so Start proceeds to writing.
        control<QRadioButton>(dialog.get(), ImportId::Join)->click();
        auto* status = control<QLabel>(dialog.get(), ImportId::Status);
        auto* stop = control<QPushButton>(dialog.get(), ImportId::Stop);
        // A zero-interval timer fires on each pass of the event loop that runs while the Start
        // click is handled. It presses 中止 once, only when the status shows the writing step.
        QTimer press;
        press.setInterval(0);
        bool pressed = false;
        connect(&press, &QTimer::timeout, [&] {
            if (!pressed && status->text() == s(u"日記に書き込んでいます…")) {
                pressed = true;
                QVERIFY(stop->isEnabled());
                QVERIFY(!control<QPushButton>(dialog.get(), ImportId::Close)->isEnabled());
                SaveScreenshotIfAsked(dialog.get(), QStringLiteral("import_running"));
                stop->click();
            }
        });
        press.start();
        control<QPushButton>(dialog.get(), ImportId::Start)->click();
        press.stop();
        QVERIFY(pressed);
        QVERIFY(dialog->isVisible());
        QCOMPARE(m_fixture->messages.shown().size(), 1);
        QCOMPARE(m_fixture->messages.shown().first().text,
                 s(u"取り込みを中止しました。日記は変わっていません。"));
        QCOMPARE(MainWindowFixture::stored(QStringLiteral("2024/01/01")).diary, s(u"初詣。"));
        QCOMPARE(MainWindowFixture::stored(QStringLiteral("2024/01/02")).loadState, DayLoad::NoRow);
        // No folder is left under the safety root, so an import stopped mid-way leaves no copy of
        // the diary behind.
        QVERIFY(QDir(safetyRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
        QVERIFY(control<QPushButton>(dialog.get(), ImportId::Start)->isEnabled());
    }

    // What could not be read is asked about before the rest goes in.
    void unreadablePlacesAreAskedAbout()
    {
        // A date that does not exist in the calendar is added; the preview counts it as one place
        // that could not be read.
        const auto dialog = readDialog(source(csvOfDays(2, "2023/02/29,x,y,,,\r\n")));
        const QString preview =
            control<QPlainTextEdit>(dialog.get(), ImportId::Preview)->toPlainText();
        QVERIFY2(preview.contains(s(u"読めなかった所（取り込みません）：1か所")),
                 qPrintable(preview));
        control<QRadioButton>(dialog.get(), ImportId::Join)->click();
        // Answering No leaves the diary as it was, as the NoRow check shows. Answering Yes on the
        // second Start imports the rest without the unreadable row.
        m_fixture->messages.answerNext(MessageAnswer::No);
        control<QPushButton>(dialog.get(), ImportId::Start)->click();
        QCOMPARE(m_fixture->messages.shown().size(), 1);
        QCOMPARE(m_fixture->messages.shown().first().text,
                 s(u"読めなかった所が 1か所あります（一覧の「読めなかった所」）。\n"
                   u"そこを除いて取り込みますか？"));
        QCOMPARE(MainWindowFixture::stored(QStringLiteral("2024/01/02")).loadState, DayLoad::NoRow);
        m_fixture->messages.answerNext(MessageAnswer::Yes);
        control<QPushButton>(dialog.get(), ImportId::Start)->click();
        QCOMPARE(MainWindowFixture::stored(QStringLiteral("2024/01/02")).title, s(u"題 1"));
    }

    // From the window: the shown day's unsaved text is saved first, then the import joins below
    // it, and the day and the calendar show what was written.
    void windowSavesTheShownDayFirstAndFollows()
    {
        CVelquistDlg& window = m_fixture->open();
        m_fixture->writeSetting(QStringLiteral("SETUP"), QStringLiteral("year"),
                                QStringLiteral("2020"));
        window.GoToDay(QStringLiteral("2024/06/01"));
        auto* body = FindControl<QPlainTextEdit>(&window, MainId::Body);
        QVERIFY(body);
        body->setFocus();
        QTest::keyClicks(body, QStringLiteral("typed"));
        QVERIFY(window.HasUnsavedChanges());
        // The source holds the day being shown. Only after the typed text is saved does that day
        // have text, which then calls for a choice.
        const QString path = source(csvHeading + s(u"2024/06/01,今日,取り込んだ,,,\r\n").toUtf8());

        m_choosers->nextFiles = {{path}};
        bool asked = false;
        QString choiceAsked;
        // The inner callback is registered inside the outer one, before the Import click, because
        // the import dialog opens from within the settings dialog's modal loop.
        OnNextModalDialog([&](QWidget* settings) {
            OnNextModalDialog([&](QWidget* importing) {
                // Whatever fails here, both dialogs go, so the test ends rather than waits.
                const auto closeBoth = qScopeGuard([&] {
                    importing->close();
                    settings->close();
                });
                control<QPushButton>(importing, ImportId::ChooseFile)->click();
                auto* start = control<QPushButton>(importing, ImportId::Start);
                QVERIFY(QTest::qWaitFor([&] { return start->isEnabled(); }));
                // Unsaved, the typed day has no text in the diary yet: saved first, it has.
                m_fixture->messages.whenShown([&](const MessageRequest& request) {
                    asked = asked || request.text == window.UnsavedChangesText();
                });
                // Ok on the unsaved-changes message saves the shown day. The import dialog then
                // stays open to ask about that day, and the second Start writes it.
                m_fixture->messages.answerNext(MessageAnswer::Ok); // save the shown day
                start->click();
                QVERIFY(importing->isVisible());
                choiceAsked = control<QLabel>(importing, ImportId::Status)->text();
                control<QRadioButton>(importing, ImportId::Join)->click();
                start->click();
                QVERIFY(!importing->isVisible());
            });
            control<QPushButton>(settings, SettingsId::Import)->click();
        });
        control<QPushButton>(&window, MainId::Settings)->click();
        QVERIFY(asked);
        QCOMPARE(choiceAsked, s(u"日記に書いてある 1日をどうするか、選んでください。"));
        QVERIFY(!window.HasUnsavedChanges());
        // Join keeps the saved text and adds the separator line and the imported body below it,
        // joined by CRLF as stored.
        const QString expected = s(u"typed\r\n──────── 取り込み：Velquist の CSV 書き出し ────────"
                                   u"\r\n取り込んだ");
        QCOMPARE(MainWindowFixture::stored(QStringLiteral("2024/06/01")).diary, expected);
        // The body widget shows the same text with bare line feeds, so the expected text is
        // converted before comparing.
        QCOMPARE(body->toPlainText(),
                 QString(expected).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
};

QTEST_MAIN(ImportDialogTest)
#include "tst_import_dialog.moc"
