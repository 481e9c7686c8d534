#pragma once

#include "ui/main/CVelquistDlgE.h"

#include <memory>

class ResultList;
class TreeWidgetResultList;

// The main window as start-up runs it; the search, schedule and result-list commands belong
// to this level.
class CVelquistDlgEX : public CVelquistDlgE
{
    Q_OBJECT
public:
    explicit CVelquistDlgEX(QWidget* parent = nullptr);
    ~CVelquistDlgEX() override;

    // The schedule notice of start-up: when the settings ask for it, the entries of the next
    // days in the notice, and the day picked there in the day view.
    void OnScheduleCheck();
    // Button 2057 "予定リスト": every entry after today that has a title, latest first, in the
    // result list, and the area shown; no message, whatever was found.
    void OnScheduleList();

    bool resultAreaShown() const { return m_resultAreaShown; }

protected:
    // The first showing posts the schedule check, so that it runs once the window is up.
    void showEvent(QShowEvent* event) override;

    // Listings fill the result list through this, then call ShowResultArea.
    ResultList& resultRows();
    // Shows the result area when it is hidden; does nothing when it is shown.
    void ShowResultArea();

private:
    bool m_scheduleCheckPosted = false;
    std::unique_ptr<TreeWidgetResultList> m_resultRows;
};
