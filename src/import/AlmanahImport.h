#pragma once

#include "import/ImportedEntry.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Almanah's diary.db, unencrypted: every day's text as plain text (bold, italic and links
// dropped, their words kept) and its tags.
ImportedEntries ReadAlmanahDiaryFile(const QByteArray& path);

// The plain text of an entry's stored content: Almanah's XML (its format since 0.8), GTK's
// serialized text buffer (before), or plain text (the first versions). nullopt when the
// content is none of these.
std::optional<QString> AlmanahEntryText(const QByteArray& content);
