/*
 * Writes an import's days into TBdiary inside one immediate transaction. For each DateID,
 * writeDays reads the stored texts with one prepared statement and asks the caller's merge for the
 * texts to keep. It then inserts a new row or updates only the columns that changed, and after
 * each day it reports progress, which may stop the import. WriteImportedDays then commits, or
 * rolls back and empties the list of changed days.
 */
#include "store/DiaryImportWrite.h"

#include "store/SqliteHandles.h"

#include <sqlite3.h>

namespace {

int execute(const SqliteConnection& db, const char* statement)
{
    return sqlite3_exec(db.handle(), statement, nullptr, nullptr, nullptr);
}

// The columns of `texts` that differ from `stored`, by name.
QList<ColumnValue> changedColumns(const StoredTexts& stored, const StoredTexts& texts)
{
    const QStringList names = DiaryTextColumns();
    QList<ColumnValue> columns;
    // Each text is paired with the name at the same index of DiaryTextColumns, so StoredTexts
    // follows that column order.
    for (int i = 0; i < int(texts.size()); ++i) {
        if (texts[i] != stored[i])
            columns.append({names[i], texts[i]});
    }
    return columns;
}

// The days, written inside the transaction; SQLITE_DONE when all went in.
int writeDays(const SqliteConnection& db, const QStringList& dateIds, const ImportMerge& merge,
              const ImportWriteProgress& progress, ImportWritten& written)
{
    SqliteStatement select(db, QStringLiteral("SELECT %1 FROM TBdiary WHERE DateID=?")
                                   .arg(DiaryTextColumns().join(QLatin1Char(','))));
    if (select.prepareResult() != SQLITE_OK)
        return select.prepareResult();
    for (qsizetype done = 0; done < dateIds.size(); ++done) {
        const QString& dateId = dateIds[done];
        int result = select.bindText(1, dateId);
        if (result != SQLITE_OK)
            return result;
        std::optional<StoredTexts> stored;
        result = select.step();
        if (result == SQLITE_ROW) {
            stored.emplace();
            for (int i = 0; i < int(stored->size()); ++i)
                (*stored)[i] = select.columnStoredText(i);
        } else if (result != SQLITE_DONE) {
            return result;
        }
        // The reset lets the statement be bound to the next DateID.
        select.reset();

        // When merge gives nullopt, the day is neither written nor listed as changed.
        if (const std::optional<StoredTexts> texts = merge(dateId, stored)) {
            const QList<ColumnValue> columns =
                stored ? changedColumns(*stored, *texts) : QList<ColumnValue>();
            // An existing row whose merged texts equal the stored ones is neither written nor
            // listed. For example, importing a day that is already unchanged leaves `columns`
            // empty.
            if (!stored || !columns.isEmpty()) {
                int rows = 0;
                const DatabaseOutcome outcome = stored ? UpdateColumns(db, dateId, columns, &rows)
                                                       : InsertStoredTexts(db, dateId, *texts);
                if (!outcome.ok)
                    return outcome.code;
                written.changed.append(dateId);
            }
        }
        // `done + 1` is the number of days handled so far, so it is 1 after the first day. A false
        // answer ends with SQLITE_DONE and `stopped` set, which the caller turns into a rollback.
        if (progress && !progress(done + 1)) {
            written.stopped = true;
            return SQLITE_DONE;
        }
    }
    return SQLITE_DONE;
}

} // namespace

DatabaseOutcome WriteImportedDays(const SqliteConnection& db, const QStringList& dateIds,
                                  const ImportMerge& merge, const ImportWriteProgress& progress,
                                  ImportWritten& written)
{
    written = ImportWritten();
    // The write lock from the start: another writer waits for the whole import or is waited
    // for, and no day is read in one state and written over in another.
    int result = execute(db, "BEGIN IMMEDIATE");
    if (result != SQLITE_OK)
        return {false, result};
    result = writeDays(db, dateIds, merge, progress, written);
    // A failed write and a stop both fall through to the rollback below.
    if (result == SQLITE_DONE && !written.stopped) {
        result = execute(db, "COMMIT");
        if (result == SQLITE_OK)
            return {true, result};
    }
    // The rollback's own result is not used. The changed list is emptied because none of its days
    // stayed written.
    execute(db, "ROLLBACK");
    written.changed.clear();
    // A stop asked for is no failure.
    if (written.stopped && result == SQLITE_DONE)
        return {true, SQLITE_OK};
    return {false, result};
}
