// Times reading 10,000 days in from each source an import reads, from the files to the days
// with their five fields, and prints each time against the goal of 5 s.
//   bench_import [scratch folder, a temporary one unless given]
#include "ImportBenchSources.h"
#include "export/DiaryImport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int DayCount = 10000;
constexpr double GoalSeconds = 5.0;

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
        QElapsedTimer timer;
        timer.start();
        const ImportedDiary diary = ReadImport(QFile::encodeName(path));
        const double seconds = timer.nsecsElapsed() / 1e9;
        if (diary.days.size() != DayCount || !diary.unreadable.isEmpty()) {
            std::fprintf(stderr, "bench_import: %s: %d days read, %d places unreadable\n",
                         source.name, int(diary.days.size()), int(diary.unreadable.size()));
            return 1;
        }
        allWithinGoal = allWithinGoal && seconds < GoalSeconds;
        std::printf("%-12s %6d days %8.3f s (goal < %.0f s)\n", source.name, int(diary.days.size()),
                    seconds, GoalSeconds);
    }
    return allWithinGoal ? 0 : 2;
}
