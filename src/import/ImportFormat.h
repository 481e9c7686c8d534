#pragma once

#include <QList>
#include <QString>

#include <optional>

// The kinds of diary that can be read in.
enum class ImportFormat
{
    Markdown,    // our own Markdown export
    Csv,         // our own CSV export
    RedNotebook, // its data folder: one YAML file per month
    Lifeograph,  // its diary file, unencrypted
    Almanah,     // its diary.db, unencrypted
    DayOne,      // its JSON export: a .zip, or the unpacked folder
    DailyNotes,  // a folder of one text or Markdown file per day, named by date
};

// Every format, in the order a list offers them.
QList<ImportFormat> ImportFormats();

// The name a command line takes: "markdown" (or "md"), "csv", "rednotebook", "lifeograph",
// "almanah", "dayone" or "notes", in any letter case; nullopt for anything else.
std::optional<ImportFormat> ImportFormatFromName(const QString& name);

// The name above, in lower case.
QString ImportFormatName(ImportFormat format);

// What the format is called where a person reads it (the import's preview, its list of formats,
// the line above text joined into a day): "RedNotebook", "Velquist の CSV 書き出し", ….
QString ImportFormatTitle(ImportFormat format);
