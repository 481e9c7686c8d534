#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

// The diary database of Almanah (a GNOME diary program), read for an import. SQLite stays in
// the store; the import makes text of what is read here.

// One day of Almanah's diary.
struct AlmanahEntry
{
    int year = 0;
    int month = 0;
    int day = 0;
    QByteArray content; // as stored: Almanah's XML, GTK's serialized text buffer or plain text
    QStringList tags;   // in the order they were given
};

struct AlmanahRead
{
    enum class End
    {
        Read,
        NotAlmanah, // a database, but without Almanah's table of entries
        Unfinished, // a write of Almanah's was cut short: its journal must be rolled back first
        Failed,     // `code` is SQLite's
    };
    End end = End::Failed;
    int code = 0;
    QList<AlmanahEntry> entries; // in date order
};

// Reads Almanah's diary at `path` (the file system's bytes) without changing it: it is opened
// read-only, so a journal left by a crash is reported as a failure, not rolled back, and
// nothing in the file runs but plain reads.
AlmanahRead ReadAlmanahDiary(const QByteArray& path);
