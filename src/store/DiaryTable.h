#pragma once

#include "store/DatabaseOutcome.h"
#include "store/DiaryEntry.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <utility>

class SqliteConnection;
class SqliteStatement;

// The one table of the diary database. Each operation runs on a connection the diary opened;
// a failure carries the SQLite code of the first call that failed. User text only ever reaches
// SQL as a bound value.

// Creates the table and its index as one transaction, so that a failure (a full disk) leaves no
// half-made diary behind. SQLITE_OK or the failing code.
int CreateDiaryTable(const SqliteConnection& db);

// The two schema statements, in the order they run.
QString DiaryTableSchema();
QString DiaryIndexSchema();

// The five texts of a day, named so that a table with its columns in another order, or with
// more of them, is read and written alike.
QStringList DiaryTextColumns();
// Takes those five texts into `entry` from `row`, where they stand in that order from
// `firstColumn` on.
void TakeDiaryTexts(const SqliteStatement& row, int firstColumn, DiaryEntry& entry);

// A day's five texts exactly as stored, in DiaryTextColumns() order; nullopt is NULL.
using StoredTexts = std::array<std::optional<QString>, 5>;
// One column to write and its value (nullopt writes NULL).
using ColumnValue = std::pair<QString, std::optional<QString>>;

// Reads the day's texts as stored, filling `texts` when the day has a row.
DayRead LoadStoredTexts(const SqliteConnection& db, const QString& dateId, StoredTexts& texts);
// Writes a new row with these texts.
DatabaseOutcome InsertStoredTexts(const SqliteConnection& db, const QString& dateId,
                                  const StoredTexts& texts);
// Rewrites only the given columns of the day's row, so every other column keeps its bytes;
// `changedRows` receives how many rows were rewritten.
DatabaseOutcome UpdateColumns(const SqliteConnection& db, const QString& dateId,
                              const QList<ColumnValue>& columns, int* changedRows);
