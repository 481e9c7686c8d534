#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

// One running copy per user: a lock file says whether a copy runs, and a local socket lets a
// second copy ask the first to bring its window forward.
class SingleInstance final : public QObject
{
    Q_OBJECT
public:
    // `name` names the lock and the socket (the application name).
    explicit SingleInstance(const QString& name);
    ~SingleInstance() override;
    Q_DISABLE_COPY_MOVE(SingleInstance)

    enum class Acquired
    {
        Yes,
        HeldByAnotherCopy,
        LockFailed, // the lock file could not be made (a full or unwritable folder)
    };
    // Takes the lock; a stale lock left by a crash is taken over.
    Acquired acquire();
    // Where the lock file is, for telling the user when it cannot be made.
    QString lockFilePath() const { return m_lockPath; }
    // From a second copy: asks the copy holding the lock to show itself. False when no copy
    // answered.
    bool askRunningCopyToShow() const;

signals:
    void showRequested();

private:
    QString m_serverName;
    QString m_lockPath;
    QLockFile m_lock;
    std::unique_ptr<QLocalServer> m_server;
};
