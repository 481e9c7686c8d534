#pragma once

#include "ui/main/CVelquistDlg.h"

// The main window's day commands: picking a day on the calendar, Save, and closing by
// "閉じる", Esc or the close box, each after asking about unsaved changes; attaching files to
// the selected day and opening its folder; the launcher, the settings and the help buttons;
// the backup of the data folder.
class CVelquistDlgE : public CVelquistDlg
{
    Q_OBJECT
public:
    explicit CVelquistDlgE(QWidget* parent = nullptr);

    // Esc and the close box: the steps of "閉じる", ending with Cancel.
    void reject() override;

    // "ファイル保存": copies files the user chooses into the selected day's folder, after
    // confirming; refused while the day is read-only.
    void SaveFilesToDay();
    // "ファイル表示": opens the selected day's folder when it holds anything.
    void OpenDayFolder();
    // "BackUp": saves the shown day if the user agrees, asks for a place, and creates a new
    // backup there or brings the one there up to date, behind the progress dialog.
    void OnBackUp();

private:
    void onCalendarChanged();
    void onClose();
    // Asks about unsaved changes and keeps the window's width; false when the window stays.
    bool settleBeforeClosing();
    void onLaunch();
    // Runs the settings dialog; after a save the launcher list and the colours follow at once.
    void onSettings();
    void onHelp();
};
