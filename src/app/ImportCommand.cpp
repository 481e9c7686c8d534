/*
 * Carries out --import. It opens the data folder's diary with its password, reads the source, and
 * prints a preview of what would change before deciding anything. It stops without writing when
 * the source has no days or unreadable parts, when days need --join or --skip, on a dry run, or
 * when the window holds the same diary. Otherwise ImportJob writes the days, keeping the diary as
 * it was under `safetyRoot`.
 */
#include "app/ImportCommand.h"

#include "app/CommandDiary.h"
#include "app/SingleInstance.h"
#include "common/Clock.h"
#include "common/Dates.h"
#include "common/Messages.h"
#include "common/PathBytes.h"
#include "common/ProfileFile.h"
#include "common/Settings.h"
#include "common/TextFields.h"
#include "export/DiaryImport.h"
#include "export/ImportText.h"
#include "files/ImportJob.h"
#include "files/ImportPreview.h"
#include "store/Diary.h"

#include <QFileInfo>
#include <QTextStream>

namespace {

// The diary's first year, 0 when none that counts is set.
int startYear(const DataFolder& folder)
{
    const QString year = Settings::year(ProfileFile(folder.settingsFile()));
    // A year that IsValidStartYear rejects against the current year gives 0, the same as no year
    // set.
    return IsValidStartYear(year, CurrentDate().year()) ? LeadingNumber(year) : 0;
}

// Whether the window's diary is the one in `folder`: the window always opens the usual one.
bool isTheWindowsDiary(const DataFolder& folder, const QString& documents)
{
    if (documents.isEmpty())
        return false;
    const QString usual = QFileInfo(DataFolder(documents).path()).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, hence the emptiness check.
    // Comparing canonical paths also matches a --data that reaches the usual folder through a link
    // or another spelling.
    return !usual.isEmpty() && usual == QFileInfo(folder.path()).canonicalFilePath();
}

} // namespace

int RunImportCommand(const ImportRequest& request, const QString& documents,
                     const QString& safetyRoot, PasswordPrompt& prompt, QTextStream& out,
                     QTextStream& err)
{
    const std::optional<DataFolder> found = CommandDataFolder(request.dataFolder, documents, err);
    if (!found)
        return ExitDataUnusable;
    const DataFolder& folder = *found;
    Diary diary(folder, Diary::PatientBusyWaitMs);
    if (const int refused = OpenDiaryForCommand(diary, prompt, err); refused != ExitDone)
        return refused;

    const ImportedDiary source = ReadImport(PathBytesOfText(request.source), request.format);
    const DiaryRead<ImportPreview> preview =
        PreviewImport(diary, source, startYear(folder), CurrentDate());
    if (!preview.ok()) {
        err << QStringLiteral("データベースを読めません。エラー番号： %1\n")
                   .arg(preview.error().code);
        return ExitDataUnusable;
    }
    for (const QString& line : ImportPreviewLines(source, preview.value()))
        out << ShownText(line) << '\n';
    // Flushed so the preview is out before any message on `err`.
    out.flush();

    // The preview has already been printed, but this check still stops before anything is written.
    if (source.days.isEmpty() || !source.unreadable.isEmpty()) {
        err << (source.days.isEmpty() ? QStringLiteral("取り込める日がありません。")
                                      : QStringLiteral("読めなかった所があるため、何も取り込み"
                                                       "ません。"))
            << QStringLiteral("日記は変わっていません。\n");
        return ExitSourceUnreadable;
    }
    // The days that need a choice; for example, daysWithText 10 and sameDays 4 give 6.
    const qsizetype toChoose = preview.value().daysWithText - preview.value().sameDays;
    if (toChoose > 0 && !request.choice) {
        const QString text =
            QStringLiteral("日記に書いてある %1日を、--join で書き足すか、--skip でそのままにするか"
                           "を指定してください。")
                .arg(toChoose);
        // A dry run only reports the missing choice and ends with ExitDone.
        if (request.dryRun) {
            out << text << '\n';
            return ExitDone;
        }
        err << text << QStringLiteral("日記は変わっていません。\n");
        return ExitBadArguments;
    }
    if (toChoose > 0)
        out << (request.choice == ImportChoice::Join
                    ? QStringLiteral(
                          "日記に書いてある %1日には、区切りの行のあとに書き足します。\n")
                    : QStringLiteral("日記に書いてある %1日は、そのままにします。\n"))
                   .arg(toChoose);
    if (request.dryRun)
        return ExitDone;

    // A window showing this diary would go on showing, and saving, the days as they were.
    SingleInstance window(ApplicationName());
    // The && short-circuits, so the lock is tried only for the usual data folder, and only
    // HeldByAnotherCopy stops the import.
    if (isTheWindowsDiary(folder, documents) &&
        window.acquire() == SingleInstance::Acquired::HeldByAnotherCopy) {
        err << QStringLiteral("Velquist の画面で日記を開いています。画面を閉じてから取り込んで"
                              "ください。日記は変わっていません。\n");
        return ExitDataUnusable;
    }
    const ImportOutcome outcome =
        ImportJob(diary, source, safetyRoot, request.choice.value_or(ImportChoice::Join)).run();
    if (outcome.end != ImportOutcome::End::Done) {
        err << ImportFailureText(outcome.failure) << '\n';
        return ExitWriteFailed;
    }
    out << ImportDoneText(outcome) << '\n';
    return ExitDone;
}
