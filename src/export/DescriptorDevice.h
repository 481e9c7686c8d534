#pragma once

#include <QIODevice>

// A write-only stream over a file descriptor it does not own, which keeps the system's error
// number of the first write that failed (QFile words it in English and loses the number).
class DescriptorDevice final : public QIODevice
{
public:
    explicit DescriptorDevice(int descriptor);

    bool isSequential() const override { return true; }
    // 0 while every write went through.
    int failure() const { return m_failure; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    int m_descriptor;
    int m_failure = 0;
};
