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
    if (m_failure != 0)
        return -1;
    qint64 written = 0;
    while (written < size) {
        const ssize_t got = ::write(m_descriptor, data + written, size_t(size - written));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            m_failure = got < 0 ? errno : EIO;
            return -1;
        }
        written += got;
    }
    return written;
}
