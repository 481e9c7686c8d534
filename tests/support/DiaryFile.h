#pragma once

#include "store/DiaryTable.h"
#include "store/SqliteHandles.h"

#include <sqlite3.h>

// A diary database file written and read the way another program would, not through the
// program's diary object: to set up what a test starts from and to check what it left.

// Makes the file with the diary's table; SQLITE_OK or the failing code.
inline int CreateDiaryDatabase(const QString& path)
{
    const SqliteConnection db(path, SqliteConnection::Create);
    return db.openResult() == SQLITE_OK ? CreateDiaryTable(db) : db.openResult();
}

inline DatabaseOutcome InsertStoredTexts(const QString& path, const QString& dateId,
                                         const StoredTexts& texts)
{
    const SqliteConnection db(path);
    if (db.openResult() != SQLITE_OK)
        return {false, db.openResult()};
    return InsertStoredTexts(db, dateId, texts);
}

// A row with the entry's five texts.
inline DatabaseOutcome InsertEntry(const QString& path, const DiaryEntry& entry)
{
    return InsertStoredTexts(path, entry.dateId,
                             {entry.title, entry.diary, entry.weather, entry.free, entry.feel});
}

// The day's texts into `entry` when it has a row (NULL as empty), its DateID set.
inline DayRead LoadEntry(const QString& path, const QString& dateId, DiaryEntry& entry)
{
    const SqliteConnection db(path);
    if (db.openResult() != SQLITE_OK)
        return {DayLoad::Failed, db.openResult()};
    StoredTexts texts;
    const DayRead read = LoadStoredTexts(db, dateId, texts);
    if (read.load == DayLoad::RowFound) {
        QString* fields[] = {&entry.title, &entry.diary, &entry.weather, &entry.free, &entry.feel};
        for (int i = 0; i < 5; ++i)
            *fields[i] = texts[i].value_or(QString());
    }
    if (read.load != DayLoad::Failed)
        entry.dateId = dateId;
    return read;
}
