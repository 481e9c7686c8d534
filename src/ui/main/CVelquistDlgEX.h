#pragma once

#include "ui/main/CVelquistDlgE.h"

// The main window as start-up runs it; the search, schedule and result-list commands belong
// to this level.
class CVelquistDlgEX : public CVelquistDlgE
{
    Q_OBJECT
public:
    explicit CVelquistDlgEX(QWidget* parent = nullptr);

    // The schedule notice of start-up: when the settings ask for it, the entries of the next
    // days in the notice, and the day picked there in the day view.
    void OnScheduleCheck();

protected:
    // The first showing posts the schedule check, so that it runs once the window is up.
    void showEvent(QShowEvent* event) override;

private:
    bool m_scheduleCheckPosted = false;
};
