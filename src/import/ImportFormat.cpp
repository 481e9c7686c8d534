/*
 * Names and titles the import formats: ImportFormats gives the offered order, ImportFormatFromName
 * maps a typed name back by comparing it with ImportFormatName for each listed format, and
 * ImportFormatTitle gives the text a person sees.
 */
#include "import/ImportFormat.h"

QList<ImportFormat> ImportFormats()
{
    return {ImportFormat::Markdown,   ImportFormat::Csv,     ImportFormat::RedNotebook,
            ImportFormat::Lifeograph, ImportFormat::Almanah, ImportFormat::DayOne,
            ImportFormat::DailyNotes};
}

std::optional<ImportFormat> ImportFormatFromName(const QString& name)
{
    // Letter case is ignored only because every ImportFormatName result is lower case, so "DayOne"
    // becomes "dayone" and finds ImportFormat::DayOne.
    const QString lower = name.toLower();
    // "md" is an extra spelling for Markdown that ImportFormatName never returns.
    if (lower == QStringLiteral("md"))
        return ImportFormat::Markdown;
    // A format left out of ImportFormats can't be found by name here, even though ImportFormatName
    // has a name for it.
    for (const ImportFormat format : ImportFormats()) {
        if (lower == ImportFormatName(format))
            return format;
    }
    return std::nullopt;
}

QString ImportFormatName(ImportFormat format)
{
    switch (format) {
    case ImportFormat::Markdown:
        return QStringLiteral("markdown");
    case ImportFormat::Csv:
        return QStringLiteral("csv");
    case ImportFormat::RedNotebook:
        return QStringLiteral("rednotebook");
    case ImportFormat::Lifeograph:
        return QStringLiteral("lifeograph");
    case ImportFormat::Almanah:
        return QStringLiteral("almanah");
    case ImportFormat::DayOne:
        return QStringLiteral("dayone");
    case ImportFormat::DailyNotes:
        return QStringLiteral("notes");
    }
    // Reached only by a value outside the listed enumerators.
    return QString();
}

QString ImportFormatTitle(ImportFormat format)
{
    switch (format) {
    case ImportFormat::Markdown:
        return QStringLiteral("Velquist の Markdown 書き出し");
    case ImportFormat::Csv:
        return QStringLiteral("Velquist の CSV 書き出し");
    case ImportFormat::RedNotebook:
        return QStringLiteral("RedNotebook");
    case ImportFormat::Lifeograph:
        return QStringLiteral("Lifeograph");
    case ImportFormat::Almanah:
        return QStringLiteral("Almanah");
    case ImportFormat::DayOne:
        return QStringLiteral("Day One");
    case ImportFormat::DailyNotes:
        return QStringLiteral("日付名のファイル");
    }
    // Reached only by a value outside the listed enumerators.
    return QString();
}
