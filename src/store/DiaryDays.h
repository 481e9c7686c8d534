#pragma once

#include "store/DatabaseOutcome.h"

#include <QDate>
#include <QList>
#include <QString>

class SqliteConnection;

// What the diary holds on one day: something written in any field, and a title that is more
// than white space (which makes a day after today a schedule entry).
struct DiaryDay
{
    QDate date;
    bool written = false;
    bool titled = false;
};

// The days from `first` to `last` that have a row, by one query over the DateID index; a row
// whose fields are all empty is listed as neither written nor titled. Fails with the code of
// the first call that failed.
DatabaseOutcome ReadDiaryDays(const SqliteConnection& db, QDate first, QDate last,
                              QList<DiaryDay>& days);

// A year of the diary: the days with something written, and the characters of their bodies.
struct DiaryYear
{
    int writtenDays = 0;
    qint64 bodyCharacters = 0;
};

// Reads the year's rows once; the characters are counted as CountCharacters does. Ends as
// ReadDiaryDays does.
DatabaseOutcome ReadDiaryYear(const SqliteConnection& db, int year, DiaryYear& summary);
