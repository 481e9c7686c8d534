#pragma once

#include "store/DatabaseOutcome.h"
#include "store/DiaryEntry.h"

#include <QList>
#include <QString>
#include <QStringList>

class SqliteConnection;

// Whole days read for an export. Both are ok when every day was read, else fail with the code
// of the call that failed, `days` holding what was read before it.

// The days whose DateID lies between `from` and `to` (both included; an empty bound is
// open), in DateID order, which is date order.
DatabaseOutcome ReadDaysInRange(const SqliteConnection& db, const QString& from, const QString& to,
                                QList<DiaryEntry>& days);

// The days of `dateIds` in DateID order; a DateID without a row is left out.
DatabaseOutcome ReadDaysByDateId(const SqliteConnection& db, QStringList dateIds,
                                 QList<DiaryEntry>& days);
