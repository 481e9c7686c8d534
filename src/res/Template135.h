#pragma once

#include "res/DialogTemplate.h"

// The settings dialog "設定".
extern const DialogTemplate Template135;

// Control ids of the settings dialog.
namespace SettingsId {
enum : int
{
    Close = 2,
    StartYear = 2027,
    Password = 2026,
    PasswordRepeat = 2030,
    Encrypt = 2072,   // the diary encrypted under the login password
    Launcher1 = 2040, // the launcher's five paths, with a "..." picker each
    Launcher2 = 2041,
    Launcher3 = 2042,
    Launcher4 = 2049,
    Launcher5 = 2050,
    Pick1 = 2045,
    Pick2 = 2046,
    Pick3 = 2047,
    Pick4 = 2053,
    Pick5 = 2057,
    ScheduleDays = 2031,
    ScheduleAtStart = 2059,
    ScheduleWhenDue = 2036,
    ScheduleAlways = 2035,
    FontFace = 2051,
    FontSize = 2052,
    TextColour = 2056,
    BodyColour = 2054,
    ResetColours = 2055,
    ReminderDays = 2070,
    Restore = 2038,
    RestoreSettingsToo = 2064,
    Import = 2072,
    DataFolder = 2061,
    SafetyCopies = 2071,
    Version = 2034,
    Save = 2004,
};
}
