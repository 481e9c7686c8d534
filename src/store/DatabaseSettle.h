#pragma once

#include <QString>

// Opens the database at `path` and reads from it once, which makes SQLite roll back any hot
// journal a crash left beside it, then closes it again. A copy taken afterwards holds only
// committed data. Does nothing when no file is there; failures are left to the copy.
void SettleDatabase(const QString& path);
