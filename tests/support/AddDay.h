#pragma once

#include "support/DiaryFile.h"

#include <QTest>

#include <sqlite3.h>

// Writes one day into the diary `database`: `title` and `diary` (the body), and 天候, 枠1 and
// 枠2 as `rest` has them.
inline void AddDay(const QString& database, const QString& dateId, const QString& title,
                   const QString& diary = QString(), DiaryEntry rest = DiaryEntry())
{
    rest.dateId = dateId;
    rest.title = title;
    rest.diary = diary;
    QCOMPARE(InsertEntry(database, rest).code, SQLITE_DONE);
}
