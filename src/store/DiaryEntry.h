#pragma once

#include <QString>

// SQLite's "row" and "done" results double as the load states of a day.
constexpr int LoadStateRowFound = 100;
constexpr int LoadStateNoRow = 101;

// The in-memory copy of the shown day's row and whether the day had a row when loaded.
struct DiaryEntry
{
    QString dateId;
    QString title;
    QString diary; // the body, line breaks as CR LF
    QString weather;
    QString free;
    QString feel;
    int loadState = LoadStateNoRow;
};
