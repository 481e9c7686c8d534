#pragma once

#include <QString>
#include <QtGlobal>

#include <condition_variable>
#include <mutex>
#include <thread>

// Holds an exclusive lock on a database from another thread, as another program would, for
// `forMs` milliseconds or until destroyed. The constructor returns once the lock is held.
class HeldDatabaseLock
{
public:
    HeldDatabaseLock(const QString& path, int forMs);
    ~HeldDatabaseLock();
    Q_DISABLE_COPY_MOVE(HeldDatabaseLock)

    // False when the lock could not be taken.
    bool held() const { return m_held; }

private:
    void hold(const QString& path, int forMs);

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_started = false;
    bool m_held = false;
    bool m_release = false;
    std::thread m_thread;
};
