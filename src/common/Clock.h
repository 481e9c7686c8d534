#pragma once

#include <QDateTime>

// Where "now" comes from, and how the program pauses: one replaceable clock so that date rules
// and timed pauses can be tested without waiting for a real day or a real second.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    virtual void pause(int milliseconds) = 0;

    // The clock in use: the system clock unless one was installed.
    static Clock& current();
    // Installs `clock` (not owned); nullptr puts the system clock back.
    static void install(Clock* clock);
};

// Local date and time of the current clock.
QDateTime CurrentDateTime();
QDate CurrentDate();
