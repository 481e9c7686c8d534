#pragma once

#include "import/ImportFormat.h"
#include "import/ImportedDiary.h"

#include <QByteArray>

#include <optional>

// Reading a diary in: our own Markdown and CSV exports, and the other diary programs' files
// and folders (import/DiarySources.h).

// The format of what is at `path` (the file system's bytes of a file or a folder): our own
// exports by their first line, the others as RecogniseDiarySource tells them. nullopt when
// nothing there is a diary this program reads.
std::optional<ImportFormat> RecogniseImport(const QByteArray& path);

// Reads what is at `path` as `format`, or as the format recognised when none is given. When
// nothing is there or no format fits, the diary has no days and says why.
ImportedDiary ReadImport(const QByteArray& path, std::optional<ImportFormat> format = {});
