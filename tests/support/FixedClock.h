#pragma once

#include "common/Clock.h"

#include <QList>

// A clock that stands still until told otherwise, records pauses instead of sleeping, and
// installs itself for its lifetime.
class FixedClock final : public Clock
{
public:
    explicit FixedClock(QDateTime now) : m_now(std::move(now)) { Clock::install(this); }
    explicit FixedClock(QDate today) : FixedClock(QDateTime(today, QTime(12, 0))) {}
    ~FixedClock() override { Clock::install(nullptr); }

    QDateTime now() const override { return m_now; }
    void pause(int milliseconds) override { pauses.append(milliseconds); }

    void set(QDateTime now) { m_now = std::move(now); }
    void advanceDays(int days) { m_now = m_now.addDays(days); }

    QList<int> pauses;

private:
    QDateTime m_now;
};
