#pragma once

#include "import/ImportedEntry.h"

#include <QByteArray>

// RedNotebook's data folder: one YAML file per month, named "YYYY-MM.txt", mapping each day
// of the month to its text and its categories (a category without entries is a tag). One
// month file given alone is read the same way. Files of other names (RedNotebook's own
// leftovers such as "2024-01.old.txt") are not months and are passed over.
ImportedEntries ReadRedNotebookData(const QByteArray& path);

// The year and month of a month file's name ("2024-01.txt"), or an invalid date. Months out
// of range give an invalid date too, with `monthName` true.
QDate RedNotebookMonthOf(const QByteArray& fileName, bool* monthName = nullptr);
