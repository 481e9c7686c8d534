#pragma once

#include "app/StartupSteps.h"

#include <QPointer>
#include <QWidget>

// The real windows behind start-up.
class ProgramSteps final : public StartupSteps
{
public:
    bool runSettingsDialog() override;
    bool runLogin(const QString& storedWord) override;
    void runMainWindow() override;
    void showMainWindow() override;

private:
    QPointer<QWidget> m_mainWindow;
};
