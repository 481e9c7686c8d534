// The real program on a private X display with a real window manager (openbox): what only
// frames, minimising and the end of a session show.
#include "common/DataFolder.h"
#include "common/Dates.h"
#include "common/ProfileFile.h"
#include "store/Diary.h"
#include "store/RecoveryCopy.h"
#include "support/DiaryFile.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The X programs initTestCase needs on PATH. If one is missing, the whole test case is skipped, or
// it fails when CI is "true". ImageMagick's import, used by screenshot, is not in this list.
const QStringList desktopTools = {QStringLiteral("Xvfb"), QStringLiteral("openbox"),
                                  QStringLiteral("xdotool"), QStringLiteral("xprop"),
                                  QStringLiteral("xwininfo")};

} // namespace

// Runs the program as a child process on a private Xvfb display under openbox, and reads window
// ids, sizes and frames back through xdotool, xwininfo and xprop. initTestCase brings up the
// display, measures m_unframedClient and then starts the manager. Before each test function, init
// gives the program a fresh home.
class DesktopSessionTest : public QObject
{
    Q_OBJECT
private:
    // The X server. Because of -displayfd 1 its standard output carries the display number, and
    // initTestCase reads it from there.
    QProcess m_xvfb;
    // Started only after the unframed measurement, so that first window gets no frame.
    QProcess m_windowManager;
    // HOME for the X tools and openbox for the whole run, kept apart from the program's own home
    // in m_home.
    QTemporaryDir m_desktopHome;
    // The outer environment with DISPLAY pointing at the private server and SESSION_MANAGER
    // removed. Every tool call and every program start builds on it.
    QProcessEnvironment m_desktop;
    // Replaced by init before each test, so each test starts from an empty tree holding only the
    // settings entry init writes.
    std::unique_ptr<QTemporaryDir> m_home;
    QSize m_unframedClient; // the main window's client size on the display without a manager

    // Dereferences m_home, so it needs init to have run first.
    DataFolder dataFolder() const
    {
        return DataFolder(m_home->path() + QStringLiteral("/Documents"));
    }

    // Runs one of the X tools on the private display; its standard output.
    QString tool(const QString& program, const QStringList& arguments)
    {
        // A tool that fails or times out yields empty or partial output. Callers treat empty
        // output as "not there yet" or as a failed lookup.
        QProcess process;
        process.setProcessEnvironment(m_desktop);
        process.start(program, arguments);
        // Waits at most 15 s. On timeout the process is killed, and any output already produced is
        // still returned.
        if (!process.waitForFinished(15000))
            process.kill();
        return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    }

    // The visible windows of `program` titled exactly "Velquist", once there are `count`.
    QStringList waitForWindows(const QProcess& program, int count)
    {
        QElapsedTimer waited;
        waited.start();
        // Polls about every 100 ms for up to 20 s. More windows than `count` also count as
        // success. On timeout the list is empty, and callers check for that with QVERIFY.
        while (waited.elapsed() < 20000) {
            const QString found = tool(QStringLiteral("xdotool"),
                                       {QStringLiteral("search"), QStringLiteral("--all"),
                                        QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                        QString::number(program.processId()),
                                        QStringLiteral("--name"), QStringLiteral("^Velquist$")});
            // xdotool prints one id per line. SkipEmptyParts turns empty output into an empty list
            // instead of a list with one empty entry.
            const QStringList ids = found.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            if (ids.size() >= count)
                return ids;
            QTest::qWait(100);
        }
        return {};
    }

