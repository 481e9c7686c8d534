#pragma once

#include <QString>

// The two flags of SETUP schedule_on, stored as "%d-%d": show the notice at start-up, and show
// it even when no entry is due.
struct ScheduleOn
{
    int atStart = 0;
    int always = 0;
};

// Splits at the first "-" and reads each side's leading number; missing sides read as 0.
ScheduleOn ParseScheduleOn(const QString& text);
