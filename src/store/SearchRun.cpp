/*
 * Runs a built search statement against the open database. It binds the statement's values, then
 * steps through the rows. In the attachment-folder word modes it drops rows whose day folder fails
 * the path test, and it stops once the hit limit is reached.
 */
#include "store/SearchRun.h"

#include "common/AttachmentFolder.h"
#include "common/PathKind.h"
#include "common/TextFields.h"
#include "store/SqliteHandles.h"

#include <sqlite3.h>

DatabaseOutcome RunSearchQuery(const SqliteConnection& db, const QString& dataFolder,
                               const SearchRequest& request, const SearchStatement& statement,
                               QList<ResultRow>& rows)
{
    SqliteStatement select(db, statement.text);
    if (select.prepareResult() != SQLITE_OK)
        return {false, select.prepareResult()};
    for (qsizetype i = 0; i < statement.values.size(); ++i) {
        // SQLite parameters count from 1, so value i binds to i + 1.
        const int bound = select.bindText(static_cast<int>(i) + 1, statement.values[i]);
        if (bound != SQLITE_OK)
            return {false, bound};
    }

    // The count is tested after each append, so a limit of 0 or below still returns the first
    // counted row.
    const int limit = LeadingNumber(request.hitLimit);
    const bool needsFolder = NeedsAttachmentFolder(request);
    int result;
    while ((result = select.step()) == SQLITE_ROW) {
        if (needsFolder) {
            // The day's folder name is taken from the row's first column.
            const QString dayFolder =
                dataFolder + QLatin1Char('/') + AttachmentFolderName(select.columnText(0));
            // A skipped row is dropped before it is numbered, so the numbers stay consecutive.
            if (GetPathKind(dayFolder) != 2)
                continue;
        }
        rows.append(MakeResultRow(select, QString::number(rows.size() + 1)));
        if (rows.size() >= limit)
            return {true, SQLITE_ROW}; // later rows are never read
    }
    // The loop ended on something other than a row, either the end of the rows or an error code.
    return DatabaseOutcome::ofLastStep(result);
}
