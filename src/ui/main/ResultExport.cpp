// Writing the days of the result list out of the program.
#include "ui/main/ResultExport.h"

#include "common/Choosers.h"
#include "common/DataFolder.h"
#include "common/LookSettings.h"
#include "common/Messages.h"
#include "common/PathKind.h"
#include "common/ProfileFile.h"
#include "common/Settings.h"
#include "export/DiaryExport.h"
#include "export/ExportDestination.h"
#include "export/ExportText.h"
#include "store/Diary.h"
#include "ui/DiaryFailure.h"
#include "ui/SettingsWriteFailure.h"
#include "ui/dialogs/CDlgExportProgress.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The format last chosen, offered first next time; Markdown until one was.
ExportFormat rememberedFormat(const ProfileFile& profile)
{
    return ExportFormatFromName(Settings::exportFormat(profile)).value_or(ExportFormats().first());
}

void rememberFormat(ProfileFile& profile, ExportFormat format)
{
    if (!Settings::setExportFormat(profile, ExportFormatName(format)))
        TellSettingsNotWritten(profile);
}

// A name typed with one of the formats' endings says the format, whatever type was left chosen.
std::optional<ExportFormat> formatOfName(const QString& path)
{
    for (const ExportFormat format : ExportFormats()) {
        if (path.endsWith(ExportFormatSuffix(format), Qt::CaseInsensitive))
            return format;
    }
    return std::nullopt;
}

// The chosen file with the format's ending.
QString outputPath(const QString& chosen, ExportFormat format)
{
    if (chosen.endsWith(ExportFormatSuffix(format), Qt::CaseInsensitive))
        return chosen;
    return chosen + ExportFormatSuffix(format);
}

// False when the user would rather not replace a file that only the added ending names (the
// chooser asked about the name as typed).
bool mayWrite(const QString& chosen, const QString& path)
{
    if (path == chosen || GetPathKind(path) == 0)
        return true;
    return ShowMessage(QStringLiteral("%1 は既にあります。\n置き換えますか？").arg(path),
                       ApplicationName(), MessageIcon::Question,
                       MessageButtons::YesNo) == MessageAnswer::Yes;
}

} // namespace

void ExportListedDays(const QStringList& dateIds, const Diary& diary, ProfileFile& profile,
                      QWidget* parent)
{
    const DataFolder& dataFolder = diary.folder();
    QStringList filters;
    for (const ExportFormat format : ExportFormats())
        filters.append(ExportFormatFilter(format));
    const ExportFormat offered = rememberedFormat(profile);
    const QString start = QFileInfo(dataFolder.path()).absolutePath() + QStringLiteral("/日記") +
                          ExportFormatSuffix(offered);
    const std::optional<SaveChoice> choice =
        Choosers::current().chooseFileToSave(QStringLiteral("書き出し"), start, filters,
                                             static_cast<int>(ExportFormats().indexOf(offered)));
    if (!choice)
        return;
    const ExportFormat format =
        formatOfName(choice->path)
            .value_or(ExportFormats().value(choice->filter, ExportFormats().first()));
    const QString path = outputPath(choice->path, format);
    if (IsInsideDataFolder(QFile::encodeName(path), dataFolder)) {
        ShowMessage(InsideDataFolderText(path), ApplicationName(), MessageIcon::Exclamation);
        return;
    }
    if (!mayWrite(choice->path, path))
        return;
    rememberFormat(profile, format);

    const std::optional<QList<DiaryEntry>> read = ReadOrTell(
        QStringLiteral("日記を読めません。"), [&] { return diary.daysByDateId(dateIds); });
    if (!read)
        return;
    const QList<DiaryEntry>& days = *read;

    ExportOutcome outcome;
    {
        CDlgExportProgress progress(path, days.size(), parent);
        progress.show();
        const ExportTarget target{path, dataFolder.path(), ReadLookSettings(profile)};
        outcome = ExportDiary(format, days, target,
                              [&progress](qsizetype written) { return progress.advance(written); });
    }
    switch (outcome.end) {
    case ExportEnd::Done: {
        const ExportTotals totals = CountExport(days);
        ShowMessage(QStringLiteral("%1日分を書き出しました（文字数 %2）。\n%3")
                        .arg(totals.days)
                        .arg(totals.characters)
                        .arg(path),
                    ApplicationName(), MessageIcon::Information);
        break;
    }
    case ExportEnd::Cancelled: // the user pressed 中止 and knows; the old file, if any, stays
        break;
    case ExportEnd::Failed:
        ShowMessage(QStringLiteral("書き出せませんでした。\n%1\n%2").arg(path, outcome.error),
                    ApplicationName(), MessageIcon::Exclamation);
        break;
    }
}
