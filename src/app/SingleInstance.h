#pragma once

#include "app/InstanceLock.h"

#include <QObject>
#include <QString>

#include <memory>

class QSocketNotifier;

// One running copy per user: a lock file says whether a copy runs, and a local socket lets a
// second copy ask the first to bring its window forward. Both live in a folder of the user's
// own (InstanceFolder). The socket is a plain Unix one, so that start-up does not load Qt's
// network module and what it brings along.
class SingleInstance final : public QObject
{
    Q_OBJECT
public:
    // `name` names the lock and the socket (the application name).
    explicit SingleInstance(const QString& name);
    // The same in `folder`, which tests choose.
    SingleInstance(const QString& name, const QString& folder);
    ~SingleInstance() override;
    Q_DISABLE_COPY_MOVE(SingleInstance)

    enum class Acquired
    {
        Yes,
        HeldByAnotherCopy,
        LockFailed, // the lock could not be taken: errorString() says why
    };
    // Takes the lock; a lock whose holder ended, however it ended, is free.
    Acquired acquire();
    // Where the lock file is, for telling the user when it cannot be taken.
    QString lockFilePath() const { return m_lockPath; }
    QString errorString() const { return m_error; }
    // From a second copy: asks the copy holding the lock to show itself. False when no copy
    // answered.
    bool askRunningCopyToShow() const;
    // Where the socket that second copies call is.
    QString socketFilePath() const { return m_socketPath; }

signals:
    void showRequested();

private:
    void listen();
    void answerCallers();

    QString m_folder;
    QString m_socketPath;
    QString m_lockPath;
    QString m_error;
    InstanceLock m_lock;
    int m_listener = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
