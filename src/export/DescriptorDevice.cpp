/*
 * Gathers small writes into a buffer and sends them to a descriptor it never closes, looping over
 * partial writes; the first failing write's error number is kept, and every later write refuses at
 * once.
 */
#include "export/DescriptorDevice.h"

#include <unistd.h>

#include <cerrno>

DescriptorDevice::DescriptorDevice(int descriptor) : m_descriptor(descriptor)
{
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 DescriptorDevice::readData(char*, qint64)
{
    return -1;
}

qint64 DescriptorDevice::writeData(const char* data, qint64 size)
{
    constexpr qsizetype Gathered = 64 * 1024;
    if (m_failure != 0)
        return -1;
    m_pending.append(data, size);
    // The buffer is written out once it holds 64 KiB; smaller amounts wait for the next write or
    // for finish().
    if (m_pending.size() >= Gathered && !finish())
        return -1;
    return size;
}

bool DescriptorDevice::finish()
{
    const bool written = writeOut(m_pending.constData(), m_pending.size());
    m_pending.clear();
    return written;
}

bool DescriptorDevice::writeOut(const char* data, qint64 size)
{
    if (m_failure != 0)
        return false;
    qint64 written = 0;
    while (written < size) {
        const ssize_t got = ::write(m_descriptor, data + written, size_t(size - written));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            // A write that returns zero sets no errno, so EIO is recorded for it.
            m_failure = got < 0 ? errno : EIO;
            return false;
        }
        written += got;
    }
    return true;
}
