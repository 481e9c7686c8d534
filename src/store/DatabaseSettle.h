#pragma once

#include <QString>

class SqliteConnection;

// Reads from the open database once, which makes SQLite roll back any hot journal a crash left
// beside it. A copy taken afterwards holds only committed data. Failures are left to the copy.
void SettleDatabase(const SqliteConnection& db);

// The same for a database file that is not the diary's own (a backup's), opened and closed
// again here. Does nothing when no file is there.
void SettleDatabaseFile(const QString& path);
