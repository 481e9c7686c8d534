#pragma once

#include "import/ImportedDiary.h"

#include <QByteArray>

#include <optional>

// The other diary programs' sources (everything but our own exports, which the export floor
// reads beside their writers).

// The format of the file or folder at `path` as its content and names show it:
//   a file: a zip archive or a .json file is Day One's, an SQLite database Almanah's, a file
//           opening with "LIFEOGRAPHDB" Lifeograph's, "YYYY-MM.txt" a RedNotebook month, a
//           text file named by a date a daily note;
//   a folder: one holding diary.db is Almanah's, one holding "YYYY-MM.txt" files
//           RedNotebook's, one holding a .json file an unpacked Day One export, any other a
//           folder of daily notes.
// nullopt for a file that is none of these, or when nothing is at `path`.
std::optional<ImportFormat> RecogniseDiarySource(const QByteArray& path);

// Reads `path` as `format` (one of the other programs' formats) and maps its entries.
ImportedDiary ReadDiarySource(const QByteArray& path, ImportFormat format);
