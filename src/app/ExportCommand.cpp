/*
 * Carries out --export. The data folder and its database are checked, and an output inside the
 * folder is refused before any password is asked. The chosen days are then read and written in the
 * requested format, either to a file or to standard output, and a summary line ends the run. The
 * output name "-" alone selects standard output, and it also decides where the summary goes and
 * how the output is named in messages.
 */
#include "app/ExportCommand.h"

#include "common/DataFolder.h"
#include "common/LookSettings.h"
#include "common/PathBytes.h"
#include "common/ProfileFile.h"
#include "export/DiaryExport.h"
#include "export/ExportDestination.h"
#include "export/ExportText.h"
#include "store/Diary.h"

#include <QTextStream>

#include <unistd.h>

namespace {

bool toStandardOutput(const ExportRequest& request)
{
    // Only the exact name "-" means standard output; "./-" still names a file.
    return request.output == QStringLiteral("-");
}

bool isInsideDataFolder(const ExportRequest& request, const DataFolder& folder)
{
    // Standard output is never inside the folder, so it skips the path check.
    return !toStandardOutput(request) &&
           IsInsideDataFolder(PathBytesOfText(request.output), folder);
}

QString outputName(const ExportRequest& request)
{
    return toStandardOutput(request) ? QStringLiteral("標準出力") : ShownText(request.output);
}

} // namespace

int RunExportCommand(const ExportRequest& request, const QString& documents, PasswordPrompt& prompt,
                     QTextStream& out, QTextStream& err)
{
    const std::optional<DataFolder> found = CommandDataFolder(request.dataFolder, documents, err);
    if (!found)
        return ExitDataUnusable;
    const DataFolder& folder = *found;
    if (const int checked = CheckCommandDatabase(folder, err); checked != ExitDone)
        return checked;
    // Refused before the password is asked, so a wrong output never prompts.
    if (isInsideDataFolder(request, folder)) {
        err << InsideDataFolderText(ShownText(request.output)) << '\n';
        return ExitBadArguments;
    }

    if (const int checked = CheckCommandPassword(folder, prompt, err); checked != ExitDone)
        return checked;

    // No window waits here: another program's write is waited out as long as any would take.
    const Diary diary(folder, Diary::PatientBusyWaitMs);
    const DiaryRead<QList<DiaryEntry>> read = diary.daysInRange(request.from, request.to);
    if (!read.ok()) {
        err << QStringLiteral("データベースを読めません。エラー番号： %1\n").arg(read.error().code);
        return ExitDataUnusable;
    }
    const QList<DiaryEntry>& days = read.value();

    const ExportTarget target{request.output, folder.path(),
                              ReadLookSettings(ProfileFile(folder.settingsFile()))};
    // Passed only to ExportDiary, and flushed so the notice shows before the wait it announces.
    const auto waitingForReader = [&err, &request] {
        err << QStringLiteral("名前付きパイプ %1 を読むプログラムを待っています…（やめるには "
                              "Ctrl+C）\n")
                   .arg(ShownText(request.output));
        err.flush();
    };
    // With "-", the diary goes straight to descriptor STDOUT_FILENO rather than through `out`, and
    // the summary then goes to `err`.
    const ExportOutcome outcome =
        toStandardOutput(request)
            ? ExportDiaryToDescriptor(request.format, days, target, STDOUT_FILENO)
            : ExportDiary(request.format, days, target, {}, waitingForReader);
    if (outcome.end != ExportEnd::Done) {
        err << QStringLiteral("%1 に書き出せませんでした：%2\n")
                   .arg(outputName(request), outcome.error);
        return ExitWriteFailed;
    }
    // Standard output holds the diary alone.
    QTextStream& summary = toStandardOutput(request) ? err : out;
    // Counted from the days read; for example, 3 days give "3日分を書き出しました…".
    const ExportTotals totals = CountExport(days);
    summary << QStringLiteral("%1日分を書き出しました（文字数 %2）：%3\n")
                   .arg(totals.days)
                   .arg(totals.characters)
                   .arg(outputName(request));
    return ExitDone;
}
