#pragma once

#include "store/DiaryEntry.h"

#include <QString>

// Inserts a day that had no row (and says so) or updates the one it had (silently); a failure
// is shown with its SQLite code. Returns true when the entry is on disk: only then may the
// caller clear its changed marks, so a failed save is offered again.
bool SaveEntry(const QString& databasePath, DiaryEntry& entry);
