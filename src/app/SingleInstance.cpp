#include "app/SingleInstance.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

#include <unistd.h>

namespace {

QString perUserName(const QString& name)
{
    return QStringLiteral("%1-%2").arg(name).arg(getuid());
}

QString lockPath(const QString& name)
{
    // Without a session runtime folder (a plain ssh or CI shell) the temp folder serves.
    QString folder;
    if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
        folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QLatin1Char('/') + perUserName(name) + QStringLiteral(".lock");
}

} // namespace

SingleInstance::SingleInstance(const QString& name)
    : m_serverName(perUserName(name)), m_lockPath(lockPath(name)), m_lock(m_lockPath)
{
    m_lock.setStaleLockTime(0); // a lock is stale only when its process is gone
}

SingleInstance::~SingleInstance() = default;

SingleInstance::Acquired SingleInstance::acquire()
{
    if (!m_lock.tryLock(0)) {
        // Only a lock that another live process holds means another copy runs.
        return m_lock.error() == QLockFile::LockFailedError ? Acquired::HeldByAnotherCopy
                                                            : Acquired::LockFailed;
    }
    QLocalServer::removeServer(m_serverName); // left behind by a copy that crashed
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            emit showRequested();
        }
    });
    m_server->listen(m_serverName); // without it the copy still runs; only raising is lost
    return Acquired::Yes;
}

bool SingleInstance::askRunningCopyToShow() const
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(1000))
        return false;
    socket.disconnectFromServer();
    return true;
}
