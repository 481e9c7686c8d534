// Times the daily safety copy of a 100,000-day diary (online copy, quick check, rotation) while
// the main thread goes on as the user would, and prints the main thread's longest stall during
// it next to the same activity without a copy.
//   bench_safety_copy [diary database, made in a temporary folder unless given] [runs, 3]
#include "SearchBenchDiary.h"
#include "common/DataFolder.h"
#include "common/Dates.h"
#include "files/SafetyCopies.h"
#include "files/SafetyCopyFolders.h"
#include "files/TreeWalks.h"
#include "store/Diary.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>

namespace {

const QDate kFirstDay(1750, 1, 1);
const int kDays = 100000;

double Ms(qint64 nanoseconds)
{
    return static_cast<double>(nanoseconds) / 1e6;
}

// What the main thread does meanwhile: a timer every millisecond that measures the gaps
// between its ticks (the stalls), a day read every 20 ms as when the user leafs through the
// calendar, and one save after 150 ms, timed on its own.
struct Activity
{
    qint64 longestGap = 0;
    qint64 longestSave = 0;
    int loads = 0;
    qint64 longestLoad = 0;
};

Activity RunActivity(Diary& diary, QEventLoop& loop, qint64 endAfterMs)
{
    Activity activity;
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        activity.longestGap = std::max(activity.longestGap, now - last);
        last = now;
        if (endAfterMs > 0 && now / 1000000 >= endAfterMs)
            loop.quit();
    });
    QTimer leaf;
    leaf.setInterval(20);
    QObject::connect(&leaf, &QTimer::timeout, [&] {
        QElapsedTimer reading;
        reading.start();
        diary.readDay(MakeDateId(kFirstDay.addDays((activity.loads * 7919) % kDays)));
        activity.longestLoad = std::max(activity.longestLoad, reading.nsecsElapsed());
        ++activity.loads;
    });
    QTimer::singleShot(150, [&] {
        const QString day = MakeDateId(kFirstDay.addDays(kDays - 1));
        const auto read = diary.readDay(day);
        const QString title =
            (read.ok() && read.value() ? (*read.value())[0].value_or(QString()) : QString()) +
            QStringLiteral("（追記）");
        QElapsedTimer saving;
        saving.start();
        diary.updateDay(day, {{QStringLiteral("Title"), title}});
        activity.longestSave = saving.nsecsElapsed();
        // The save's own time (its disk syncs) is reported apart; what it waited for the
        // copy's lock shows as the difference to the save without a copy.
        last = clock.nsecsElapsed();
    });
    last = clock.nsecsElapsed();
    tick.start();
    leaf.start();
    loop.exec();
    return activity;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    const int runs = args.size() > 2 ? std::max(1, args[2].toInt()) : 3;

    QTemporaryDir home;
    const DataFolder data = DataFolder::at(home.filePath(QStringLiteral("Velquist")));
    QDir().mkpath(data.path());
    if (args.size() > 1 && !args[1].isEmpty()) {
        if (!QFile::copy(args[1], data.databaseFile())) {
            out << "cannot copy " << args[1] << '\n';
            return 1;
        }
    } else {
        QElapsedTimer made;
        made.start();
        QString error;
        if (!WriteBenchDiary(data.databaseFile(), kDays, &error)) {
            out << "cannot write the diary: " << error << '\n';
            return 1;
        }
        out << "diary of " << kDays << " days written in " << made.elapsed() << " ms\n";
    }
    out << "database: " << QFileInfo(data.databaseFile()).size() / (1024 * 1024) << " MB\n";
    const QString root = SafetyCopyRoot(home.filePath(QStringLiteral("share")));
    Diary diary(data);

    for (int run = 1; run <= runs; ++run) {
        DeleteTree(QFile::encodeName(root));
        SafetyCopies copies(diary, root);
        QEventLoop loop;
        QElapsedTimer copying;
        QObject::connect(&copies, &SafetyCopies::finished, [&](bool taken) {
            if (!taken)
                out << "the copy failed\n";
            loop.quit();
        });
        QTimer::singleShot(0, [&] {
            copying.start();
            copies.afterSave();
        });
        const Activity during = RunActivity(diary, loop, 0);
        const qint64 copyMs = copying.elapsed();

        QEventLoop alone;
        const Activity without = RunActivity(diary, alone, copyMs);

        out << "run " << run << ": safety copy (copy, check, rotation) " << copyMs << " ms\n"
            << "  main thread's longest stall during it: "
            << QString::number(Ms(during.longestGap), 'f', 1) << " ms (" << during.loads
            << " days read, the longest in " << QString::number(Ms(during.longestLoad), 'f', 1)
            << " ms, the save took " << QString::number(Ms(during.longestSave), 'f', 1) << " ms)\n"
            << "  the same activity without a copy:      "
            << QString::number(Ms(without.longestGap), 'f', 1) << " ms (the save took "
            << QString::number(Ms(without.longestSave), 'f', 1) << " ms)\n";
        out.flush();
    }
    return 0;
}
