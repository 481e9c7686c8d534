#pragma once

#include "store/ResultList.h"

#include <QDate>
#include <QString>

#include <optional>

// The entries written on the month and day of `date` in earlier years: the last `countText`
// years ("3", "5", ... as the years-past box offers them), or every earlier year for "全".
// The bounds are compared as text with the DateIDs, so the year of `date` itself and later
// years never match. No ordering clause: rows come in the order SQLite returns them.
QString YearsPastStatement(QDate date, const QString& countText);

// Empties `list` and fills it with the rows of the years-past statement, numbered 1, 2, ... in
// the order they are read, without a limit. The database is only read; nullopt when it cannot
// be opened (also when it is missing, which creates nothing), else the number of rows listed.
std::optional<int> ListYearsPast(const QString& databasePath, QDate date, const QString& countText,
                                 ResultList& list);
