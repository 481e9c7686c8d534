#pragma once

#include "import/ImportedDiary.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

// One entry as another diary program keeps it (a day of RedNotebook, an entry of Lifeograph,
// Almanah or Day One, a daily note), before the mapping to our five fields.
struct ImportedEntry
{
    QDate date;
    QTime time;   // when the source tells the time of day; invalid otherwise
    QString text; // as the source holds it, with its own line breaks
    QString weather;
    QStringList tags; // tags and categories, in the source's order
    QList<ImportAttachment> attachments;
};

// What a reader of another diary program found: its entries, and the places it left out or
// has something to say about, as ImportedDiary holds them.
struct ImportedEntries
{
    QList<ImportedEntry> entries;
    QList<ImportPlace> unreadable;
    QList<ImportPlace> notes;
};

// The mapping every other diary program's entries share, one day per date in date order:
//   タイトル  the first line of the text that holds more than blanks (a Markdown heading without
//            its "#" marks), or of the next entry of the day when it has none;
//   本文     the text, line breaks as CR LF;
//   天候     the weather, when the source keeps one;
//   枠1      the tags and categories;
//   枠2      nothing.
// Several entries on one day are joined in one body in time order (entries without a time
// first, in the source's order), each under its time when it has one, an empty line between
// them; their different weathers and tags are joined by "、", and their attachments kept.
QList<ImportedDay> DaysOfEntries(QList<ImportedEntry> entries);

// The diary of what a reader of `format` found, its entries mapped as above.
ImportedDiary DiaryOfEntries(ImportFormat format, ImportedEntries found);

// The title the mapping takes from `text`, described above.
QString TitleOfText(const QString& text);

// `text` with every line break (CR LF, LF or a lone CR) as CR LF, the diary's own.
QString WithCrLf(const QString& text);
