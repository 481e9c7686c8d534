// A data folder brought over from the Windows version: its settings file in CP932 with CR LF,
// Windows faces and paths, seen through the main window, "設定" and the folder chooser.
#include "MainWindowFixture.h"
#include "common/AppFiles.h"
#include "res/Template102.h"
#include "res/Template135.h"
#include "support/FontFamily.h"
#include "support/NextModalDialog.h"
#include "support/Screenshot.h"
#include "support/ScriptedChoosers.h"
#include "ui/DialogBuilder.h"
#include "ui/JapaneseFonts.h"
#include "ui/QtChoosers.h"
#include "ui/dialogs/CBrowseFolderDialog.h"
#include "ui/dialogs/CDlgSetIni.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const QDate today(2026, 12, 16);

// As the Windows profile functions wrote it. The values, in order: 2009; a workbook in
// C:\Users\山田\Documents; the folder D:\日記; メイリオ; dark blue text on a pale blue body;
// the backup folder D:\バックアップ.
const QByteArray windowsSettings =
    "[SETUP]\r\n"
    "year=2009\r\n"
    "word=\r\n"
    "app1=C:\\Users\\\x8E\x52\x93\x63\\Documents\\\x89\xC6\x8C\x76\x95\xEB.xlsx\r\n"
    "app2=D:\\\x93\xFA\x8B\x4C\r\n"
    "app3=\r\n"
    "app4=\r\n"
    "app5=\r\n"
    "schedule_on=0-0\r\n"
    "schedule_day=7\r\n"
    "[FONT]\r\n"
    "face=\x83\x81\x83\x43\x83\x8A\x83\x49\r\n"
    "size=12\r\n"
    "fontcolor=8388608\r\n"
    "color=15134970\r\n"
    "[BODY]\r\n"
    "body_width=1100\r\n"
    "year_count=10\r\n"
    "[PATH]\r\n"
    "backup=D:\\\x83\x6F\x83\x62\x83\x4E\x83\x41\x83\x62\x83\x76\r\n";

// The text the app1 and app2 lines must come out as; the launcher list and the settings dialog are
// compared against these.
const QString workbook = QStringLiteral("C:\\Users\\山田\\Documents\\家計簿.xlsx");
const QString diaryFolder = QStringLiteral("D:\\日記");

QByteArray settingsBytes()
{
    // A missing or unreadable settings file yields an empty array, so a later comparison fails
    // instead of the test stopping here.
    QFile file(AppDataFolder().settingsFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void storeWindowsSettings()
{
    // Raw bytes are written with no text codec, so the CP932 text and CR LF endings reach the file
    // unchanged; the tests call this after building MainWindowFixture and before anything reads
    // the settings.
    QFile file(AppDataFolder().settingsFile());
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(windowsSettings), windowsSettings.size());
}

QStringList items(const QComboBox* list)
{
    // Every item is taken in order, empty ones included, so all five launcher slots are compared.
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->itemText(i));
    return texts;
}

} // namespace

class WindowsSettingsTest : public QObject
{
    Q_OBJECT
private slots:
    // Substitutions are registered once, before any test resolves a Windows face through QFont.
    void initTestCase() { RegisterJapaneseFontSubstitutions(); }

    // ＭＳ 明朝 and MS Gothic map to IPAMincho and IPAGothic; every other face maps to IPAPGothic or
    // IPAPMincho.
    void windowsFacesHaveJapaneseStandIns_data()
    {
        QTest::addColumn<QString>("face");
        QTest::addColumn<QString>("family");
        const QString gothic = QStringLiteral("IPAPGothic");
        const QString mincho = QStringLiteral("IPAPMincho");
        QTest::newRow("MS UI Gothic") << QStringLiteral("MS UI Gothic") << gothic;
        QTest::newRow("メイリオ") << QStringLiteral("メイリオ") << gothic;
        QTest::newRow("Meiryo") << QStringLiteral("Meiryo") << gothic;
        QTest::newRow("Meiryo UI") << QStringLiteral("Meiryo UI") << gothic;
        QTest::newRow("游ゴシック") << QStringLiteral("游ゴシック") << gothic;
        QTest::newRow("Yu Gothic") << QStringLiteral("Yu Gothic") << gothic;
        QTest::newRow("游明朝") << QStringLiteral("游明朝") << mincho;
        QTest::newRow("Yu Mincho") << QStringLiteral("Yu Mincho") << mincho;
        QTest::newRow("ＭＳ Ｐ明朝") << QStringLiteral("ＭＳ Ｐ明朝") << mincho;
        QTest::newRow("ＭＳ 明朝") << QStringLiteral("ＭＳ 明朝") << QStringLiteral("IPAMincho");
        QTest::newRow("MS Gothic") << QStringLiteral("MS Gothic") << QStringLiteral("IPAGothic");
    }
    void windowsFacesHaveJapaneseStandIns()
    {
        QFETCH(QString, face);
        QFETCH(QString, family);
        QCOMPARE(ResolvedFamily(QFont(face), family), family);
        // Resolving the family alone is not enough: the face must also be reported as mapped.
        QVERIFY(IsMappedWindowsFace(face));
    }

