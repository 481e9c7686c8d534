#pragma once

#include "ui/main/CVelquistDlgE.h"

// The main window as start-up runs it; the search, schedule and result-list commands belong
// to this level.
class CVelquistDlgEX : public CVelquistDlgE
{
    Q_OBJECT
public:
    explicit CVelquistDlgEX(QWidget* parent = nullptr);

    // At start-up: once a day, when the diary was written after a backup that has grown older
    // than the days set (or was never taken), says so and offers BackUp now.
    void OnBackupReminder();

protected:
    // The first showing posts the start-up checks, so that they run once the window is up.
    void showEvent(QShowEvent* event) override;

private:
    bool m_startupChecksPosted = false;
};
