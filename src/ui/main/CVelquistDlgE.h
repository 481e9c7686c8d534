#pragma once

#include "ui/main/CVelquistDlg.h"

// The main window's day commands: picking a day on the calendar, Save, and closing by
// "閉じる", Esc or the close box, each after asking about unsaved changes.
class CVelquistDlgE : public CVelquistDlg
{
    Q_OBJECT
public:
    explicit CVelquistDlgE(QWidget* parent = nullptr);

    // Esc and the close box: the steps of "閉じる", ending with Cancel.
    void reject() override;

private:
    void onCalendarChanged();
    void onClose();
    // Asks about unsaved changes and keeps the window's width; false when the window stays.
    bool settleBeforeClosing();
};
