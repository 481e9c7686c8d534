#pragma once

#include "store/DiaryEntry.h"

#include <QList>
#include <QString>

// A small diary that holds what an export must carry through unchanged: Japanese text, CR LF
// bodies with empty lines, quotes, "<", "&", commas, Markdown markup, empty and NULL columns
// and a body of 100,000 characters.
namespace ExportFixture {

// The 100,000-character body of 2024/05/07.
QString LongBody();

// Writes the fixture database (the file must not exist); false when SQLite refused.
bool WriteDatabase(const QString& path);

// The fixture's days as the database gives them back (NULL read as empty), in date order.
QList<DiaryEntry> Days();

} // namespace ExportFixture
