#pragma once

#include <QByteArray>
#include <QIODevice>

// A write-only stream over a file descriptor it does not own, which keeps the system's error
// number of the first write that failed (QFile words it in English and loses the number).
// Small writes are gathered; finish() writes out the rest.
class DescriptorDevice final : public QIODevice
{
public:
    explicit DescriptorDevice(int descriptor);

    bool isSequential() const override { return true; }
    // Writes out what is still held back; false when that failed.
    bool finish();
    // 0 while every write went through.
    int failure() const { return m_failure; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    bool writeOut(const char* data, qint64 size);

    int m_descriptor;
    int m_failure = 0;
    // The PDF writer hands over a few bytes at a time; one system call each would be slow.
    QByteArray m_pending;
};
