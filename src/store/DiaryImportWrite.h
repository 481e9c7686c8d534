#pragma once

#include "store/DatabaseOutcome.h"
#include "store/DiaryTable.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class SqliteConnection;

// The write of an import: many days in one transaction, each decided against what the day
// holds at that moment, so that a save made between the preview and the write is never
// written over.

// What to store on the day `dateId`, given its texts as stored (nullopt: no row): the five
// texts, or nullopt to leave the day as it is.
using ImportMerge = std::function<std::optional<StoredTexts>(
    const QString& dateId, const std::optional<StoredTexts>& stored)>;

// Told how many of the days have been written so far; false rolls the whole write back.
using ImportWriteProgress = std::function<bool(qsizetype daysDone)>;

struct ImportWritten
{
    bool stopped = false; // the progress asked to stop: everything was rolled back
    QStringList changed;  // the days whose row was inserted or rewritten, in the order given
};

// Writes `dateIds` as `merge` decides, in one transaction that takes the write lock at once:
// a day without a row is inserted, one with a row has only the columns that differ rewritten.
// Anything that fails, or a stop, rolls back every day. Fails with the code of the first
// call that failed.
DatabaseOutcome WriteImportedDays(const SqliteConnection& db, const QStringList& dateIds,
                                  const ImportMerge& merge, const ImportWriteProgress& progress,
                                  ImportWritten& written);
