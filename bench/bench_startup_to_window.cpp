// Prints the wall time from process start to the first shown main window, with a data folder
// in a temporary home: run it twice and read the second figure for a warm cache.
#include "app/Startup.h"
#include "app/StartupSteps.h"
#include "common/Messages.h"
#include "ui/JapaneseFonts.h"
#include "ui/QtMessagePresenter.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

#include <cstdio>
#include <ctime>

namespace {

// Milliseconds since this process started, from the kernel's start time of the process.
double msSinceProcessStart()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // Fields after the command name (which may hold spaces) start after the last ')'.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    const double startTicks = fields.value(19).toDouble(); // field 22 of the whole line
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs = now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
    return nowMs - startTicks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

class StandInSteps final : public StartupSteps
{
public:
    double shownAfterMs = -1;
    bool runSettingsDialog() override { return false; }
    bool runLogin(const QString&) override { return false; }
    void runMainWindow() override
    {
        QDialog window;
        window.setWindowTitle(ApplicationName());
        window.resize(860, 450);
        window.show();
        if (QTest::qWaitForWindowExposed(&window))
            shownAfterMs = msSinceProcessStart();
    }
    void bringForward() override {}
    void endSession() override {}
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    RegisterJapaneseFontSubstitutions();
    QtMessagePresenter messages;
    InstallMessagePresenter(&messages);

    QTemporaryDir home;
    const QString folder = home.path() + QStringLiteral("/Documents/Velquist");
    QDir().mkpath(folder);
    QFile settings(folder + QStringLiteral("/Velquist.ini"));
    if (!settings.open(QIODevice::WriteOnly) || settings.write("[SETUP]\nyear=2020\n") < 0)
        return 1;
    settings.close();

    StandInSteps steps;
    RunStartup(QStringLiteral("VelquistStartupBench"), home.path() + QStringLiteral("/Documents"),
               steps);
    std::printf("process start to shown main window: %.1f ms\n", steps.shownAfterMs);
    return steps.shownAfterMs < 0 ? 1 : 0;
}
