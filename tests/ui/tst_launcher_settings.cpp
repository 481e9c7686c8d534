/*
 * Checks the launcher list of the main window, together with the settings that fill it and the
 * help message. Each test writes launcher paths into the SETUP section through MainWindowFixture
 * and opens the window. It then presses Launch and checks the paths given to ScriptedChoosers and
 * the messages the fixture recorded. The tests show three behaviours. Launch reads the path from
 * the settings file at the moment it is pressed. The list is refilled only when the settings
 * dialog saves. Saving also applies the colours at once but keeps the font until the next start.
 */
#include "MainWindowFixture.h"
#include "res/Template102.h"
#include "res/Template135.h"
#include "support/NextModalDialog.h"
#include "support/Screenshot.h"
#include "support/ScriptedChoosers.h"
#include "ui/DialogBuilder.h"
#include "ui/JapaneseFonts.h"
#include "ui/main/MainColours.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const QDate today(2026, 12, 16);
const QString section = QStringLiteral("SETUP");

// The text of every entry in order, so a whole list can be compared in one go.
QStringList items(const QWidget* window)
{
    const auto* list = FindControl<QComboBox>(window, MainId::Launcher);
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->itemText(i));
    return texts;
}

void launch(QWidget* window, int position)
{
    // Selecting the entry first matters, because Launch acts on the current index.
    FindControl<QComboBox>(window, MainId::Launcher)->setCurrentIndex(position);
    QTest::mouseClick(FindControl<QPushButton>(window, MainId::Launch), Qt::LeftButton);
}

void touch(const QString& path)
{
    // Opening for writing is enough to create an empty file for a launcher path to point at.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

QString notFound(const QString& path)
{
    // The full warning text expected when a stored path does not exist, with the path on its own
    // line.
    return QStringLiteral("エラー：\n起動しようとしたファイルは存在しません！\n") + path +
           QStringLiteral("\n上記パスを、設定で再度確認して下さい。");
}

// Closes a dialog that an action left open, so a failing test ends instead of waiting.
void closeIfOpen(QWidget* dialog)
{
    if (auto* open = qobject_cast<QDialog*>(dialog); open && open->isVisible())
        open->reject();
}

// Writes the settings file as a person would with an editor while the program runs.
void editByHand(const QByteArray& content)
{
    // Truncate replaces every key, so the content written must include anything the test still
    // needs, such as year.
    QFile file(AppDataFolder().settingsFile());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
}

} // namespace

class LauncherSettingsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterJapaneseFontSubstitutions(); }

    void noLauncherKeysGiveFiveBlankItems()
    {
        MainWindowFixture fixture(today);
        ScriptedChoosers choosers;
        CVelquistDlg& window = fixture.open();

        // Without keys the list still has five entries, all blank, and the first one is selected.
        QCOMPARE(items(&window), QStringList(5, QString()));
        QCOMPARE(FindControl<QComboBox>(&window, MainId::Launcher)->currentIndex(), 0);
        launch(&window, 0);
        launch(&window, 4);
        // Launching a blank entry, first or last, opens nothing and tells nothing.
        QVERIFY(choosers.openedPaths.isEmpty());
        QVERIFY(fixture.messages.shown().isEmpty());
    }

    // `stored` is relative to the Documents folder of the test home.
    void launchOpensTheStoredPath_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("openSucceeds");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QString>("failure"); // "not found", "not opened" or empty
        QTest::newRow("folder") << QStringLiteral("旅行") << QStringLiteral("旅行") << true << true
                                << QString();
        QTest::newRow("file") << QStringLiteral("旅行/予定 表.txt") << QStringLiteral("予定 表.txt")
                              << true << true << QString();
        // A path ending in a separator shows an empty entry and is reported as not found, without
        // any attempt to open it.
        QTest::newRow("path ending in /")
            << QStringLiteral("旅行/") << QString() << true << false << QStringLiteral("not found");
        QTest::newRow("nothing there") << QStringLiteral("gone.txt") << QStringLiteral("gone.txt")
                                       << true << false << QStringLiteral("not found");
        // The path exists but the scripted desktop refuses to open it. The open is still
        // attempted, and then a warning with its own title follows.
        QTest::newRow("desktop cannot open it")
            << QStringLiteral("旅行/予定 表.txt") << QStringLiteral("予定 表.txt") << false << true
            << QStringLiteral("not opened");
    }
    void launchOpensTheStoredPath()
    {
        QFETCH(QString, stored);
        QFETCH(QString, item);
        QFETCH(bool, openSucceeds);
        QFETCH(bool, opened);
        QFETCH(QString, failure);
        MainWindowFixture fixture(today);
        ScriptedChoosers choosers;
        choosers.openSucceeds = openSucceeds;
        QVERIFY(QDir().mkpath(fixture.home.documents() + QStringLiteral("/旅行")));
        touch(fixture.home.documents() + QStringLiteral("/旅行/予定 表.txt"));
        const QString path = fixture.home.documents() + QLatin1Char('/') + stored;
        // Written as app2, so it shows and launches at index 1.
        fixture.writeSetting(section, QStringLiteral("app2"), path);
        CVelquistDlg& window = fixture.open();

        QCOMPARE(items(&window), (QStringList{QString(), item, QString(), QString(), QString()}));
        launch(&window, 1);
        QCOMPARE(choosers.openedPaths, opened ? QStringList{path} : QStringList{});
        if (failure.isEmpty()) {
            // A failed opening is reported later, through the event loop, so pending events run
            // before the test checks that nothing was told.
            QCoreApplication::processEvents(); // where a failed opening would be told
            QVERIFY(fixture.messages.shown().isEmpty());
            return;
        }
        // QTRY_COMPARE waits for the warning, because it may arrive after launch returns.
        QTRY_COMPARE(fixture.messages.shown().size(), 1);
        const MessageRequest shown = fixture.messages.shown().first();
        QCOMPARE(shown.icon, MessageIcon::Warning);
        if (failure == QStringLiteral("not found")) {
            QCOMPARE(shown.text, notFound(path));
            QCOMPARE(shown.title, QStringLiteral("Velquist"));
        } else {
            QCOMPARE(shown.text, QStringLiteral("オープン出来ませんでした。\n") + path);
            QCOMPARE(shown.title, QStringLiteral("表示失敗"));
        }
    }

    void handEditedSettingsChangeWhatLaunchOpensButNotTheList()
    {
        MainWindowFixture fixture(today);
        ScriptedChoosers choosers;
        const QString first = fixture.home.documents() + QStringLiteral("/first.txt");
        const QString second = fixture.home.documents() + QStringLiteral("/second.txt");
        touch(first);
        touch(second);
        fixture.writeSetting(section, QStringLiteral("app1"), first);
        CVelquistDlg& window = fixture.open();

        // Launch uses the path in the file as it is now, while the list keeps the name it read
        // when the window opened.
        editByHand("[SETUP]\nyear=2020\napp1=" + second.toUtf8() + "\n");
        launch(&window, 0);
        QCOMPARE(choosers.openedPaths, QStringList{second});
        QCOMPARE(items(&window).first(), QStringLiteral("first.txt"));

        // Closing the settings dialog without saving refills nothing either.
        OnNextModalDialog([](QWidget* dialog) {
            QTest::mouseClick(FindControl<QPushButton>(dialog, SettingsId::Close), Qt::LeftButton);
            closeIfOpen(dialog);
        });
        QTest::mouseClick(FindControl<QPushButton>(&window, MainId::Settings), Qt::LeftButton);
        QCOMPARE(items(&window).first(), QStringLiteral("first.txt"));
        QVERIFY(fixture.messages.shown().isEmpty());
    }

    void savedSettingsRefillTheListAndApplyColoursAtOnce()
    {
        MainWindowFixture fixture(today);
        ScriptedChoosers choosers;
        const QString first = fixture.home.documents() + QStringLiteral("/first.txt");
        const QString third = fixture.home.documents() + QStringLiteral("/三番目.txt");
        fixture.writeSetting(section, QStringLiteral("year"), QStringLiteral("2020"));
        fixture.writeSetting(section, QStringLiteral("app1"), first);
        CVelquistDlg& window = fixture.open();
        auto* list = FindControl<QComboBox>(&window, MainId::Launcher);
        list->setCurrentIndex(3);
        auto* body = FindControl<QPlainTextEdit>(&window, MainId::Body);
        const QFont bodyFont = body->font();

        // Handed out in order: the first colour to the TextColour click and the second to the
        // BodyColour click.
        choosers.nextColors = {MakeColorRef(0, 0, 160), MakeColorRef(250, 200, 255)};
        OnNextModalDialog([third](QWidget* dialog) {
            FindControl<QLineEdit>(dialog, SettingsId::Launcher3)->setText(third); // launcher box 3
            FindControl<QComboBox>(dialog, SettingsId::FontFace)
                ->setCurrentText(QStringLiteral("ＭＳ 明朝"));
            QTest::mouseClick(FindControl<QPushButton>(dialog, SettingsId::TextColour),
                              Qt::LeftButton);
            QTest::mouseClick(FindControl<QPushButton>(dialog, SettingsId::BodyColour),
                              Qt::LeftButton);
            QTest::mouseClick(FindControl<QPushButton>(dialog, SettingsId::Save), Qt::LeftButton);
            closeIfOpen(dialog);
        });
        QTest::mouseClick(FindControl<QPushButton>(&window, MainId::Settings), Qt::LeftButton);

        QCOMPARE(items(&window), (QStringList{QStringLiteral("first.txt"), QString(),
                                              QStringLiteral("三番目.txt"), QString(), QString()}));
        // Refilling the list resets the selection to the first entry, even though index 3 was
        // chosen before.
        QCOMPARE(list->currentIndex(), 0);
        const QPalette field = FindControl<QWidget>(&window, MainId::Title)->palette();
        QCOMPARE(field.color(QPalette::Text), QColor(0, 0, 160));
        const QImage shot = window.grab().toImage();
        // The pixel three in from the bottom-right corner of the window is expected in the second
        // scripted colour right after saving.
        QCOMPARE(shot.pixelColor(window.width() - 3, window.height() - 3), QColor(250, 200, 255));
        // A new face waits for the next start.
        QCOMPARE(body->font(), bodyFont);
        QCOMPARE(fixture.messages.shown().last().text,
                 QStringLiteral("設定を保存致しました。\u3000"));
        SaveScreenshotIfAsked(&window, QStringLiteral("main_after_settings"));
    }

    void helpTellsTheVersionAndTheDataFolder()
    {
        MainWindowFixture fixture(today);
        CVelquistDlg& window = fixture.open();
        QTest::mouseClick(FindControl<QPushButton>(&window, MainId::Help), Qt::LeftButton);

        QCOMPARE(fixture.messages.shown().size(), 1);
        const MessageRequest shown = fixture.messages.shown().first();
        // The message starts with the program name and version and ends with the data folder path
        // after a blank line.
        QVERIFY(shown.text.startsWith(QStringLiteral("Velquist v")));
        QVERIFY(shown.text.endsWith(QStringLiteral("\n\nデータフォルダ：\n") +
                                    fixture.home.dataFolder().path()));
        QCOMPARE(shown.title, QStringLiteral("Velquist"));
        QCOMPARE(shown.icon, MessageIcon::Information);
    }
};

QTEST_MAIN(LauncherSettingsTest)
#include "tst_launcher_settings.moc"
