#include "ui/DesktopOpener.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

DesktopOpener::DesktopOpener(QObject* parent) : QObject(parent) {}

DesktopOpener::~DesktopOpener()
{
    // The window that asked is gone: no message for it any more.
    for (QProcess* process : findChildren<QProcess*>(Qt::FindDirectChildrenOnly))
        process->disconnect(this);
}

int DesktopOpener::running() const
{
    return static_cast<int>(findChildren<QProcess*>(Qt::FindDirectChildrenOnly).size());
}

void DesktopOpener::open(const QString& path, std::function<void()> whenFailed)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        QMetaObject::invokeMethod(this, whenFailed, Qt::QueuedConnection);
        return;
    }
    auto* process = new QProcess(this);
    process->setProgram(opener);
    // Absolute, so that no name can pass for one of the opener's options.
    process->setArguments({QFileInfo(path).absoluteFilePath()});
    // Its complaints go where the program's own go, and what it starts holds no pipe to us.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    connect(process, &QProcess::finished, this,
            [process, whenFailed](int exitCode, QProcess::ExitStatus status) {
                process->deleteLater();
                if (status != QProcess::NormalExit || exitCode != 0)
                    whenFailed();
            });
    connect(process, &QProcess::errorOccurred, this,
            [process, whenFailed](QProcess::ProcessError error) {
                if (error != QProcess::FailedToStart)
                    return; // the other errors end with finished()
                process->deleteLater();
                whenFailed();
            });
    process->start();
}
