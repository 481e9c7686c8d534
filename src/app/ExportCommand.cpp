#include "app/ExportCommand.h"

#include "app/PasswordPrompt.h"
#include "app/Startup.h"
#include "common/DataFolder.h"
#include "common/LookSettings.h"
#include "common/PasswordVerifier.h"
#include "common/PathBytes.h"
#include "common/PathKind.h"
#include "common/ProfileFile.h"
#include "common/Settings.h"
#include "export/DiaryExport.h"
#include "export/ExportDestination.h"
#include "export/ExportText.h"
#include "store/Diary.h"

#include <QDir>
#include <QTextStream>

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool toStandardOutput(const ExportRequest& request)
{
    return request.output == QStringLiteral("-");
}

bool isInsideDataFolder(const ExportRequest& request, const DataFolder& folder)
{
    return !toStandardOutput(request) &&
           IsInsideDataFolder(PathBytesOfText(request.output), folder);
}

QString outputName(const ExportRequest& request)
{
    return toStandardOutput(request) ? QStringLiteral("標準出力") : ShownText(request.output);
}

enum class DatabaseKind
{
    Missing, // a folder of that name counts as no database, as it always has
    File,
    NotAFile, // a named pipe, socket or device: SQLite would wait on a pipe for a writer
};

DatabaseKind databaseKind(const DataFolder& folder)
{
    struct stat status;
    if (stat(PathBytesOfText(folder.databaseFile()).constData(), &status) != 0 ||
        S_ISDIR(status.st_mode))
        return DatabaseKind::Missing;
    return S_ISREG(status.st_mode) ? DatabaseKind::File : DatabaseKind::NotAFile;
}

} // namespace

int RunExportCommand(const ExportRequest& request, const QString& documents, PasswordPrompt& prompt,
                     QTextStream& out, QTextStream& err)
{
    if (request.dataFolder.isEmpty() && documents.isEmpty()) {
        err << QStringLiteral("ドキュメントフォルダが見つかりません。--data でデータフォルダを指定"
                              "してください。\n");
        return ExitDataUnusable;
    }
    const DataFolder folder = request.dataFolder.isEmpty()
                                  ? DataFolder(documents)
                                  : DataFolder::at(QDir::cleanPath(request.dataFolder));
    if (GetPathKind(PathBytesOfText(folder.path())) != 2) {
        err << QStringLiteral("データフォルダがありません：") << ShownText(folder.path()) << '\n';
        return ExitDataUnusable;
    }
    switch (databaseKind(folder)) {
    case DatabaseKind::Missing:
        err << QStringLiteral("データベースがありません：") << ShownText(folder.databaseFile())
            << '\n';
        return ExitDataUnusable;
    case DatabaseKind::NotAFile:
        err << QStringLiteral("データベースが通常のファイルではありません：")
            << ShownText(folder.databaseFile()) << '\n';
        return ExitDataUnusable;
    case DatabaseKind::File:
        break;
    }
    if (isInsideDataFolder(request, folder)) {
        err << InsideDataFolderText(ShownText(request.output)) << '\n';
        return ExitBadArguments;
    }

    const ProfileFile settings(folder.settingsFile());
    const QString verifier = Settings::word(settings);
    if (!verifier.isEmpty() && !IsPasswordVerifier(verifier)) {
        err << OldFormPasswordText(ShownText(folder.settingsFile())) << '\n';
        return ExitWrongPassword;
    }
    if (!verifier.isEmpty()) {
        err.flush();
        const std::optional<QString> typed = prompt.askPassword();
        if (!typed || !PasswordMatches(verifier, *typed)) {
            err << QStringLiteral("パスワードが違います。\n");
            return ExitWrongPassword;
        }
    }

    // No window waits here: another program's write is waited out as long as any would take.
    const Diary diary(folder, Diary::PatientBusyWaitMs);
    const DiaryRead<QList<DiaryEntry>> read = diary.daysInRange(request.from, request.to);
    if (!read.ok()) {
        err << QStringLiteral("データベースを読めません。エラー番号： %1\n").arg(read.error().code);
        return ExitDataUnusable;
    }
    const QList<DiaryEntry>& days = read.value();

    const ExportTarget target{request.output, folder.path(), ReadLookSettings(settings)};
    const auto waitingForReader = [&err, &request] {
        err << QStringLiteral("名前付きパイプ %1 を読むプログラムを待っています…（やめるには "
                              "Ctrl+C）\n")
                   .arg(ShownText(request.output));
        err.flush();
    };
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
    const ExportTotals totals = CountExport(days);
    summary << QStringLiteral("%1日分を書き出しました（文字数 %2）：%3\n")
                   .arg(totals.days)
                   .arg(totals.characters)
                   .arg(outputName(request));
    return ExitDone;
}
