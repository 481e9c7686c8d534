#pragma once

#include <QObject>

class MainWindow;
class QComboBox;

// The two listings of the main window that need no dialog: the same day of earlier years
// (button 2068 with box 2058) and the coming entries (button 2057 "予定リスト"), each filling
// the result list and showing the result area.
class DayListings : public QObject
{
    Q_OBJECT
public:
    // Fills the years box with its choices, the stored one selected.
    explicit DayListings(MainWindow& window);

    // The entries on the selected calendar day's month and day in the chosen number of earlier
    // years; the choice is written to the settings at once.
    void listYearsPast();
    // Every entry after today that has a title, latest first, in the result list, and the area
    // shown; no message, whatever was found. Both tell a diary they cannot read, offering to
    // try again, and leave the list and the area as they were.
    void listComingDays();

private:
    void fillYearsBox();

    MainWindow& m_window;
    QComboBox* m_yearsBox = nullptr;
};
