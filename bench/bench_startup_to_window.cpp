// Start-up of the real program against an empty Qt dialog, run alternately on one X display:
// the time from starting the process to the first drawing of its window, and its peak
// resident memory. The program opens a prepared data folder with a diary of 100,000 days (or
// --days N) whose last day is today, so the main window shows a full entry. A third program,
// the empty dialog with one line of Japanese, shows the floor: what any window pays for showing
// Japanese text. --trace also prints, for the program and for the label dialog, the median time
// at which each passed each step of its start-up (from main() to the end of its first paint),
// counted from the start of the process, beside the processor time its main thread had used.
//   xvfb-run -a bench/bench_startup_to_window [runs of each, 15 unless given] [--days N]
//       [--trace] [program] [yardstick program] [floor program]
#include "FirstPaintWatch.h"
#include "SearchBenchDiary.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <signal.h>
#include <spawn.h>
#include <vector>

extern char** environ;

namespace {

constexpr int DefaultDiaryDays = 100000;
constexpr int TimeoutMs = 60000;

struct Step
{
    QByteArray name;
    double wallMs;      // from the start of the process
    double processorMs; // of the main thread, up to the step
};

struct Run
{
    double firstPaintMs = -1;
    double peakRssMb = -1;
    // The program's own marks, in the order passed.
    QList<Step> steps;
};

struct Program
{
    const char* label;
    QByteArray path;
    std::vector<double> firstPaintMs;
    std::vector<double> peakRssMb;
    QList<QByteArray> stepOrder;
    QMap<QByteArray, std::vector<double>> stepWallMs;
    QMap<QByteArray, std::vector<double>> stepProcessorMs;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? -1 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The children see the prepared home and a session folder of their own, so that a copy of the
// program the user may be running is neither found nor disturbed.
std::vector<QByteArray> childEnvironment(const QString& home)
{
    std::vector<QByteArray> variables;
    for (char** variable = environ; *variable; ++variable) {
        const QByteArray text(*variable);
        if (!text.startsWith("HOME=") && !text.startsWith("XDG_") &&
            !text.startsWith("QT_QPA_PLATFORM="))
            variables.push_back(text);
    }
    variables.push_back("HOME=" + QFile::encodeName(home));
    variables.push_back("XDG_CONFIG_HOME=" + QFile::encodeName(home + QStringLiteral("/.config")));
    variables.push_back("XDG_RUNTIME_DIR=" + QFile::encodeName(home + QStringLiteral("/run")));
    variables.push_back("QT_QPA_PLATFORM=xcb");
    return variables;
}

// The marks the program left in `traceFile` ("<monotonic ms> <processor ms> <step>"), their
// times counted from `startMs`.
QList<Step> readTrace(const QString& traceFile, double startMs)
{
    QList<Step> steps;
    QFile file(traceFile);
    if (!file.open(QIODevice::ReadOnly))
        return steps;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const qsizetype first = line.indexOf(' ');
        const qsizetype second = line.indexOf(' ', first + 1);
        if (first > 0 && second > first)
            steps.append({line.mid(second + 1), line.left(first).toDouble() - startMs,
                          line.mid(first + 1, second - first - 1).toDouble()});
    }
    return steps;
}

Run runOnce(FirstPaintWatch& watch, const QByteArray& path, std::vector<QByteArray>& environment,
            const QString& traceFile = QString())
{
    if (!traceFile.isEmpty())
        QFile::remove(traceFile);
    std::vector<char*> envp;
    for (QByteArray& variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    QByteArray program = path;
    char* argv[] = {program.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

    Run run;
    const double startMs = FirstPaintWatch::monotonicMs();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, path.constData(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;
    run.firstPaintMs = watch.waitForFirstPaint("Velquist", startMs, child, TimeoutMs);
    kill(child, SIGKILL);
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) == child)
        run.peakRssMb = usage.ru_maxrss / 1024.0; // kilobytes on Linux
    if (!traceFile.isEmpty())
        run.steps = readTrace(traceFile, startMs);
    return run;
}

bool prepareHome(const QString& home, int diaryDays)
{
    const QString folder = home + QStringLiteral("/Documents/Velquist");
    if (!QDir().mkpath(folder) || !QDir().mkpath(home + QStringLiteral("/run")) ||
        !QFile::setPermissions(home + QStringLiteral("/run"),
                               QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return false;
    const QDate today = QDate::currentDate();
    QFile settings(folder + QStringLiteral("/Velquist.ini"));
    if (!settings.open(QIODevice::WriteOnly) ||
        settings.write(QStringLiteral("[SETUP]\nyear=%1\n")
                           .arg(today.addDays(1 - diaryDays).year())
                           .toUtf8()) < 0 ||
        !settings.flush())
        return false;
    QString error;
    if (!WriteBenchDiary(folder + QStringLiteral("/Velquist.db3"), diaryDays, &error,
                         today.addDays(1 - diaryDays))) {
        std::printf("could not write the diary: %s\n", qPrintable(error));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    int runs = 15;
    int diaryDays = DefaultDiaryDays;
    bool trace = false;
    QList<QByteArray> paths = {VELQUIST_PROGRAM, EMPTY_DIALOG_PROGRAM, LABEL_DIALOG_PROGRAM};
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "--trace") {
            trace = true;
        } else if (argument == "--days" && i + 1 < argc) {
            diaryDays = std::max(1, QByteArray(argv[++i]).toInt());
        } else if (positional == 0) {
            runs = std::max(1, argument.toInt());
            ++positional;
        } else if (positional <= 3) {
            paths[positional - 1] = argument;
            ++positional;
        }
    }

    FirstPaintWatch watch;
    if (!watch.problem().isEmpty()) {
        std::printf("%s\n", watch.problem().constData());
        return 2;
    }
    QTemporaryDir home;
    if (!home.isValid() || !prepareHome(home.path(), diaryDays)) {
        std::printf("could not prepare the data folder in %s\n", qPrintable(home.path()));
        return 1;
    }
    std::vector<QByteArray> environment = childEnvironment(home.path());
    const QString traceFile = trace ? home.filePath(QStringLiteral("trace")) : QString();
    if (trace)
        environment.push_back("VELQUIST_STARTUP_TRACE=" + QFile::encodeName(traceFile));

    Program programs[] = {
        {"velquist", paths[0], {}, {}, {}, {}, {}},
        {"empty Qt dialog", paths[1], {}, {}, {}, {}, {}},
        {"Japanese label", paths[2], {}, {}, {}, {}, {}},
    };
    // One unmeasured start of each fills the file caches; then they take turns, so that the
    // machine's changing load falls on both alike.
    for (Program& program : programs)
        runOnce(watch, program.path, environment);
    for (int i = 0; i < runs; ++i) {
        for (Program& program : programs) {
            const Run run = runOnce(watch, program.path, environment, traceFile);
            if (run.firstPaintMs < 0) {
                std::printf("%s showed no window\n", program.label);
                return 1;
            }
            program.firstPaintMs.push_back(run.firstPaintMs);
            program.peakRssMb.push_back(run.peakRssMb);
            for (const Step& step : run.steps) {
                if (!program.stepOrder.contains(step.name))
                    program.stepOrder.append(step.name);
                program.stepWallMs[step.name].push_back(step.wallMs);
                program.stepProcessorMs[step.name].push_back(step.processorMs);
            }
        }
    }

    std::printf("%d runs each, alternating, %d-day diary, first drawing of the window\n", runs,
                diaryDays);
    for (const Program& program : programs) {
        const auto [fastest, slowest] =
            std::minmax_element(program.firstPaintMs.begin(), program.firstPaintMs.end());
        std::printf("%-16s median %6.1f ms (%.1f-%.1f), peak RSS median %.1f MB\n", program.label,
                    median(program.firstPaintMs), *fastest, *slowest, median(program.peakRssMb));
    }
    for (const Program& program : programs) {
        if (program.stepOrder.isEmpty())
            continue;
        std::printf("%s's steps, median ms from the start of the process, and of processor time "
                    "its main thread used:\n",
                    program.label);
        for (const QByteArray& step : program.stepOrder)
            std::printf("  %7.1f %7.1f  %s\n", median(program.stepWallMs[step]),
                        median(program.stepProcessorMs[step]), step.constData());
        std::printf("  %7.1f          first drawing seen on the display\n",
                    median(program.firstPaintMs));
    }
    std::printf("memory above the empty dialog: %.1f MB, above the Japanese label: %.1f MB\n",
                median(programs[0].peakRssMb) - median(programs[1].peakRssMb),
                median(programs[0].peakRssMb) - median(programs[2].peakRssMb));
    std::printf("floor, the Japanese label against the empty dialog: %.2f\n",
                median(programs[2].firstPaintMs) / median(programs[1].firstPaintMs));
    std::printf("against the Japanese label: %.2f\n",
                median(programs[0].firstPaintMs) / median(programs[2].firstPaintMs));
    std::printf("ratio: %.2f\n",
                median(programs[0].firstPaintMs) / median(programs[1].firstPaintMs));
    return 0;
}
