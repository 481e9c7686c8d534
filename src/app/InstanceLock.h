#pragma once

#include <QString>
#include <QtGlobal>

// The lock that says a copy of the program runs: a file locked with flock, so the kernel frees
// it when its holder ends, however it ends. The file lives in a folder of the user's own
// (InstanceFolder); an entry there that is not the user's own file is not a lock and is moved
// out of the way.
class InstanceLock
{
public:
    explicit InstanceLock(QString path);
    // Releases the lock and removes the file.
    ~InstanceLock();
    Q_DISABLE_COPY_MOVE(InstanceLock)

    enum class Result
    {
        Taken,
        HeldByAnother,
        Failed, // errorString() says why
    };
    Result take();
    QString errorString() const { return m_error; }

private:
    QString m_path;
    QString m_error;
    int m_file = -1;
};