    // The window's outer rectangle, frame included, as the window manager has it.
    QRect outerGeometry(const QString& id)
    {
        const QString info = tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
        // Reads the first "label: integer" in the xwininfo text, allowing a minus sign because
        // absolute positions can be negative. A missing label yields 0.
        const auto number = [&info](const char* label) {
            const QRegularExpression pattern(QLatin1String(label) +
                                             QStringLiteral(":\\s*(-?\\d+)"));
            return pattern.match(info).captured(1).toInt();
        };
        // The client area in root coordinates, frame excluded.
        const QRect client(number("Absolute upper-left X"), number("Absolute upper-left Y"),
                           number("Width"), number("Height"));
        // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"
        const QString extents =
            tool(QStringLiteral("xprop"),
                 {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")});
        // Keeps what follows '=' and splits it on commas, in the order left, right, top, bottom.
        const QStringList parts = extents.section(QLatin1Char('='), 1).split(QLatin1Char(','));
        // Until the manager has set _NET_FRAME_EXTENTS the split gives a different count, and an
        // invalid QRect comes back. The tests wait on isValid for exactly this.
        if (parts.size() != 4)
            return QRect();
        // Example: a client at (100,120) of 800x600 with extents 1, 1, 20, 4 becomes (99,100) of
        // 802x624. The top goes up 20, the bottom down 4, and each side grows by 1.
        return client.adjusted(-parts[0].toInt(), -parts[2].toInt(), parts[1].toInt(),
                               parts[3].toInt());
    }

    // Inner size only, without the frame. The pattern takes no minus sign, and a missing label
    // gives 0.
    QSize clientSize(const QString& id)
    {
        const QString info = tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
        const auto number = [&info](const char* label) {
            return QRegularExpression(QLatin1String(label) + QStringLiteral(":\\s*(\\d+)"))
                .match(info)
                .captured(1)
                .toInt();
        };
        return QSize(number("Width"), number("Height"));
    }

    void startProgram(QProcess& program, const QStringList& arguments = {})
    {
        // Points HOME and the XDG folders into the test home, so the settings and diary the
        // program writes land in dataFolder().
        QProcessEnvironment environment = m_desktop;
        environment.insert(QStringLiteral("HOME"), m_home->path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           m_home->path() + QStringLiteral("/.config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"),
                           m_home->path() + QStringLiteral("/.local/share"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"),
                           m_home->path() + QStringLiteral("/.cache"));
        // The single-instance lock in the home's own state folder, apart from any other copy.
        environment.insert(QStringLiteral("TMPDIR"), m_home->path() + QStringLiteral("/tmp"));
        // Drops these two outer-session paths so that only the folders set above, all under the
        // test home, reach the program.
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        environment.remove(QStringLiteral("XDG_STATE_HOME"));
        // Forces the X11 platform plugin, so the window opens on DISPLAY whatever platform the
        // outer environment names.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        program.setProcessEnvironment(environment);
        // The program's standard error goes to the test's own. Standard output stays readable, and
        // qtOptionsOpenTheWindow prints it on failure.
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(VELQUIST_PROGRAM), arguments);
        // A failed QVERIFY here returns only from this helper. The caller goes on and then fails
        // at waitForWindows.
        QVERIFY(program.waitForStarted());
    }

    void press(const QString& id, const QString& key)
    {
        // --sync waits until the window is really active before the key is sent, and
        // --clearmodifiers keeps any held modifier out of the keystroke.
        tool(QStringLiteral("xdotool"),
             {QStringLiteral("windowactivate"), QStringLiteral("--sync"), id, QStringLiteral("key"),
              QStringLiteral("--clearmodifiers"), key});
    }

    void closeWithEscape(QProcess& program, const QString& id)
    {
        // Escape must end the program on its own with exit code 0. The stored width is read only
        // after this, so it comes from the settings written at that exit.
        press(id, QStringLiteral("Escape"));
        QVERIFY(program.waitForFinished(15000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }

    int storedWidth() const
    {
        // Gives -1 when the file or key is absent, so an exit that stored nothing fails the width
        // comparisons.
        return ProfileFile(dataFolder().settingsFile())
            .getInt(QStringLiteral("BODY"), QStringLiteral("body_width"), -1);
    }

    void screenshot(const QString& name)
    {
        // Screenshots are taken only when VELQUIST_SCREENSHOTS names a folder. Without import
        // installed, tool just returns empty and no file appears.
        const QString folder = qEnvironmentVariable("VELQUIST_SCREENSHOTS");
        if (!folder.isEmpty())
            tool(QStringLiteral("import"),
                 {QStringLiteral("-window"), QStringLiteral("root"),
                  folder + QLatin1Char('/') + name + QStringLiteral(".png")});
    }

private slots:
    void initTestCase()
    {
        for (const QString& program : desktopTools) {
            if (!QStandardPaths::findExecutable(program).isEmpty())
                continue;
            const QString missing = program + QStringLiteral(" is missing: scripts/install-deps.sh "
                                                             "installs the desktop tools");
            // On CI the tools belong to the set-up: without them the test has not run.
            if (qEnvironmentVariable("CI") == QLatin1String("true"))
                QFAIL(qPrintable(missing));
            QSKIP(qPrintable(missing));
        }
        // A display number well away from the ones people and other tests use, so that no
        // stray client shows up on it.
        QString display;
        // Up to 20 random display numbers; bounded(300, 900) gives 300 to 899.
        for (int attempt = 0; attempt < 20 && display.isEmpty(); ++attempt) {
            const QString number = QString::number(QRandomGenerator::global()->bounded(300, 900));
            // An existing socket or lock file means another server already holds that number.
            if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X") + number) ||
                QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
                continue;
            // With -displayfd, Xvfb writes the number once it is ready. -noreset keeps the server
            // up when its last client leaves, as the unframed program does before openbox starts.
            m_xvfb.start(QStringLiteral("Xvfb"),
                         {QLatin1Char(':') + number, QStringLiteral("-displayfd"),
                          QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                          QStringLiteral("1600x1000x24"), QStringLiteral("-nolisten"),
                          QStringLiteral("tcp"), QStringLiteral("-noreset")});
            QVERIFY(m_xvfb.waitForStarted());
            QElapsedTimer waited;
            waited.start();
            // Waits up to 20 s for that line, or until Xvfb exits, for example if the number was
            // taken meanwhile. An empty line kills it, and the loop tries another number.
            while (!m_xvfb.canReadLine() && m_xvfb.state() == QProcess::Running &&
                   waited.elapsed() < 20000)
                m_xvfb.waitForReadyRead(200);
            display = QString::fromLatin1(m_xvfb.readLine()).trimmed();
            if (display.isEmpty())
                m_xvfb.kill();
        }
        QVERIFY2(!display.isEmpty(), "Xvfb did not start");

        m_desktop = QProcessEnvironment::systemEnvironment();
        m_desktop.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + display);
        m_desktop.insert(QStringLiteral("HOME"), m_desktopHome.path());
        // Without SESSION_MANAGER, the program and openbox do not register with the outer
        // desktop's session manager.
        m_desktop.remove(QStringLiteral("SESSION_MANAGER"));

        // Without a window manager there is no frame: the client size the program opens with
        // here is the one a frame must not eat into later.
        init();
        QProcess unframed;
        startProgram(unframed);
        const QStringList windows = waitForWindows(unframed, 1);
        QVERIFY(!windows.isEmpty());
        // The client size with no frame at all. Every later framed start must keep exactly this
        // size.
        m_unframedClient = clientSize(windows.first());
        // Ended with SIGTERM. Only its finishing is checked, not its exit code.
        unframed.terminate();
        QVERIFY(unframed.waitForFinished(15000));

        m_windowManager.setProcessEnvironment(m_desktop);
        // --sm-disable keeps openbox itself out of session management.
        m_windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        QVERIFY(m_windowManager.waitForStarted());
        QElapsedTimer waited;
        waited.start();
        // A manager is known to be running once the root window carries _NET_SUPPORTING_WM_CHECK,
        // whose xprop output contains "window id".
        while (!tool(QStringLiteral("xprop"),
                     {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                    .contains(QStringLiteral("window id")) &&
               waited.elapsed() < 20000)
            QTest::qWait(100);
        QVERIFY2(waited.elapsed() < 20000, "openbox did not come up");
    }

    void cleanupTestCase()
    {
        // openbox is stopped first, while its display still exists, then Xvfb. Each gets 5 s
        // before a kill.
        for (QProcess* process : {&m_windowManager, &m_xvfb}) {
            process->terminate();
            if (!process->waitForFinished(5000))
                process->kill();
        }
    }

    void init()
    {
        // Assigning the new QTemporaryDir destroys the previous one and, by QTemporaryDir's
        // default, removes its folder.
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir().mkpath(dataFolder().path()));
        QVERIFY(QDir().mkpath(m_home->path() + QStringLiteral("/tmp")));
        // Each test starts with this one settings entry in place.
        QVERIFY(ProfileFile(dataFolder().settingsFile())
                    .writeString(QStringLiteral("SETUP"), QStringLiteral("year"),
                                 QStringLiteral("2020")));
    }

    // The width kept at closing is the outer width the window opened with, so three starts
    // open it at the same size and place.
    void sameOuterWidthAndPlaceOverThreeStarts()
    {
        // Set on the first start. The second and third starts must match it exactly, place
        // included.
        QRect first;
        for (int start = 1; start <= 3; ++start) {
            QProcess program;
            startProgram(program);
            const QStringList windows = waitForWindows(program, 1);
            QVERIFY(!windows.isEmpty());
            // Framed, at the client size it has without a frame; the later starts where the
            // first was.
            QTRY_VERIFY_WITH_TIMEOUT(outerGeometry(windows.first()).isValid(), 10000);
            QTRY_COMPARE_WITH_TIMEOUT(clientSize(windows.first()), m_unframedClient, 10000);
            if (start == 1)
                first = outerGeometry(windows.first());
            // On the first start this compares the geometry with itself. On the later ones, the
            // program must have reopened at the stored size and place.
            QTRY_COMPARE_WITH_TIMEOUT(outerGeometry(windows.first()), first, 10000);
            closeWithEscape(program, windows.first());
            // The stored width is the outer width, frame included. With 1-pixel side frames, an
            // 800-pixel client stores 802.
            QCOMPARE(storedWidth(), first.width());
        }
    }

    void minimiseAndRestoreKeepTheSize()
    {
        QProcess program;
        startProgram(program);
        const QStringList windows = waitForWindows(program, 1);
        QVERIFY(!windows.isEmpty());
        const QString id = windows.first();
        QTRY_VERIFY_WITH_TIMEOUT(outerGeometry(id).isValid(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(clientSize(id), m_unframedClient, 10000);
        const QRect before = outerGeometry(id);
        // Two minimise and restore rounds. After each one the framed rectangle must return to
        // `before`, with no drift in size or place.
        for (int round = 0; round < 2; ++round) {
            tool(QStringLiteral("xdotool"),
                 {QStringLiteral("windowminimize"), QStringLiteral("--sync"), id});
            tool(QStringLiteral("xdotool"),
                 {QStringLiteral("windowactivate"), QStringLiteral("--sync"), id});
            QTRY_COMPARE_WITH_TIMEOUT(outerGeometry(id), before, 10000);
        }
        screenshot(QStringLiteral("desktop_main_after_restore"));
        closeWithEscape(program, id);
        QCOMPARE(storedWidth(), before.width());
    }

    // Qt's own options are the window program's: a desktop session manager restarts the
    // program with the command Qt recorded, and the diary must come back.
    void qtOptionsOpenTheWindow_data()
    {
        // Each row is passed to the program as extra command-line arguments.
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("style") << QStringList{QStringLiteral("-style"), QStringLiteral("Fusion")};
        QTest::newRow("session") << QStringList{QStringLiteral("-session"), QStringLiteral("abc")};
        QTest::newRow("session restart as Qt records it")
            << QStringList{QStringLiteral("-session"), QStringLiteral("10d3b2_1700000000_123456"),
                           QStringLiteral("-name"), QStringLiteral("Velquist")};
        QTest::newRow("platform, display, reverse") << QStringList{
            QStringLiteral("-platform"), QStringLiteral("xcb"), QStringLiteral("-display"),
            QStringLiteral("(display)"), QStringLiteral("-reverse")};
    }
    void qtOptionsOpenTheWindow()
    {
        QFETCH(QStringList, arguments);
        // The placeholder becomes the private display, so -display points at the same server as
        // DISPLAY.
        arguments.replaceInStrings(QStringLiteral("(display)"),
                                   m_desktop.value(QStringLiteral("DISPLAY")));
        QProcess program;
        startProgram(program, arguments);
        const QStringList windows = waitForWindows(program, 1);
        // On failure, shows whatever the program printed to standard output.
        QVERIFY2(!windows.isEmpty(), qPrintable(QString::fromLocal8Bit(program.readAll())));
        closeWithEscape(program, windows.first());
    }

    // Typed, then SIGTERM (a logout, a shutdown): the text is kept, and the next start offers
    // it back; saved, it is in the diary and the kept copy is gone.
    void terminatedSessionKeepsTheTypedText()
    {
        // The copy's path is taken before anything runs, so the end of the test can check that the
        // file is gone.
        const QString copy = dataFolder().recoveryFile();
        {
            QProcess program;
            startProgram(program);
            const QStringList windows = waitForWindows(program, 1);
            QVERIFY(!windows.isEmpty());
            tool(QStringLiteral("xdotool"),
                 {QStringLiteral("windowactivate"), QStringLiteral("--sync"), windows.first(),
                  QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"),
                  QStringLiteral("hello")});
            QTest::qWait(300);   // well before the pause that writes the copy by itself
            program.terminate(); // SIGTERM
            QVERIFY(program.waitForFinished(15000));
            QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        }
        // The copy is read through the store code, without starting the program. Its text must be
        // the typed word, dated today.
        const std::optional<DiaryEntry> kept = LoadRecoveryCopy(Diary(dataFolder()));
        QVERIFY(kept);
        QCOMPARE(kept->weather, QStringLiteral("hello"));
        const QString today = MakeDateId(QDate::currentDate());
        QCOMPARE(kept->dateId, today);

        QProcess program;
        startProgram(program);
        // The second visible window is the question asking whether to take the kept text back.
        QStringList windows = waitForWindows(program, 2); // the main window and the question
        QCOMPARE(windows.size(), 2);
        screenshot(QStringLiteral("desktop_recovery_question"));
        // The main window is told apart as the one with the wider client area. On a tie, index 0
        // is taken as the main window.
        const auto widest = [this](const QStringList& ids) {
            return clientSize(ids[0]).width() >= clientSize(ids[1]).width() ? 0 : 1;
        };
        const QString main = windows[widest(windows)];
        const QString question = windows[1 - widest(windows)];
        press(question, QStringLiteral("Return")); // "はい"
        // The question must close, leaving only the main window.
        QTRY_COMPARE_WITH_TIMEOUT(waitForWindows(program, 1).size(), 1, 10000);
        // F12 on the main window stores the entry, and a second window follows, as the next line's
        // comment shows.
        press(main, QStringLiteral("F12"));
        windows = waitForWindows(program, 2); // "新規登録しました。"
        QCOMPARE(windows.size(), 2);
        press(windows[1 - widest(windows)], QStringLiteral("Return"));
        QTRY_COMPARE_WITH_TIMEOUT(waitForWindows(program, 1).size(), 1, 10000);
        closeWithEscape(program, main);

        DiaryEntry saved;
        // Reads the row straight from the database file, so this checks what was written, not what
        // the program shows.
        QCOMPARE(LoadEntry(dataFolder().databaseFile(), today, saved).load, DayLoad::RowFound);
        QCOMPARE(saved.weather, QStringLiteral("hello"));
        // After a successful save the kept copy must no longer exist.
        QVERIFY(!QFile::exists(copy));
    }
};

// The test process needs no GUI of its own; every window belongs to the child processes it starts.
QTEST_GUILESS_MAIN(DesktopSessionTest)
#include "tst_desktop_session.moc"
