#pragma once

#include "import/ImportedEntry.h"

#include <QByteArray>

// Lifeograph's diary file as Lifeograph 2.0 writes it unencrypted ("LIFEOGRAPHDB", format
// 2000): every dated entry, its paragraphs as lines of text (the first is the entry's name),
// in the order of the day. Chapters, entries without a date and entries in the trash are not
// days of the diary: they are named in the notes. An encrypted diary is refused with what to
// do about it.
ImportedEntries ReadLifeographDiary(const QByteArray& path);

// Whether `bytes` (the start of a file will do) open like a Lifeograph diary file.
bool LooksLikeLifeograph(const QByteArray& bytes);
