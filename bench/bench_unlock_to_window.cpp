// Times the way from a diary on the disk to the main window's first drawing on a 100,000-day
// diary whose last day is today, plain and encrypted (in memory, offscreen): for the plain one
// the database checked and the window built and shown, for the encrypted one the same after it
// was unlocked with its password at the program's own key cost. The key derivation alone is
// timed too; the goal is that the encrypted way costs no more than the plain one, the key
// derivation and 100 ms. The last line is "beyond the key: X ms".
//   bench_unlock_to_window [runs of each, 7]
#include "SearchBenchDiary.h"
#include "common/AppFiles.h"
#include "common/DataContext.h"
#include "store/Diary.h"
#include "ui/JapaneseFonts.h"
#include "ui/main/CVelquistDlg.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Days = 100000;
const QString password = QStringLiteral("日記の鍵");

// Ends `loop` at the first paint of the widget it watches.
class FirstPaint final : public QObject
{
public:
    explicit FirstPaint(QEventLoop& loop) : m_loop(loop) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            m_loop.quit();
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop& m_loop;
};

// Milliseconds from a new diary object on `folder` to the window's first paint; -1 on failure.
double toFirstPaint(const DataFolder& folder, bool encrypted)
{
    SetAppDataFolder(folder);
    QElapsedTimer timer;
    timer.start();
    Diary diary(folder);
    if (diary.prepare().problem != DiaryDatabaseProblem::None)
        return -1;
    if (encrypted) {
        if (!diary.unlock(password).ok() || diary.prepare().problem != DiaryDatabaseProblem::None)
            return -1;
    }
    CVelquistDlg window(diary, DataContext(folder, QString()));
    QEventLoop loop;
    FirstPaint watch(loop);
    window.installEventFilter(&watch);
    window.show();
    loop.exec();
    const double ms = timer.nsecsElapsed() / 1e6;
    window.removeEventFilter(&watch);
    window.hide();
    return ms;
}

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

bool makeFolder(const DataFolder& folder)
{
    QFile settings(folder.settingsFile());
    QString error;
    // No schedule notice and no backup reminder: nothing else comes up over the window.
    return QDir().mkpath(folder.path()) && settings.open(QIODevice::WriteOnly) &&
           settings.write("[SETUP]\nyear=2000\nschedule_on=0-0\nbackup_remind_day=0\n") > 0 &&
           WriteBenchDiary(folder.databaseFile(), Days, &error,
                           QDate::currentDate().addDays(1 - Days));
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterJapaneseFontSubstitutions();
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 7;

    QTemporaryDir home;
    const DataFolder plain = DataFolder::at(home.filePath(QStringLiteral("plain")));
    const DataFolder sealed = DataFolder::at(home.filePath(QStringLiteral("sealed")));
    if (!makeFolder(plain) || !makeFolder(sealed) ||
        !Diary(sealed).encrypt(*DiarySeal::make(password)).ok()) {
        std::fprintf(stderr, "could not make the diaries\n");
        return 1;
    }
    QFile file(sealed.databaseFile());
    file.open(QIODevice::ReadOnly);
    SealFailure failure = SealFailure::None;
    const std::optional<SealedFileParts> parts = SealedFileParts::read(file.readAll(), failure);

    // One untimed round of each, so both start from a warm page cache and loaded fonts.
    toFirstPaint(plain, false);
    toFirstPaint(sealed, true);
    std::vector<double> plainMs, sealedMs, keyMs;
    for (int i = 0; i < runs; ++i) {
        plainMs.push_back(toFirstPaint(plain, false));
        sealedMs.push_back(toFirstPaint(sealed, true));
        QElapsedTimer timer;
        timer.start();
        DiarySeal::open(parts->keyBlock, password, failure);
        keyMs.push_back(timer.nsecsElapsed() / 1e6);
    }
    const double plainMedian = median(plainMs);
    const double sealedMedian = median(sealedMs);
    const double keyMedian = median(keyMs);
    std::printf("to the first paint on %d days, median of %d runs (ms)\n", Days, runs);
    std::printf("  plain                 %8.1f\n", plainMedian);
    std::printf("  encrypted, unlocked   %8.1f\n", sealedMedian);
    std::printf("  the key derivation    %8.1f\n", keyMedian);
    std::printf("beyond the key: %.1f ms (goal 100)\n", sealedMedian - plainMedian - keyMedian);
    return 0;
}
