#pragma once

#include <QString>

class QDate;

// What a screen reader hears of the main window's month calendar: Qt's grid names a day by its
// number alone ("16"). Here each day names its whole date with the weekday and any holiday, and
// tells whether the diary holds an entry for it.

// "2026年11月23日 月曜日 勤労感謝の日": the name of a day's cell.
QString CalendarDayName(const QDate& day);

// Gives the day grid of every DiaryCalendar made from now on those names, and makes the calendar
// around it a group rather than a second table; installed once.
void InstallCalendarDayCells();
