/*
 * Appends timing lines to the file that VELQUIST_STARTUP_TRACE names, opened once on first use.
 * When the variable is unset or empty, or the open fails, the descriptor is -1 and every mark
 * returns at once.
 */
#include "common/StartupTrace.h"

#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

int traceFile()
{
    // The static lambda runs only on the first call, once even across threads, and the descriptor
    // stays open for the rest of the process.
    static const int file = [] {
        const char* path = std::getenv("VELQUIST_STARTUP_TRACE");
        return path && *path ? open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600) : -1;
    }();
    return file;
}

} // namespace

void TraceStartupStep(const char* step)
{
    const int file = traceFile();
    if (file < 0)
        return;
    const auto ms = [](clockid_t clock) {
        timespec now{};
        clock_gettime(clock, &now);
        return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
    };
    char line[160];
    const int length = std::snprintf(line, sizeof line, "%.3f %.3f %s\n", ms(CLOCK_MONOTONIC),
                                     ms(CLOCK_THREAD_CPUTIME_ID), step);
    // snprintf reports the full length it needed, so a line that would not fit in 160 bytes, or a
    // formatting error, is dropped rather than written cut short.
    if (length > 0 && length < int(sizeof line))
        (void)!write(file, line, size_t(length));
}

void TraceFirstPaint()
{
    static bool painted = false;
    if (painted || traceFile() < 0)
        return;
    // Set before tracing, so a paint nested inside this one cannot mark again.
    painted = true;
    TraceStartupStep("window: first paint");
    // The zero-delay timer fires only when the event loop comes round again, after this paint and
    // its flush have finished.
    QTimer::singleShot(0, [] { TraceStartupStep("window: painted and flushed"); });
}
