#include "store/SearchRun.h"

#include "common/AttachmentFolder.h"
#include "common/PathKind.h"
#include "common/TextFields.h"
#include "store/SqliteHandles.h"

#include <sqlite3.h>

int RunSearchQuery(const QString& databasePath, const QString& dataFolder,
                   const SearchRequest& request, const SearchStatement& statement, ResultList& list)
{
    list.clearRows();
    const SqliteConnection db(databasePath, SqliteConnection::ReadOnly);
    if (db.openResult() != SQLITE_OK)
        return 0;
    SqliteStatement select(db, statement.text);
    if (select.prepareResult() != SQLITE_OK)
        return 0;
    for (qsizetype i = 0; i < statement.values.size(); ++i) {
        if (select.bindText(static_cast<int>(i) + 1, statement.values[i]) != SQLITE_OK)
            return 0;
    }

    const int limit = LeadingNumber(request.hitLimit);
    const bool needsFolder = NeedsAttachmentFolder(request);
    int listed = 0;
    while (select.step() == SQLITE_ROW) {
        if (needsFolder) {
            const QString dayFolder =
                dataFolder + QLatin1Char('/') + AttachmentFolderName(select.columnText(0));
            if (GetPathKind(dayFolder) != 2)
                continue;
        }
        ++listed;
        AddResultRow(select, list, QString::number(listed));
        if (listed >= limit)
            break; // later rows are never read
    }
    return listed;
}
