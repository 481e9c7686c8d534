#pragma once

#include "store/DatabaseOutcome.h"
#include "store/ResultList.h"
#include "store/SearchQuery.h"
#include "store/SearchRequest.h"

class SqliteConnection;

// The rows of `statement` as the result list shows them, numbered 1, 2, ... as they are read;
// reading stops at the request's hit limit. In word modes 2 and 3 a row counts only when its
// day's attachment folder exists in `dataFolder` (empty or not); a skipped row uses no number.
// Ok when every row needed was read, else fails with the code of the call that failed.
DatabaseOutcome RunSearchQuery(const SqliteConnection& db, const QString& dataFolder,
                               const SearchRequest& request, const SearchStatement& statement,
                               QList<ResultRow>& rows);
