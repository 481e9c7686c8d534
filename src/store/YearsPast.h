#pragma once

#include "store/DatabaseOutcome.h"
#include "store/ResultList.h"

#include <QDate>
#include <QString>

// The entries written on the month and day of `date` in earlier years: the last `countText`
// years ("3", "5", ... as the years-past box offers them), or every earlier year for "全".
// The bounds are compared as text with the DateIDs, so the year of `date` itself and later
// years never match. No ordering clause: rows come in the order SQLite returns them.
QString YearsPastStatement(QDate date, const QString& countText);

class SqliteConnection;

// The rows of the years-past statement as the result list shows them, numbered 1, 2, ... in
// the order they are read, without a limit. Fails with the code of the call that failed.
DatabaseOutcome ListYearsPast(const SqliteConnection& db, QDate date, const QString& countText,
                              QList<ResultRow>& rows);
