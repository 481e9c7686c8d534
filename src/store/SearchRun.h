#pragma once

#include "store/ResultList.h"
#include "store/SearchQuery.h"
#include "store/SearchRequest.h"

// Empties `list` and fills it with the rows of `statement` from the diary database at
// `databasePath`, numbered 1, 2, ... as they are read; the database is only read, and a missing
// one is not created. Stops reading at the request's hit limit.
// In word modes 2 and 3 a row counts only when its day's attachment folder exists in
// `dataFolder` (empty or not); a skipped row uses no number. Returns the number of rows listed: 0
// also when the database cannot be opened or SQLite refuses the statement.
int RunSearchQuery(const QString& databasePath, const QString& dataFolder,
                   const SearchRequest& request, const SearchStatement& statement,
                   ResultList& list);
