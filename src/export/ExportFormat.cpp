/*
 * Maps the four export formats to and from their command-line names, and builds file endings and
 * chooser filters from those names, with Markdown's shorter "md" handled on its own.
 */
#include "export/ExportFormat.h"

QList<ExportFormat> ExportFormats()
{
    return {ExportFormat::Markdown, ExportFormat::Html, ExportFormat::Pdf, ExportFormat::Csv};
}

std::optional<ExportFormat> ExportFormatFromName(const QString& name)
{
    // The name is lowered once, so "HTML" and "Html" both match; "md" is checked separately
    // because it is no format's name.
    const QString lower = name.toLower();
    if (lower == QStringLiteral("md"))
        return ExportFormat::Markdown;
    for (const ExportFormat format : ExportFormats()) {
        if (lower == ExportFormatName(format))
            return format;
    }
    return std::nullopt;
}

QString ExportFormatName(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Markdown:
        return QStringLiteral("markdown");
    case ExportFormat::Html:
        return QStringLiteral("html");
    case ExportFormat::Pdf:
        return QStringLiteral("pdf");
    case ExportFormat::Csv:
        return QStringLiteral("csv");
    }
    return QString();
}

QString ExportFormatSuffix(ExportFormat format)
{
    // Only Markdown's ending differs from its name: ".md", not ".markdown".
    return format == ExportFormat::Markdown ? QStringLiteral(".md")
                                            : QLatin1Char('.') + ExportFormatName(format);
}

QString ExportFormatFilter(ExportFormat format)
{
    // For Pdf the pattern is " (*.pdf)", and the result is "PDF (*.pdf)".
    const QString pattern = QStringLiteral(" (*") + ExportFormatSuffix(format) + QLatin1Char(')');
    switch (format) {
    case ExportFormat::Markdown:
        return QStringLiteral("Markdown") + pattern;
    case ExportFormat::Html:
        return QStringLiteral("HTML") + pattern;
    case ExportFormat::Pdf:
        return QStringLiteral("PDF") + pattern;
    case ExportFormat::Csv:
        return QStringLiteral("CSV") + pattern;
    }
    return QString();
}
