/*
 * Helpers the backup benchmarks share: timing a piece of work in milliseconds, running an outside
 * program, flushing written data to disk, and removing a folder. The last two stop the whole
 * benchmark when they fail. Median takes the middle of sorted timings.
 */
#include "BackupBench.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

double Milliseconds(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

void Run(const QString& program, const QStringList& arguments)
{
    if (QProcess::execute(program, arguments) != 0) {
        std::fprintf(stderr, "%s failed\n", qPrintable(program));
        std::exit(1);
    }
}

void Settle()
{
    Run(QStringLiteral("sync"), {});
}

void Remove(const QString& folder)
{
    if (QFileInfo::exists(folder) && !QDir(folder).removeRecursively()) {
        std::fprintf(stderr, "cannot remove %s\n", qPrintable(folder));
        std::exit(1);
    }
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // For an even count this takes the upper of the two middle values, e.g. 4 values give index 2.
    // The list must not be empty.
    return values[values.size() / 2];
}