    void windowsDataFolderOpensAsItWasLeft()
    {
        MainWindowFixture fixture(today);
        ScriptedChoosers choosers;
        // The file is stored before open(), so the window starts from the Windows settings.
        storeWindowsSettings();
        CVelquistDlg& window = fixture.open();

        // Paths are shown as stored; nothing there on this system, so 起動 says so.
        const auto* launcher = FindControl<QComboBox>(&window, MainId::Launcher);
        // app1 to app5 in order; empty values stay as empty items rather than being dropped.
        QCOMPARE(items(launcher),
                 (QStringList{workbook, diaryFolder, QString(), QString(), QString()}));
        QTest::mouseClick(FindControl<QPushButton>(&window, MainId::Launch), Qt::LeftButton);
        // Launching a missing workbook shows exactly one message naming the stored path, and no
        // chooser is opened.
        QCOMPARE(fixture.messages.shown().size(), 1);
        QCOMPARE(fixture.messages.shown().first().text,
                 QStringLiteral("エラー：\n起動しようとしたファイルは存在しません！\n") + workbook +
                     QStringLiteral("\n上記パスを、設定で再度確認して下さい。"));
        QVERIFY(choosers.openedPaths.isEmpty());

        const QFont body = FindControl<QPlainTextEdit>(&window, MainId::Body)->font();
        // The stored face reaches the body through the substitution table registered in
        // initTestCase.
        QCOMPARE(ResolvedFamily(body, QStringLiteral("IPAPGothic")), QStringLiteral("IPAPGothic"));
        QCOMPARE(FindControl<QWidget>(&window, MainId::Title)->palette().color(QPalette::Text),
                 QColor(0, 0, 128));
        const QImage shot = window.grab().toImage();
        // A pixel three in from the bottom-right corner of the window grab checks that the stored
        // colour reaches the window background.
        QCOMPARE(shot.pixelColor(window.width() - 3, window.height() - 3), QColor(250, 240, 230));
        // year_count and body_width come through as the years-past box text and the frame width.
        QCOMPARE(FindControl<QComboBox>(&window, MainId::YearsPastBox)->currentText(),
                 QStringLiteral("10"));
        QCOMPARE(window.frameGeometry().width(), 1100);
        SaveScreenshotIfAsked(&window, QStringLiteral("windows_data_folder_main"));
        // Opening and showing the window must leave the file's bytes untouched.
        QCOMPARE(settingsBytes(), windowsSettings); // reading changed nothing
    }

    void settingsDialogShowsAndKeepsTheWindowsValues()
    {
        MainWindowFixture fixture(today);
        storeWindowsSettings();
        // The dialog reads the same stored file straight from the fixture's diary, without the
        // main window.
        CDlgSetIni dialog(*fixture.diary, AppDataContext());
        const auto* faces = FindControl<QComboBox>(&dialog, SettingsId::FontFace);
        QCOMPARE(faces->currentText(), QStringLiteral("メイリオ"));
        QCOMPARE(FindControl<QComboBox>(&dialog, SettingsId::FontSize)->currentText(),
                 QStringLiteral("12"));
        QCOMPARE(FindControl<QLineEdit>(&dialog, SettingsId::Launcher1)->text(), workbook);
        QCOMPARE(FindControl<QLineEdit>(&dialog, SettingsId::Launcher2)->text(), diaryFolder);
        dialog.show();
        SaveScreenshotIfAsked(&dialog, QStringLiteral("windows_data_folder_settings"));

        // Nothing changed: nothing written.
        QTest::mouseClick(FindControl<QPushButton>(&dialog, SettingsId::Save), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Saving with no change is still accepted, yet writes nothing.
        QCOMPARE(settingsBytes(), windowsSettings);

        // A change is saved in CP932 with CR LF, which the Windows version reads, with every
        // other line byte for byte as it was.
        CDlgSetIni again(*fixture.diary, AppDataContext());
        FindControl<QLineEdit>(&again, SettingsId::StartYear)->setText(QStringLiteral("2010"));
        QTest::mouseClick(FindControl<QPushButton>(&again, SettingsId::Save), Qt::LeftButton);
        QCOMPARE(again.result(), int(QDialog::Accepted));
        QByteArray expected = windowsSettings;
        expected.replace("year=2009\r\n", "year=2010\r\n");
        // Besides the changed year, the save adds only a backup_remind_day=30 line right after
        // schedule_day.
        expected.replace("schedule_day=7\r\n", "schedule_day=7\r\nbackup_remind_day=30\r\n");
        QCOMPARE(settingsBytes(), expected);
    }

    // Three remembered folders: a Windows path that cannot exist here, a temp subfolder that is
    // not there, and the temp folder itself, which is.
    void folderChooserIgnoresARememberedFolderThatIsNotThere_data()
    {
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<bool>("used");
        QTest::newRow("Windows path") << QStringLiteral("D:\\バックアップ") << false;
        QTest::newRow("gone") << QDir::tempPath() + QStringLiteral("/velquist-gone-folder")
                              << false;
        QTest::newRow("there") << QDir::tempPath() << true;
    }
    void folderChooserIgnoresARememberedFolderThatIsNotThere()
    {
        QFETCH(QString, remembered);
        QFETCH(bool, used);
        QString shown;
        // Runs on the next modal dialog, records the folder the picker opened on and closes it, so
        // chooseFolder returns empty.
        OnNextModalDialog([&shown](QWidget* dialog) {
            // The folder the picker opens on is its tree's current folder.
            if (auto* picker = qobject_cast<CBrowseFolderDialog*>(dialog))
                shown = QFile::decodeName(picker->selectedFolder());
            dialog->close();
        });
        QtChoosers choosers;
        QVERIFY(
            choosers.chooseFolder(QStringLiteral("バックアップ"), QString(), remembered).isEmpty());
        // A remembered folder that is not there falls back to the home folder; one that exists is
        // shown as its absolute path.
        QCOMPARE(shown, used ? QDir(remembered).absolutePath() : QDir::homePath());
    }
};

QTEST_MAIN(WindowsSettingsTest)
#include "tst_windows_settings.moc"
