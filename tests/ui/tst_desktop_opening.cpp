#include "MainWindowFixture.h"
#include "res/Template102.h"
#include "ui/DialogBuilder.h"
#include "ui/JapaneseFonts.h"
#include "ui/QtChoosers.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>

// 起動 and ファイル表示 through the desktop's real opener, xdg-open, played here by a script
// of the test's own found first on PATH.

namespace {

const QDate today(2026, 12, 16);

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A folder of programs put in front of PATH for the test's lifetime.
class FakePrograms
{
public:
    // `withOthers` false leaves the system's programs out of PATH, xdg-open among them.
    explicit FakePrograms(bool withOthers) : m_oldPath(qgetenv("PATH"))
    {
        QVERIFY(m_dir.isValid());
        qputenv("PATH", withOthers ? m_dir.path().toLocal8Bit() + ':' + m_oldPath
                                   : m_dir.path().toLocal8Bit());
    }
    ~FakePrograms() { qputenv("PATH", m_oldPath); }
    Q_DISABLE_COPY_MOVE(FakePrograms)

    // An xdg-open that writes down its arguments and then runs `then` (shell).
    void xdgOpen(const QByteArray& then)
    {
        const QString path = m_dir.filePath(QStringLiteral("xdg-open"));
        writeFile(path, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + arguments().toLocal8Bit() + "'\n" +
                            then + '\n');
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner));
    }
    QString path() const { return m_dir.path(); }
    QString arguments() const { return m_dir.filePath(QStringLiteral("arguments")); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldPath;
};

QString openFailed(const QString& path)
{
    return QStringLiteral("オープン出来ませんでした。\n") + path;
}

} // namespace

class DesktopOpeningTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterJapaneseFontSubstitutions(); }

    // xdg-open's exit status is how it tells that nothing could open the path: 3 when no
    // program or method was found, 4 when the one it tried failed.
    void theOpenersEndIsTold_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QByteArray>("opener"); // empty: there is no xdg-open
        QTest::addColumn<bool>("fails");
        const int launch = MainId::Launch;
        const int files = MainId::OpenFiles;
        QTest::newRow("起動 opened") << launch << QByteArray("exit 0") << false;
        QTest::newRow("起動 no handler") << launch << QByteArray("exit 3") << true;
        QTest::newRow("起動 no xdg-open") << launch << QByteArray() << true;
        QTest::newRow("起動 opener killed") << launch << QByteArray("kill -9 $$") << true;
        QTest::newRow("ファイル表示 opened") << files << QByteArray("exit 0") << false;
        QTest::newRow("ファイル表示 no file manager") << files << QByteArray("exit 4") << true;
    }
    void theOpenersEndIsTold()
    {
        QFETCH(int, button);
        QFETCH(QByteArray, opener);
        QFETCH(bool, fails);
        MainWindowFixture fixture(today);
        QtChoosers choosers;
        Choosers::install(&choosers);
        const auto uninstall = qScopeGuard([] { Choosers::install(nullptr); });
        FakePrograms programs(!opener.isEmpty());
        if (!opener.isEmpty())
            programs.xdgOpen(opener);
        const QString file = fixture.home.documents() + QStringLiteral("/予定 表.odt");
        writeFile(file, "odt");
        fixture.writeSetting(QStringLiteral("SETUP"), QStringLiteral("app1"), file);
        const QString folder = AppDataFolder().item(QStringLiteral("2026_12_16"));
        QVERIFY(QDir().mkpath(folder));
        writeFile(folder + QStringLiteral("/写真.jpg"), "jpg");
        CVelquistDlg& window = fixture.open();

        QTest::mouseClick(FindControl<QPushButton>(&window, button), Qt::LeftButton);
        const QString path = button == MainId::Launch ? file : folder;
        if (!fails) {
            QTRY_COMPARE(choosers.openersRunning(), 0);
            QCOMPARE(readFile(programs.arguments()), path.toUtf8() + '\n');
            QVERIFY(fixture.messages.shown().isEmpty());
            return;
        }
        QTRY_COMPARE(fixture.messages.shown().size(), 1);
        const MessageRequest shown = fixture.messages.shown().first();
        QCOMPARE(shown.text, openFailed(path));
        QCOMPARE(shown.title, QStringLiteral("表示失敗"));
        QCOMPARE(shown.icon, MessageIcon::Warning);
    }

    // An opener may take its time (it can run as long as the program it started): the window
    // goes on meanwhile and hears of the failure when it comes.
    void theWindowDoesNotWaitForTheOpener()
    {
        MainWindowFixture fixture(today);
        QtChoosers choosers;
        Choosers::install(&choosers);
        const auto uninstall = qScopeGuard([] { Choosers::install(nullptr); });
        FakePrograms programs(true);
        const QString go = programs.file(QStringLiteral("go"));
        programs.xdgOpen("while [ ! -e '" + go.toLocal8Bit() + "' ]; do sleep 0.02; done\nexit 3");
        const QString file = fixture.home.documents() + QStringLiteral("/a.odt");
        writeFile(file, "odt");
        fixture.writeSetting(QStringLiteral("SETUP"), QStringLiteral("app1"), file);
        CVelquistDlg& window = fixture.open();

        QTest::mouseClick(FindControl<QPushButton>(&window, MainId::Launch), Qt::LeftButton);
        QTRY_VERIFY(QFile::exists(programs.arguments())); // the opener runs
        QCOMPARE(choosers.openersRunning(), 1);
        QVERIFY(fixture.messages.shown().isEmpty());
        // The window still answers: the day changes while the opener waits.
        window.GoToDay(QStringLiteral("2026/12/17"));
        QCOMPARE(window.day().dateId(), QStringLiteral("2026/12/17"));

        writeFile(go, "");
        QTRY_COMPARE(fixture.messages.shown().size(), 1);
        QCOMPARE(fixture.messages.shown().first().text, openFailed(file));
        QTRY_COMPARE(choosers.openersRunning(), 0);
    }

    // A relative path is handed over whole, so that a name such as "-x" is no option of the
    // opener's.
    void theOpenerIsGivenAnAbsolutePath()
    {
        QtChoosers choosers;
        FakePrograms programs(true);
        programs.xdgOpen("exit 0");
        const QString here = QDir::currentPath();
        const auto back = qScopeGuard([here] { QDir::setCurrent(here); });
        QVERIFY(QDir::setCurrent(programs.path()));
        bool failed = false;
        choosers.openPath(QStringLiteral("--help"), [&failed] { failed = true; });
        QTRY_COMPARE(choosers.openersRunning(), 0);
        QVERIFY(!failed);
        QCOMPARE(readFile(programs.arguments()),
                 programs.file(QStringLiteral("--help")).toUtf8() + '\n');
    }
};

QTEST_MAIN(DesktopOpeningTest)
#include "tst_desktop_opening.moc"
