#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM (a logout, a shutdown, `kill`) into a signal on the event loop, so that the
// program can keep what is unsaved before it ends instead of dying mid-word.
class TerminationWatch final : public QObject
{
    Q_OBJECT
public:
    TerminationWatch();
    ~TerminationWatch() override;
    Q_DISABLE_COPY_MOVE(TerminationWatch)

signals:
    void terminationRequested();

private:
    void onSignalled();

    QSocketNotifier* m_notifier = nullptr;
};
