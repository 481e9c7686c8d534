#pragma once

#include "store/DiaryEntry.h"

#include <QString>
#include <QStringList>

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

// Reads the day's row into `entry` (100 found, 101 none). The texts are replaced only when a
// row came back; `entry.dateId` becomes `dateId` unless the open or prepare failed.
int LoadEntry(const QString& databasePath, const QString& dateId, DiaryEntry& entry);

// Both return 101 on success.
int InsertEntry(const QString& databasePath, const DiaryEntry& entry);
// `changedRows` receives how many rows the update rewrote.
int UpdateEntry(const QString& databasePath, const DiaryEntry& entry, int* changedRows = nullptr);
