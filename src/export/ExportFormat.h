#pragma once

#include <QList>
#include <QString>

#include <optional>

// The forms a diary can be written out in.
enum class ExportFormat
{
    Markdown,
    Html,
    Pdf,
    Csv,
};

// Every format, in the order choosers offer them.
QList<ExportFormat> ExportFormats();

// "markdown" (or "md"), "html", "pdf" or "csv", in any letter case; nullopt for anything else.
std::optional<ExportFormat> ExportFormatFromName(const QString& name);

// The name the command line takes, in lower case.
QString ExportFormatName(ExportFormat format);

// The file name ending, with its dot: ".md", ".html", ".pdf", ".csv".
QString ExportFormatSuffix(ExportFormat format);

// A chooser's name filter, for example "Markdown (*.md)".
QString ExportFormatFilter(ExportFormat format);
