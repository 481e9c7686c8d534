/*
 * Recognises which diary format a path holds and hands it to that format's reader.
 * RecogniseDiarySource looks at a folder's file names, or at a file's first 64 bytes and its name,
 * testing the formats in a fixed order. ReadDiarySource then calls the matching reader and wraps
 * its entries with DiaryOfEntries.
 */
#include "import/DiarySources.h"

#include "files/Paths.h"
#include "files/Subfolders.h"
#include "files/TreeWalks.h"
#include "import/AlmanahImport.h"
#include "import/DailyNotesImport.h"
#include "import/DayOneImport.h"
#include "import/LifeographImport.h"
#include "import/RedNotebookImport.h"
#include "import/SourceFile.h"

#include <sys/stat.h>

namespace {

bool isSqlite(const QByteArray& start)
{
    // The 16-byte SQLite header, with its trailing NUL byte included in the comparison.
    return start.startsWith(QByteArrayLiteral("SQLite format 3\0"));
}

bool isAlmanahName(const QByteArray& name)
{
    return name == "diary.db" || name == "diary.db.encrypted";
}

std::optional<ImportFormat> formatOfFolder(const QByteArray& path)
{
    FolderListing listing(path);
    if (!listing.isOpen())
        return ImportFormat::DailyNotes; // its reader says that it cannot be listed
    bool months = false;
    bool json = false;
    while (listing.next()) {
        if (listing.isFolder())
            continue;
        const QByteArray name = listing.name();
        // A diary.db name wins as soon as it is seen. Month names and JSON files are weighed only
        // after the whole listing, so month files beat JSON files.
        if (isAlmanahName(name))
            return ImportFormat::Almanah;
        bool monthName = false;
        RedNotebookMonthOf(name, &monthName);
        months = months || monthName;
        json = json || (name.toLower().endsWith(".json") && !name.startsWith('.'));
    }
    if (months)
        return ImportFormat::RedNotebook;
    if (json)
        return ImportFormat::DayOne;
    return ImportFormat::DailyNotes;
}

// Almanah's diary is a file in its folder; the folder may be given instead.
QByteArray almanahFile(const QByteArray& path)
{
    struct stat status
    {
    };
    if (stat(path.constData(), &status) != 0 || !S_ISDIR(status.st_mode))
        return path;
    const QByteArray plain = ChildPath(path, "diary.db");
    const QByteArray encrypted = ChildPath(path, "diary.db.encrypted");
    // The encrypted file is chosen only when the plain one is absent and the encrypted one exists.
    // Otherwise the plain path is returned, so a folder holding neither reports the plain file as
    // missing.
    return stat(plain.constData(), &status) != 0 && stat(encrypted.constData(), &status) == 0
               ? encrypted
               : plain;
}

} // namespace

std::optional<ImportFormat> RecogniseDiarySource(const QByteArray& path)
{
    struct stat status
    {
    };
    // A path that does not exist is recognised as no format.
    if (stat(path.constData(), &status) != 0)
        return std::nullopt;
    if (S_ISDIR(status.st_mode))
        return formatOfFolder(path);
    const QByteArray start = ReadFileStart(path, 64);
    const QByteArray name = FileNameOf(path);
    // The first match wins, in this order: zip content, SQLite content or a diary.db name,
    // LooksLikeLifeograph, a month name, a .json name, then a dated note name.
    if (LooksLikeZip(start))
        return ImportFormat::DayOne;
    if (isSqlite(start) || isAlmanahName(name))
        return ImportFormat::Almanah;
    if (LooksLikeLifeograph(start))
        return ImportFormat::Lifeograph;
    bool monthName = false;
    RedNotebookMonthOf(name, &monthName);
    if (monthName)
        return ImportFormat::RedNotebook;
    if (name.toLower().endsWith(".json"))
        return ImportFormat::DayOne;
    if (ParseNoteName(name).dated)
        return ImportFormat::DailyNotes;
    return std::nullopt;
}

ImportedDiary ReadDiarySource(const QByteArray& path, ImportFormat format)
{
    switch (format) {
    case ImportFormat::RedNotebook:
        return DiaryOfEntries(format, ReadRedNotebookData(path));
    case ImportFormat::Lifeograph:
        return DiaryOfEntries(format, ReadLifeographDiary(path));
    case ImportFormat::Almanah:
        return DiaryOfEntries(format, ReadAlmanahDiaryFile(almanahFile(path)));
    case ImportFormat::DayOne:
        return DiaryOfEntries(format, ReadDayOneExport(path));
    case ImportFormat::DailyNotes:
        return DiaryOfEntries(format, ReadDailyNotes(path));
    // These formats have no reader here; the diary returned holds only an unreadable place.
    case ImportFormat::Markdown:
    case ImportFormat::Csv:
        break;
    }
    ImportedDiary diary;
    diary.format = format;
    diary.unreadable.append(
        ImportPlace{ShownPath(path), 0, 0, QStringLiteral("この形式はここでは読めません")});
    return diary;
}
