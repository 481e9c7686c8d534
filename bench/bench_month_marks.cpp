// Times one month change of the main window's calendar on a diary of 100,000 days with 3,650
// attachment folders: the marks of the visible weeks read from the database and the day folders
// and set on the calendar; the two readings alone and a change with its repaint for comparison.
// The last line is "month marks: X ms", the median of a change.
#include "SearchBenchDiary.h"
#include "common/AppFiles.h"
#include "files/DayAttachments.h"
#include "store/Diary.h"
#include "ui/JapaneseFonts.h"
#include "ui/main/DiaryCalendar.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int DiaryDays = 100000; // 1750/01/01 to 2023/10/14
constexpr int FolderDays = 3650;  // the diary's last ten years have attachments
constexpr int Rounds = 3;

bool makeDayFolders(const QString& dataFolder, QDate last)
{
    for (int i = 0; i < FolderDays; ++i) {
        const QString folder =
            dataFolder + QLatin1Char('/') + last.addDays(-i).toString(QStringLiteral("yyyy_MM_dd"));
        QFile photo(folder + QStringLiteral("/photo.jpg"));
        if (!QDir().mkpath(folder) || !photo.open(QIODevice::WriteOnly) || photo.write("x") != 1)
            return false;
    }
    return true;
}

struct Figures
{
    double median;
    double mean;
    double worst;
};

// Runs `step` once per month from `first` on for `months` months, `Rounds` times over.
Figures time(QDate first, int months, const std::function<void(QDate)>& step)
{
    std::vector<double> times;
    QElapsedTimer timer;
    for (int round = 0; round < Rounds; ++round) {
        for (int i = 0; i < months; ++i) {
            const QDate month = first.addMonths(i);
            timer.start();
            step(month);
            times.push_back(timer.nsecsElapsed() / 1e6);
        }
    }
    std::sort(times.begin(), times.end());
    double sum = 0;
    for (double t : times)
        sum += t;
    return {times[times.size() / 2], sum / static_cast<double>(times.size()), times.back()};
}

void print(const char* what, const Figures& figures)
{
    std::printf("  %-28s median %.3f  mean %.3f  worst %.3f\n", what, figures.median, figures.mean,
                figures.worst);
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterJapaneseFontSubstitutions();

    QTemporaryDir home;
    SetAppDataFolder(DataFolder(home.path()));
    const QString dataFolder = AppDataFolder().path();
    QString error;
    const QDate last = QDate(1750, 1, 1).addDays(DiaryDays - 1);
    if (!QDir().mkpath(dataFolder) ||
        !WriteBenchDiary(AppDataFolder().databaseFile(), DiaryDays, &error) ||
        !makeDayFolders(dataFolder, last)) {
        std::fprintf(stderr, "could not make the diary: %s\n", qPrintable(error));
        return 1;
    }

    const Diary diary(AppDataFolder());
    DiaryCalendar calendar(diary);
    calendar.resize(260, 230);
    calendar.show();
    QApplication::processEvents();

    // The ten years with attachments, month by month.
    const QDate first(last.year() - 9, 1, 1);
    const int months = 9 * 12 + last.month();
    const auto visibleRange = [](QDate month) {
        const QDate start = DiaryCalendar::firstVisibleDay(month.year(), month.month(), Qt::Sunday);
        return std::pair{start, start.addDays(DiaryCalendar::VisibleDays - 1)};
    };

    const Figures query = time(first, months, [&](QDate month) {
        const auto [from, to] = visibleRange(month);
        diary.days(from, to);
    });
    const Figures folders = time(first, months, [&](QDate month) {
        const auto [from, to] = visibleRange(month);
        ListAttachedDays(dataFolder, from, to);
    });
    const Figures change = time(
        first, months, [&](QDate month) { calendar.setCurrentPage(month.year(), month.month()); });
    // The last page shown holds the diary's last days, written and with their folders.
    if (!calendar.isWritten(last) || !calendar.isAttached(last)) {
        std::fprintf(stderr, "the calendar did not mark the diary's last day\n");
        return 1;
    }
    const Figures painted = time(first, months, [&](QDate month) {
        calendar.setCurrentPage(month.year(), month.month() % 12 + 1);
        calendar.repaint();
    });

    std::printf("Month change on %d days and %d day folders, %d changes each (ms)\n", DiaryDays,
                FolderDays, months * Rounds);
    print("query of the visible weeks:", query);
    print("day folders of the weeks:", folders);
    print("month change (marks set):", change);
    print("month change + repaint:", painted);
    std::printf("month marks: %.3f ms\n", change.median);
    return 0;
}
