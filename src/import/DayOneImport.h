#pragma once

#include "import/ImportedEntry.h"

#include <QByteArray>
#include <QString>

// Day One's JSON export: the .zip it writes, the folder it unpacks to, or one journal's .json
// with its "photos" folder beside it. Each entry's text (Markdown, its backslash escapes
// resolved and its photos named by the files they become), its creation time in the entry's
// own time zone, its weather and its tags; its photos become the day's attachments, looked up
// by name in the archive or the folder and never unpacked anywhere but into the day's folder
// when the import is written. Videos, sound and PDF files are named in the notes.
ImportedEntries ReadDayOneExport(const QByteArray& path);

// `text` with Markdown's backslash escapes resolved ("1\. 項目" is "1. 項目").
QString WithoutMarkdownEscapes(const QString& text);

// Whether `bytes` (the start of a file will do) open like a zip archive.
bool LooksLikeZip(const QByteArray& bytes);
