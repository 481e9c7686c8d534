#pragma once

#include "ui/main/CVelquistDlgE.h"

class ResultList;

// The main window as start-up runs it, with the search, the schedule and the result list:
// searching the diary into the list, showing and hiding the result area, opening a listed day,
// the same day of earlier years, the schedule notice at start-up and the list of coming
// entries.
class CVelquistDlgEX : public CVelquistDlgE
{
    Q_OBJECT
public:
    explicit CVelquistDlgEX(QWidget* parent = nullptr);

    // Button 2018 "検索": the search dialog, the run into the result list, and the message
    // that tells what was searched and how many days were found.
    void OnSearch();
    // Button 2002 "↑↓": shows the result area by growing the window, or hides it by bringing
    // the window back to its collapsed height. A height the user gave the area by resizing is
    // used again at the next showing unless it is under 80 pixels.
    void ToggleResultArea();
    // Button 2068 with box 2058: the entries on the selected calendar day's month and day in
    // the chosen number of earlier years; the choice is written to BODY/year_count at once.
    void OnYearsPast();
    // The schedule notice of start-up: when the settings ask for it, the entries of the next
    // days in the notice, and the day picked there in the day view.
    void OnScheduleCheck();
    // Button 2057 "予定リスト": every entry after today that has a title, latest first, in the
    // result list, and the area shown; no message, whatever was found.
    void OnScheduleList();
    // At start-up, after the schedule notice: once a day, when the diary was written after a
    // backup that has grown older than the days set (or was never taken), says so and offers
    // BackUp now.
    void OnBackupReminder();

    bool resultAreaShown() const { return m_resultAreaShown; }

protected:
    // The first showing posts the start-up checks (the schedule notice, then the backup
    // reminder), so that they run once the window is up.
    void showEvent(QShowEvent* event) override;

    // Listings fill the result list through this, then call ShowResultArea.
    ResultList& resultRows();
    // Shows the result area when it is hidden; does nothing when it is shown.
    void ShowResultArea();

private:
    // The list's context menu at `at` in the list's viewport: "開く(&O)", greyed on the row of
    // the day already shown.
    void OnResultRightClick(const QPoint& at);
    // Double click, Enter and "開く(&O)": the first selected row's day in the day view.
    void OnOpenResult();

    bool m_startupChecksPosted = false;
    // "書き出し…": the listed days, or the selected ones when several are selected, written
    // to a file and format chosen in the save chooser, behind a progress dialog.
    void OnExportResults();
};
