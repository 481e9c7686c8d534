#pragma once

#include <QString>

// The windows start-up runs, replaceable so that tests can script them.
class StartupSteps
{
public:
    virtual ~StartupSteps() = default;
    // True when the settings dialog was left with a save, false when cancelled.
    virtual bool runSettingsDialog() = 0;
    // True when the typed password matches the stored verifier.
    virtual bool runLogin(const QString& storedWord) = 0;
    // Runs the main window until it closes.
    virtual void runMainWindow() = 0;
    // A second copy asked this one to come forward.
    virtual void showMainWindow() = 0;
};
