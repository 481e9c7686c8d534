#pragma once

#include <QtGlobal>

#include <sys/resource.h>

// For its lifetime, no file this process writes may grow beyond `bytes`: a write past it fails
// part-way as on a full disk. Unlike folder permissions this holds for root too, so a test of a
// failed write proves its point however it is run.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    Q_DISABLE_COPY_MOVE(FileSizeLimit)

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
};
