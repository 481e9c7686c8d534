#include "common/StartupTrace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

int traceFile()
{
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
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    char line[160];
    const int length = std::snprintf(line, sizeof line, "%.3f %s\n",
                                     double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6, step);
    if (length > 0 && length < int(sizeof line))
        (void)!write(file, line, size_t(length));
}
