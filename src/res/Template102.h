#pragma once

#include "res/DialogTemplate.h"

// The main window: calendar, the day's five fields, launcher, action buttons and the result
// list in its lower part.
extern const DialogTemplate MainWindowTemplate;

// Control ids of the main window.
namespace MainId {
enum : int
{
    Weather = 2000,
    Free = 2037,
    Body = 1003,
    Feel = 2041,
    Title = 2013,
    EditRadio = 2033,
    ReadOnlyRadio = 2034,
    Save = 2004,
    Minimise = 2014,
    Close = 2024,
    ScheduleList = 2057,
    ToggleResults = 2002,
    Search = 2018,
    Calendar = 2009,
    ResultList = 2010,
    Launcher = 2045,
    Launch = 2039,
    SaveFiles = 2005,
    OpenFiles = 2008,
    Settings = 2032,
    BackUp = 2035,
    Help = 57667,
    FreeLabel = 2066,
    YearsPastButton = 2068,
    YearsPastLabel = 2067,
    YearsPastBox = 2058,
    CharacterCount = 2070,
};
}
