#pragma once

#include <QString>

// Whether a day could be read, and whether it had a row.
enum class DayLoad
{
    RowFound,
    NoRow,
    Failed,
};

// What reading a day found; `code` is SQLite's result code when the read failed, else 0.
struct DayRead
{
    DayLoad load = DayLoad::Failed;
    int code = 0;
};

// The in-memory copy of the shown day's row and whether the day had a row when loaded.
struct DiaryEntry
{
    QString dateId;
    QString title;
    QString diary; // the body, line breaks as CR LF
    QString weather;
    QString free;
    QString feel;
    DayLoad loadState = DayLoad::NoRow;
};
