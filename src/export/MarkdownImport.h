#pragma once

#include "import/ImportedDiary.h"

#include <QByteArray>
#include <QString>

// Our own Markdown export read back (MarkdownExport): one day per "##" heading, every field
// exactly as it was written (escapes, blanks written as references, HTML breaks and the marks
// of LF and CR breaks undone). A day whose section does not have the export's shape is named
// with its line and left out.
ImportedDiary ReadMarkdownExport(const QByteArray& path);

// Whether `bytes` (the start of a file will do) open like our Markdown export.
bool LooksLikeMarkdownExport(const QByteArray& bytes);
