#pragma once

#include "import/ImportedDiary.h"

#include <QByteArray>

// Our own CSV export read back (CsvExport): one day per record, every field exactly as it was
// written, the formula guard's apostrophe taken away again. A file saved again by a
// spreadsheet in CP932 is read as that, and said so. Records that cannot be read, dates that
// are not days and days given twice are named with their line.
ImportedDiary ReadCsvExport(const QByteArray& path);

// Whether `bytes` (the start of a file will do) open like our CSV export: its heading row,
// with or without the byte-order mark.
bool LooksLikeCsvExport(const QByteArray& bytes);
