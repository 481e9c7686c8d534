#pragma once

#include "import/ImportFormat.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// What reading another diary (or one of our own exports) gives: the days to write, each with
// the diary's five fields, and every place that could not be read. Nothing has been written
// anywhere yet; a preview shows this and a writer takes the days from it.

// A place in a source: a file and, where known, the line and the character in it.
struct ImportPlace
{
    QString file;   // the path as a person reads it (names that are not UTF-8 decoded as CP932)
    int line = 0;   // from 1; 0 when the place is the file as a whole
    int column = 0; // from 1, in characters; 0 when only the line is known
    QString reason; // in Japanese

    // "file:line:column: reason", leaving out what is not known.
    QString text() const;
};

// A file to copy into the day's attachment folder, read only when it is copied.
struct ImportAttachment
{
    QString name;            // its name there: one plain name, checked when it was read
    QByteArray sourcePath;   // the file, or the zip archive that holds it
    QByteArray archiveEntry; // the entry inside the archive; empty for a plain file
    qint64 size = 0;         // bytes
};

// One day: its date and the texts of its five fields, line breaks as CR LF except where the
// source is our own export, which gives back each field exactly as it was written.
struct ImportedDay
{
    QDate date;
    QString title;
    QString diary; // the body
    QString weather;
    QString free; // 枠1
    QString feel; // 枠2
    QList<ImportAttachment> attachments;
};

struct ImportedDiary
{
    std::optional<ImportFormat> format; // nullopt when no format was recognised
    QList<ImportedDay> days;            // in date order, each date once
    // Left out: files, entries or days that could not be read, each with why. When nothing
    // at all could be read (not this format, an encrypted diary, a file too large), `days` is
    // empty and the first place says why.
    QList<ImportPlace> unreadable;
    // Read, with something the reader should know (text read as CP932, an unknown time zone,
    // entries a diary program keeps outside its days).
    QList<ImportPlace> notes;

    // The first and last day; invalid dates when there are no days.
    QDate firstDate() const { return days.isEmpty() ? QDate() : days.first().date; }
    QDate lastDate() const { return days.isEmpty() ? QDate() : days.last().date; }
};
