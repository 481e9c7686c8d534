// Times one ShowDay (the day's row loaded and shown) on a diary of 30,000 days, with and without
// the repaint that follows it, so the figure speaks for what a user waits for on a day change.
#include "common/AppFiles.h"
#include "common/Dates.h"
#include "store/Diary.h"
#include "ui/JapaneseFonts.h"
#include "ui/main/CVelquistDlg.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Days written to the diary, and the number of samples taken for each of the two timings.
constexpr int EntryCount = 30000;
constexpr int Samples = 300;

// Writes one row per day, counting back from last, all with the same five texts, inside one
// transaction; the statement expects TBdiary to have six columns.
bool fillDiary(const QString& path, QDate last)
{
    sqlite3* db = nullptr;
    if (sqlite3_open16(path.utf16(), &db) != SQLITE_OK)
        return false;
    // One transaction makes the 30,000 inserts a single commit instead of one per row.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare16_v2(db, u"INSERT INTO TBdiary VALUES(?,?,?,?,?,?)", -1, &insert, nullptr);
    // A body of some twenty lines, as a written-out day has.
    QString body;
    for (int line = 0; line < 20; ++line)
        body += QStringLiteral("今日は朝から晴れて、散歩のあとで本を読んだ。%1行目\r\n").arg(line);
    const QString texts[] = {QStringLiteral("日々の記録"), body, QStringLiteral("晴れ"),
                             QStringLiteral("A1"), QStringLiteral("良")};
    // A failed prepare leaves insert null, so the loop never runs and false comes back.
    bool ok = insert != nullptr;
    for (int i = 0; ok && i < EntryCount; ++i) {
        const QString dateId = MakeDateId(last.addDays(-i));
        // SQLITE_TRANSIENT has SQLite take its own copy, since dateId is replaced each pass.
        sqlite3_bind_text16(insert, 1, dateId.utf16(), -1, SQLITE_TRANSIENT);
        for (int column = 0; column < 5; ++column)
            sqlite3_bind_text16(insert, column + 2, texts[column].utf16(), -1, SQLITE_TRANSIENT);
        ok = sqlite3_step(insert) == SQLITE_DONE;
        // Resetting lets the same statement run again with the next row's bindings.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    // The commit runs only if every insert finished with SQLITE_DONE.
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

struct Figures
{
    double median;
    double mean;
    double worst;
};

// Takes the list by value and sorts it; with 300 samples the median is element 150, the upper of
// the two middle values.
Figures summarise(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    double sum = 0;
    for (double t : times)
        sum += t;
    return {times[times.size() / 2], sum / times.size(), times.back()};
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
    QDir().mkpath(AppDataFolder().path());
    const QString database = AppDataFolder().databaseFile();
    Diary diary(AppDataFolder());
    diary.prepare();
    // The diary ends yesterday, so day i of the fill is yesterday minus i days.
    const QDate last = QDate::currentDate().addDays(-1);
    if (!fillDiary(database, last)) {
        std::fprintf(stderr, "could not fill the diary\n");
        return 1;
    }

    CVelquistDlg window(diary, AppDataContext());
    window.show();
    QApplication::processEvents();

    // A fixed seed makes every run show the same sequence of days.
    QRandomGenerator random(2024);
    std::vector<double> showOnly;
    std::vector<double> withRepaint;
    QElapsedTimer timer;
    for (int i = 0; i < Samples; ++i) {
        // bounded gives 0 to 29,999, so every day drawn lies within the rows written.
        const QDate day = last.addDays(-random.bounded(EntryCount));
        timer.start();
        window.ShowDay(day);
        showOnly.push_back(timer.nsecsElapsed() / 1e6);

        // A second draw, so the timed repaint follows a real day change rather than a reload of
        // the day just shown.
        const QDate other = last.addDays(-random.bounded(EntryCount));
        timer.start();
        window.ShowDay(other);
        window.repaint();
        withRepaint.push_back(timer.nsecsElapsed() / 1e6);
    }
    // Checks that a row was actually found for the last day shown, so the timings come from loaded
    // entries.
    if (window.day().loadState() != DayLoad::RowFound) {
        std::fprintf(stderr, "the last day shown had no row\n");
        return 1;
    }

    const Figures show = summarise(showOnly);
    const Figures paint = summarise(withRepaint);
    std::printf("ShowDay on %d entries, %d samples each (ms)\n", EntryCount, Samples);
    std::printf("  load + show:           median %.3f  mean %.3f  worst %.3f\n", show.median,
                show.mean, show.worst);
    std::printf("  load + show + repaint: median %.3f  mean %.3f  worst %.3f\n", paint.median,
                paint.mean, paint.worst);
    return 0;
}
