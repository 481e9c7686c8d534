#pragma once

#include "store/DiaryEntry.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <utility>

class SqliteStatement;

// The one table of the diary database. Every operation opens the file, runs one statement
// and closes it again, and returns the SQLite code of the first call that failed, else the
// step's code. User text only ever reaches SQL as a bound value.

// Creates the table and its index, making the file when it is missing, as one transaction so
// that a failure (a full disk) leaves no half-made diary behind. SQLITE_OK or the failing code.
int CreateDiaryDatabase(const QString& databasePath);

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

// Reads the day's texts as stored: 100 with `texts` filled, 101 when there is no row.
int LoadStoredTexts(const QString& databasePath, const QString& dateId, StoredTexts& texts);
// Writes a new row with these texts; 101 on success.
int InsertStoredTexts(const QString& databasePath, const QString& dateId, const StoredTexts& texts);
// Rewrites only the given columns of the day's row, so every other column keeps its bytes;
// 101 on success, `changedRows` receiving how many rows were rewritten.
int UpdateColumns(const QString& databasePath, const QString& dateId,
                  const QList<ColumnValue>& columns, int* changedRows);

// Reads the day's row into `entry` (100 found, 101 none). The texts are replaced only when a
// row came back; `entry.dateId` becomes `dateId` unless the open or prepare failed.
int LoadEntry(const QString& databasePath, const QString& dateId, DiaryEntry& entry);

// Both return 101 on success.
int InsertEntry(const QString& databasePath, const DiaryEntry& entry);
// `changedRows` receives how many rows the update rewrote.
int UpdateEntry(const QString& databasePath, const DiaryEntry& entry, int* changedRows = nullptr);
