// Times the reads the window makes most on a 100,000-day diary, plain and encrypted (decrypted
// into memory at unlock): the two-word search into the result list, and the calendar's marks
// of one month (ten years of months). Goal: the encrypted diary no slower than the plain one.
//   bench_encrypted_reads [runs, 7]
#include "SearchBenchDiary.h"
#include "files/SearchPlan.h"
#include "store/Diary.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Keeps every row the search hands over, appending even those sent to the top, so the list ends
// with one entry per result row; clearRows empties it for the next search.
class CountingList final : public ResultList
{
public:
    void clearRows() override { rows.clear(); }
    void insertRowAtTop(const ResultRow& row) override { rows.append(row); }
    QList<ResultRow> rows;
};

// Takes a copy, sorts it and returns the middle element; with an even count it is the upper of the
// two middles (four times give index 2). The runs are clamped to at least 1, so the vector is
// never empty.
double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Calls step `runs` times, each with its own timer, and returns the median in milliseconds.
template <typename Step> double timeRuns(int runs, Step step)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        step();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    return median(times);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The first argument gives the number of runs; a non-number reads as 0, which the clamp raises
    // to 1.
    const int runs = args.size() > 1 ? std::max(1, args[1].toInt()) : 7;
    SetKeyDerivationCost(KeyDerivationCost::Lowest);
    QTemporaryDir home;
    const DataFolder plainFolder = DataFolder::at(home.filePath(QStringLiteral("plain")));
    const DataFolder sealedFolder = DataFolder::at(home.filePath(QStringLiteral("sealed")));
    QDir().mkpath(plainFolder.path());
    QDir().mkpath(sealedFolder.path());
    QString error;
    constexpr int Days = 100000;
    // The sealed diary starts as a byte copy of the plain one, so both hold the same days before
    // it is encrypted.
    if (!WriteBenchDiary(plainFolder.databaseFile(), Days, &error) ||
        !QFile::copy(plainFolder.databaseFile(), sealedFolder.databaseFile())) {
        std::fprintf(stderr, "cannot write the diary: %s\n", qPrintable(error));
        return 1;
    }
    const QString password = QStringLiteral("鍵");
    // A temporary Diary encrypts the copy; the two Diary objects used for timing are only made
    // afterwards.
    if (!Diary(sealedFolder).encrypt(*DiarySeal::make(password)).ok()) {
        std::fprintf(stderr, "cannot encrypt the diary\n");
        return 1;
    }
    Diary plain(plainFolder);
    Diary sealed(sealedFolder);
    QElapsedTimer unlocking;
    unlocking.start();
    // The unlock is timed on its own and printed in the heading, measured at the lowest key cost
    // set above.
    if (!sealed.unlock(password).ok()) {
        std::fprintf(stderr, "cannot unlock the diary\n");
        return 1;
    }
    const double unlockMs = unlocking.nsecsElapsed() / 1e6;

    const SearchRequest request = BenchTwoWordSearch();
    // The last day is the Days-th day counted from 1750-01-01, and the 120 months run from January
    // nine years before its year through December of its year.
    const QDate last = QDate(1750, 1, 1).addDays(Days - 1);
    const QDate firstMonth(last.year() - 9, 1, 1);
    std::printf("medians of %d runs on %d days (ms); unlock with the lowest key cost %.1f ms\n",
                runs, Days, unlockMs);
    double ratios[2] = {0, 0};
    int which = 0;
    // `which` is 0 for the search and 1 for the month marks, and the inner loop times the plain
    // diary (0) before the encrypted one (1).
    for (const char* what : {"search", "month marks"}) {
        double figures[2];
        for (int encrypted = 0; encrypted < 2; ++encrypted) {
            Diary& diary = encrypted ? sealed : plain;
            const SearchStatement statement = PlanSearch(request, diary.folder().path())->statement;
            CountingList list;
            // One untimed round first, so that the plain diary reads from a warm page cache.
            const auto search = [&] { diary.search(request, statement, list); };
            const auto marks = [&] {
                for (int i = 0; i < 120; ++i) {
                    const QDate month = firstMonth.addMonths(i);
                    // Each month reads from six days before its first day to 41 days after; for
                    // January 1 that is December 26 to February 11.
                    diary.days(month.addDays(-6), month.addDays(41));
                }
            };
            if (which == 0) {
                search();
                figures[encrypted] = timeRuns(runs, search);
            } else {
                marks();
                // The time covers all 120 months, so dividing by 120 gives the cost of one month.
                figures[encrypted] = timeRuns(runs, marks) / 120;
            }
        }
        // A ratio above 1 means the encrypted diary was slower.
        ratios[which] = figures[1] / figures[0];
        std::printf("  %-12s plain %8.3f  encrypted %8.3f  ratio %.2f\n", what, figures[0],
                    figures[1], ratios[which]);
        ++which;
    }
    std::printf("ratio encrypted / plain: search %.2f, month marks %.2f\n", ratios[0], ratios[1]);
    return 0;
}
