/*
 * Picks how to read a path in and reads it. Our own CSV and Markdown exports are told by their
 * first 64 bytes, and anything else is left to RecogniseDiarySource. Reading dispatches on the
 * format; a missing path or an unknown format becomes a single unreadable place with no days.
 */
#include "export/DiaryImport.h"

#include "export/CsvImport.h"
#include "export/MarkdownImport.h"
#include "import/DiarySources.h"
#include "import/SourceFile.h"

#include <sys/stat.h>

std::optional<ImportFormat> RecogniseImport(const QByteArray& path)
{
    const QByteArray start = ReadFileStart(path, 64);
    if (LooksLikeCsvExport(start))
        return ImportFormat::Csv;
    if (LooksLikeMarkdownExport(start))
        return ImportFormat::Markdown;
    return RecogniseDiarySource(path);
}

ImportedDiary ReadImport(const QByteArray& path, std::optional<ImportFormat> format)
{
    struct stat status
    {
    };
    // stat only checks that something exists; a folder passes as well, since diary sources may be
    // folders.
    if (stat(path.constData(), &status) != 0) {
        ImportedDiary nothing;
        nothing.unreadable.append(ImportPlace{ShownPath(path), 0, 0, QStringLiteral("ありません")});
        return nothing;
    }
    if (!format)
        format = RecogniseImport(path);
    if (!format) {
        ImportedDiary unknown;
        unknown.unreadable.append(ImportPlace{
            ShownPath(path), 0, 0, QStringLiteral("取り込める日記の形式として認識できません")});
        return unknown;
    }
    switch (*format) {
    case ImportFormat::Csv:
        return ReadCsvExport(path);
    case ImportFormat::Markdown:
        return ReadMarkdownExport(path);
    default:
        return ReadDiarySource(path, *format);
    }
}
