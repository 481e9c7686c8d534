// Times importing 10,000 days from each source an import reads: the files read into days with
// their five fields, then written into a diary that has text on every other one of those days
// (joined), with the checked copy of the diary taken first and the attachments put in place.
// Prints each time, and the read's share of it, against the goal of 5 s.
//   bench_import [scratch folder, a temporary one unless given]
#include "ImportBenchSources.h"
#include "common/Dates.h"
#include "export/DiaryImport.h"
#include "files/ImportJob.h"
#include "store/Diary.h"
#include "store/DiaryTable.h"
#include "store/SqliteHandles.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>

namespace {

constexpr int DayCount = 10000;
constexpr double GoalSeconds = 5.0;

// A data folder whose diary has a short entry on every other day of the sources' days.
bool makeDiary(const QString& folder, QString* error)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const SqliteConnection db(folder + QStringLiteral("/Velquist.db3"), SqliteConnection::Create);
    if (db.openResult() != SQLITE_OK || CreateDiaryTable(db) != SQLITE_OK) {
        *error = QStringLiteral("cannot make the diary");
        return false;
    }
    sqlite3_exec(db.handle(), "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 0; i < DayCount; i += 2) {
        const QString dateId = MakeDateId(QDate(2000, 1, 1).addDays(i));
        if (!InsertStoredTexts(db, dateId,
                               {QStringLiteral("自分の日"), QStringLiteral("自分で書いた本文\r\n"),
                                QString(), QString(), QString()})
                 .ok) {
            *error = QStringLiteral("cannot fill the diary");
            return false;
        }
    }
    return sqlite3_exec(db.handle(), "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
}

struct Source
{
    const char* name;
    QString (*write)(const QString& folder, int days, QString* error);
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir temporary;
    const QString folder =
        argc > 1 && argv[1][0] ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    QDir().mkpath(folder);

    const Source sources[] = {
        {"markdown", WriteMarkdownSource},       {"csv", WriteCsvSource},
        {"rednotebook", WriteRedNotebookSource}, {"lifeograph", WriteLifeographSource},
        {"almanah", WriteAlmanahSource},         {"dayone", WriteDayOneSource},
        {"notes", WriteDailyNotesSource},
    };
    bool allWithinGoal = true;
    for (const Source& source : sources) {
        QString error;
        const QString path = source.write(folder, DayCount, &error);
        if (path.isEmpty()) {
            std::fprintf(stderr, "bench_import: %s: %s\n", source.name, qPrintable(error));
            return 1;
        }
        const QString data = folder + QStringLiteral("/data-") + QLatin1String(source.name);
        if (!makeDiary(data, &error)) {
            std::fprintf(stderr, "bench_import: %s: %s\n", source.name, qPrintable(error));
            return 1;
        }
        Diary diary(DataFolder::at(data), Diary::PatientBusyWaitMs);

        QElapsedTimer timer;
        timer.start();
        const ImportedDiary read = ReadImport(QFile::encodeName(path));
        const double readSeconds = timer.nsecsElapsed() / 1e9;
        if (read.days.size() != DayCount || !read.unreadable.isEmpty()) {
            std::fprintf(stderr, "bench_import: %s: %d days read, %d places unreadable\n",
                         source.name, int(read.days.size()), int(read.unreadable.size()));
            return 1;
        }
        const ImportOutcome outcome =
            ImportJob(diary, read, folder + QStringLiteral("/safety"), ImportChoice::Join).run();
        const double seconds = timer.nsecsElapsed() / 1e9;
        if (outcome.end != ImportOutcome::End::Done ||
            outcome.newDays + outcome.joinedDays != DayCount) {
            std::fprintf(stderr, "bench_import: %s: the import was not written\n", source.name);
            return 1;
        }
        allWithinGoal = allWithinGoal && seconds < GoalSeconds;
        std::printf("%-12s %6d days %8.3f s (read %.3f s, %lld attachments; goal < %.0f s)\n",
                    source.name, DayCount, seconds, readSeconds,
                    static_cast<long long>(outcome.attachmentsCopied), GoalSeconds);
    }
    return allWithinGoal ? 0 : 2;
}
