#pragma once

#include "files/SafetyCopy.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <atomic>
#include <thread>

class Diary;

// The daily safety copy of the diary, taken after the first successful save of each day on a
// worker thread, so nobody waits for it, and followed by the rotation of older copies. A
// failure is to be told to the user once (failedToCopy), and again only after a copy
// succeeded in between.
class SafetyCopies final : public QObject
{
    Q_OBJECT
public:
    // Copies of `diary`; `root` is where the day folders go (SafetyCopyRoot).
    SafetyCopies(const Diary& diary, QString root, QObject* parent = nullptr);
    // Stops a running copy between two steps and waits for it; the stopped copy leaves nothing.
    ~SafetyCopies() override;
    Q_DISABLE_COPY_MOVE(SafetyCopies)

    // Starts today's copy (today by the clock) unless today has one, one was tried today
    // already, or one is still running.
    void afterSave();

    bool running() const { return m_running; }
    const QString& root() const { return m_root; }

signals:
    // A copy started by afterSave ended, whole (`taken`) or not.
    void finished(bool taken);
    // A copy failed, for a reason (`failure`, in words) the user has not been told yet.
    void failedToCopy(const QString& failure);

private:
    void onCopyEnded(const SafetyCopyOutcome& outcome);

    const Diary& m_diary;
    const QString m_root;
    std::thread m_worker;
    std::atomic<bool> m_stop{false};
    bool m_running = false;
    QDate m_lastTried;
    bool m_failureReported = false;
};
