#include "app/ExportCommand.h"

#include "app/PasswordPrompt.h"
#include "app/Startup.h"
#include "common/DataFolder.h"
#include "common/LookSettings.h"
#include "common/PasswordVerifier.h"
#include "common/PathKind.h"
#include "common/ProfileFile.h"
#include "export/DiaryExport.h"
#include "export/ExportText.h"
#include "store/DiaryRows.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <sqlite3.h>

namespace {

// True when `output` is, or would replace, one of the files the diary lives in.
bool isDiaryFile(const QString& output, const DataFolder& folder)
{
    const QString target = QFileInfo(output).canonicalFilePath();
    if (target.isEmpty())
        return false; // nothing there yet
    for (const QString& file : {folder.databaseFile(), folder.settingsFile()}) {
        if (QFileInfo(file).canonicalFilePath() == target)
            return true;
    }
    return false;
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
    if (GetPathKind(folder.path()) != 2) {
        err << QStringLiteral("データフォルダがありません：") << folder.path() << '\n';
        return ExitDataUnusable;
    }
    if (GetPathKind(folder.databaseFile()) != 1) {
        err << QStringLiteral("データベースがありません：") << folder.databaseFile() << '\n';
        return ExitDataUnusable;
    }
    if (isDiaryFile(request.output, folder)) {
        err << QStringLiteral("日記のファイルには書き出せません：") << request.output << '\n';
        return ExitBadArguments;
    }

    const ProfileFile settings(folder.settingsFile());
    const QString verifier = settings.getString(QStringLiteral("SETUP"), QStringLiteral("word"));
    if (!verifier.isEmpty() && !IsPasswordVerifier(verifier)) {
        err << OldFormPasswordText(folder.settingsFile()) << '\n';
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

    QList<DiaryEntry> days;
    const int read = ReadDaysInRange(folder.databaseFile(), request.from, request.to, days);
    if (read != SQLITE_DONE) {
        err << QStringLiteral("データベースを読めません。エラー番号： %1\n").arg(read);
        return ExitDataUnusable;
    }

    const ExportTarget target{request.output, folder.path(), ReadLookSettings(settings)};
    const ExportOutcome outcome = ExportDiary(request.format, days, target);
    if (outcome.end != ExportEnd::Done) {
        err << QStringLiteral("書き出せませんでした：") << request.output << '\n'
            << outcome.error << '\n';
        return ExitWriteFailed;
    }
    const ExportTotals totals = CountExport(days);
    out << QStringLiteral("%1日分を書き出しました（文字数 %2）：%3\n")
               .arg(totals.days)
               .arg(totals.characters)
               .arg(request.output);
    return ExitDone;
}
