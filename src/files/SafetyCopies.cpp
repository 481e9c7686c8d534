/*
 * Runs the day's safety copy and rotation on a worker thread, then hands the outcome back to this
 * object's thread through a queued call. afterSave starts the worker. onCopyEnded joins it and
 * clears m_running, so only one worker runs at a time. The destructor raises m_stop and joins.
 */
#include "files/SafetyCopies.h"

#include "common/Clock.h"
#include "common/PathKind.h"
#include "files/SafetyCopyFolders.h"
#include "files/SafetyRotation.h"
#include "files/TreeWalks.h"

#include <QFile>

SafetyCopies::SafetyCopies(const Diary& diary, QString root, QObject* parent)
    : QObject(parent), m_diary(diary), m_root(std::move(root))
{
}

SafetyCopies::~SafetyCopies()
{
    m_stop.store(true);
    if (m_worker.joinable())
        m_worker.join();
}

void SafetyCopies::afterSave()
{
    const QDate today = CurrentDate();
    // m_lastTried is set before the worker starts, so a stopped or failed copy is not tried again
    // until the date changes.
    if (m_running || m_lastTried == today ||
        GetPathKindNoFollow(
            QFile::encodeName(m_root + QLatin1Char('/') + SafetyCopyFolderName(today))) != 0)
        return;
    m_lastTried = today;
    m_running = true;
    m_worker = std::thread([this, today] {
        const SafetyCopyOutcome outcome = TakeSafetyCopy(m_diary, m_root, today, m_stop);
        if (outcome.result == SafetyCopyOutcome::Result::Taken)
            RotateSafetyCopies(m_root, today, m_stop);
        // Queued to this object's thread; dropped if the object is gone by then.
        QMetaObject::invokeMethod(
            this, [this, outcome] { onCopyEnded(outcome); }, Qt::QueuedConnection);
    });
}

void SafetyCopies::onCopyEnded(const SafetyCopyOutcome& outcome)
{
    // Posting this call is the worker's last step, so the join returns at once.
    m_worker.join();
    m_running = false;
    const bool taken = outcome.result == SafetyCopyOutcome::Result::Taken;
    if (taken)
        m_failureReported = false;
    else if (outcome.result == SafetyCopyOutcome::Result::Failed && !m_failureReported) {
        m_failureReported = true;
        emit failedToCopy(outcome.failure);
    }
    emit finished(taken);
}
