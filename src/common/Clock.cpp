/*
 * Gives the system clock by default. CurrentDateTime and CurrentDate go through whichever Clock is
 * installed, so tests can replace time.
 */
#include "common/Clock.h"

#include <QThread>

namespace {

class SystemClock final : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    void pause(int milliseconds) override
    {
        QThread::msleep(static_cast<unsigned long>(milliseconds));
    }
};

SystemClock g_systemClock;
Clock* g_clock = &g_systemClock;

} // namespace

Clock& Clock::current()
{
    return *g_clock;
}

void Clock::install(Clock* clock)
{
    // A null argument restores the system clock, so current() never dereferences null.
    g_clock = clock ? clock : &g_systemClock;
}

QDateTime CurrentDateTime()
{
    return Clock::current().now();
}

QDate CurrentDate()
{
    return Clock::current().now().date();
}
