#pragma once

#include "store/SealOutcome.h"

#include <QString>

#include <optional>

class Diary;

// The windows start-up runs, replaceable so that tests can script them.
class StartupSteps
{
public:
    virtual ~StartupSteps() = default;
    // True when the settings dialog was left with a save, false when cancelled. Its restore
    // goes into `diary`.
    virtual bool runSettingsDialog(Diary& diary) = 0;
    // True when the typed password matches the stored verifier.
    virtual bool runLogin(const QString& storedWord) = 0;
    // The login of an encrypted diary: the typed password unlocks `diary`. How the unlock
    // ended, or nullopt when the login was cancelled.
    virtual std::optional<SealOutcome> runUnlock(Diary& diary) = 0;
    // Runs the main window on `diary` until it closes.
    virtual void runMainWindow(Diary& diary) = 0;
    // Runs again, from `backupFolder` into `diary`, a restore that did not finish (RunRestore).
    virtual void rerunRestore(Diary& diary, const QString& backupFolder, bool settingsToo) = 0;
    // A second copy asked this one to come forward: whichever window start-up shows now (the
    // settings dialog, the login or the main window) is restored and raised.
    virtual void bringForward() = 0;
    // The session ends (SIGTERM, logout): unsaved text is kept for the next start and every
    // open window closes without asking.
    virtual void endSession() = 0;
};
