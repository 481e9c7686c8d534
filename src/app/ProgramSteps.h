#pragma once

#include "app/StartupSteps.h"

#include <QPointer>
#include <QWidget>

class CVelquistDlg;

// The real windows behind start-up.
class ProgramSteps final : public StartupSteps
{
public:
    bool runSettingsDialog(Diary& diary) override;
    bool runLogin(const QString& storedWord) override;
    std::optional<SealOutcome> runUnlock(Diary& diary) override;
    void runMainWindow(Diary& diary) override;
    void rerunRestore(Diary& diary, const QString& backupFolder, bool settingsToo) override;
    void bringForward() override;
    void endSession() override;

private:
    // The window start-up runs now; a message box over it is found as the active modal widget.
    QPointer<QWidget> m_current;
    QPointer<CVelquistDlg> m_mainWindow;
};
