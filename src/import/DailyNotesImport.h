#pragma once

#include "import/ImportedEntry.h"

#include <QByteArray>
#include <QDate>
#include <QTime>

// A folder of daily notes: one text or Markdown file (.txt, .md, .markdown) per day, named by
// its date ("2024-01-31.md", "2024_01_31.md", "20240131.txt"), optionally followed by a time
// ("2024-01-31 0930.md", "2024-01-31T09-30.md"), in the folder or in folders below it. Hidden
// files and folders are passed over and links to folders are not followed. A text file of
// another name is named in the notes. Text that is not UTF-8 is read as CP932 when it is that,
// and said so. One such file given alone is read the same way.
ImportedEntries ReadDailyNotes(const QByteArray& path);

struct NoteName
{
    bool isNote = false; // a text or Markdown file
    bool dated = false;  // named by a date and maybe a time
    QDate date;          // invalid when that date or time does not exist
    QTime time;          // invalid when the name holds none
};

// What the file name `name` says about a note.
NoteName ParseNoteName(const QByteArray& name);
