#pragma once

#include <QMetaObject>
#include <QObject>
#include <QTest>

#include <memory>

// Waits until whatever was posted to `receiver` before this call has run: posted calls run in
// the order they were posted, so a marker posted now runs after them. False after `timeoutMs`.
inline bool WaitForPostedWork(QObject* receiver, int timeoutMs = 10000)
{
    const auto reached = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(
        receiver, [reached] { *reached = true; }, Qt::QueuedConnection);
    return QTest::qWaitFor([reached] { return *reached; }, timeoutMs);
}
