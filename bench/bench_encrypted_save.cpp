// Times the save of one day (the day's edit saved through its editing session, as F12 does: the
// row written, and for an encrypted diary the whole diary sealed to a new file, flushed and
// renamed into place) on diaries of 3,650 and 36,500 days, plain and encrypted, on the disk of
// the scratch folder. Goals for the encrypted diary: 30 ms and 150 ms (medians).
//   bench_encrypted_save [scratch folder, a temporary one unless given] [saves, 41]
#include "SearchBenchDiary.h"
#include "store/DaySession.h"
#include "store/Diary.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Figures
{
    double median;
    double worst;
};

// Saves `saves` different days of `diary`, each with a title changed, timing each save.
Figures timeSaves(Diary& diary, QDate first, int days, int saves)
{
    std::vector<double> times;
    DaySession session(diary);
    for (int i = 0; i < saves; ++i) {
        const QDate day = first.addDays((i * 7919) % days);
        session.open(day.toString(QStringLiteral("yyyy/MM/dd")), EditMode::Editable);
        session.edit(DayField::Title, QStringLiteral("保存 %1").arg(i));
        QElapsedTimer timer;
        timer.start();
        const DaySave saved = session.save();
        times.push_back(timer.nsecsElapsed() / 1e6);
        if (saved.kind != DaySave::Updated) {
            std::fprintf(stderr, "a save failed\n");
            return {-1, -1};
        }
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back()};
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int saves = args.size() > 2 ? std::max(3, args[2].toInt()) : 41;
    QTemporaryDir scratch(args.size() > 1
                              ? args[1] + QStringLiteral("/velquist-bench-XXXXXX")
                              : QDir::tempPath() + QStringLiteral("/velquist-bench-XXXXXX"));
    if (!scratch.isValid()) {
        std::fprintf(stderr, "no scratch folder\n");
        return 1;
    }
    // What seals the diary does not change what a save costs: the key is derived at unlock.
    SetKeyDerivationCost(KeyDerivationCost::Lowest);
    std::printf("save of one day, median and worst of %d saves (ms), in %s\n", saves,
                qPrintable(scratch.path()));
    const QDate first(1950, 1, 1);
    double goals[2][2] = {{3650, 30}, {36500, 150}};
    QList<QString> lastLines;
    for (const auto& [daysValue, goal] : goals) {
        const int days = int(daysValue);
        Figures figures[2];
        qint64 sizes[2] = {0, 0};
        for (const bool encrypted : {false, true}) {
            const QString folder =
                scratch.filePath(QStringLiteral("%1-%2").arg(days).arg(encrypted));
            QDir().mkpath(folder);
            Diary diary(DataFolder::at(folder));
            QString error;
            if (!WriteBenchDiary(diary.file(), days, &error, first)) {
                std::fprintf(stderr, "cannot write the diary: %s\n", qPrintable(error));
                return 1;
            }
            if (encrypted && !diary.encrypt(*DiarySeal::make(QStringLiteral("鍵"))).ok()) {
                std::fprintf(stderr, "cannot encrypt the diary\n");
                return 1;
            }
            figures[encrypted] = timeSaves(diary, first, days, saves);
            sizes[encrypted] = QFileInfo(diary.file()).size();
        }
        std::printf("  %6d days  plain     median %7.2f  worst %7.2f  (file %.1f MB)\n", days,
                    figures[0].median, figures[0].worst, sizes[0] / 1048576.0);
        std::printf("  %6d days  encrypted median %7.2f  worst %7.2f  (file %.1f MB)\n", days,
                    figures[1].median, figures[1].worst, sizes[1] / 1048576.0);
        lastLines.append(QStringLiteral("encrypted save, %1 days: %2 ms (goal %3, plain %4)")
                             .arg(days)
                             .arg(figures[1].median, 0, 'f', 1)
                             .arg(goal)
                             .arg(figures[0].median, 0, 'f', 1));
    }
    for (const QString& line : lastLines)
        std::printf("%s\n", qPrintable(line));
    return 0;
}
