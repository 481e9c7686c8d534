#include "export/DiaryExport.h"

#include "export/CsvExport.h"
#include "export/HtmlExport.h"
#include "export/MarkdownExport.h"
#include "export/PdfExport.h"

#include <QFileInfo>
#include <QSaveFile>

namespace {

WriteEnd writeFormat(ExportFormat format, const QList<DiaryEntry>& days, const ExportTarget& target,
                     QIODevice& device, const ExportProgress& progress)
{
    switch (format) {
    case ExportFormat::Markdown:
        return WriteTextExport(MarkdownExport(), days, device, progress);
    case ExportFormat::Html: {
        const HtmlExport html(target.look, QFileInfo(target.dataFolder).absoluteFilePath(),
                              QFileInfo(target.outputPath).absolutePath());
        return WriteTextExport(html, days, device, progress);
    }
    case ExportFormat::Pdf:
        return WritePdfExport(days, target.look, device, progress);
    case ExportFormat::Csv:
        return WriteTextExport(CsvExport(), days, device, progress);
    }
    return WriteEnd::WriteFailed;
}

} // namespace

ExportOutcome ExportDiary(ExportFormat format, const QList<DiaryEntry>& days,
                          const ExportTarget& target, const ExportProgress& progress)
{
    QSaveFile file(target.outputPath);
    if (!file.open(QIODevice::WriteOnly))
        return {ExportEnd::Failed, file.errorString()};
    switch (writeFormat(format, days, target, file, progress)) {
    case WriteEnd::Done:
        break;
    case WriteEnd::Stopped:
        file.cancelWriting();
        return {ExportEnd::Cancelled, QString()};
    case WriteEnd::WriteFailed:
        file.cancelWriting();
        return {ExportEnd::Failed, file.errorString()};
    }
    if (!file.commit())
        return {ExportEnd::Failed, file.errorString()};
    return {ExportEnd::Done, QString()};
}
