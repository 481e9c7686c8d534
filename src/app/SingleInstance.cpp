#include "app/SingleInstance.h"

#include "app/InstanceFolder.h"

#include <QFile>
#include <QSocketNotifier>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace {

// False when the path does not fit a socket address.
bool socketAddress(const QString& path, sockaddr_un* address)
{
    const QByteArray bytes = QFile::encodeName(path);
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    if (bytes.isEmpty() || bytes.size() >= static_cast<qsizetype>(sizeof address->sun_path))
        return false;
    std::memcpy(address->sun_path, bytes.constData(), static_cast<size_t>(bytes.size()));
    return true;
}

} // namespace

SingleInstance::SingleInstance(const QString& name) : SingleInstance(name, InstanceFolderPath()) {}

SingleInstance::SingleInstance(const QString& name, const QString& folder)
    : m_folder(folder), m_socketPath(folder + QLatin1Char('/') + name + QStringLiteral(".socket")),
      m_lockPath(folder + QLatin1Char('/') + name + QStringLiteral(".lock")), m_lock(m_lockPath)
{
}

SingleInstance::~SingleInstance()
{
    if (m_listener < 0)
        return;
    m_notifier.reset();
    ::close(m_listener);
    ::unlink(QFile::encodeName(m_socketPath).constData());
}

SingleInstance::Acquired SingleInstance::acquire()
{
    if (!PrepareInstanceFolder(m_folder, &m_error))
        return Acquired::LockFailed;
    switch (m_lock.take()) {
    case InstanceLock::Result::HeldByAnother:
        return Acquired::HeldByAnotherCopy;
    case InstanceLock::Result::Failed:
        m_error = m_lock.errorString();
        return Acquired::LockFailed;
    case InstanceLock::Result::Taken:
        break;
    }
    listen(); // without it the copy still runs; only raising is lost
    return Acquired::Yes;
}

void SingleInstance::listen()
{
    sockaddr_un address;
    if (!socketAddress(m_socketPath, &address))
        return;
    // Left behind by a copy that crashed, or anything else in the way (a folder is moved aside
    // with what it holds): the lock is ours now.
    ClearEntry(QByteArray(address.sun_path));
    m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_listener < 0)
        return;
    if (::bind(m_listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listener, 4) != 0) {
        ::close(m_listener);
        m_listener = -1;
        return;
    }
    // The folder is closed to others already; this only matches the rest of what is made.
    ::chmod(address.sun_path, 0600);
    m_notifier = std::make_unique<QSocketNotifier>(m_listener, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &SingleInstance::answerCallers);
}

void SingleInstance::answerCallers()
{
    for (;;) {
        const int caller = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (caller < 0)
            return;
        // A caller of another user is not one of our copies.
        ucred peer{};
        socklen_t size = sizeof peer;
        const bool ours = ::getsockopt(caller, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
                          peer.uid == getuid();
        ::close(caller);
        if (ours)
            emit showRequested();
    }
}

bool SingleInstance::askRunningCopyToShow() const
{
    sockaddr_un address;
    if (!socketAddress(m_socketPath, &address))
        return false;
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return false;
    // The kernel makes a local connection at once or refuses it; never blocking means a copy
    // that hangs cannot hang this one too.
    const bool answered =
        ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(socket);
    return answered;
}
