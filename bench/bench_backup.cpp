// Times the backup jobs on a data folder like that of a diary kept for ten years, against the
// standard tools doing the same work:
//   a new backup                    against  cp -a
//   an update with nothing changed  against  a rerun of rsync -a
// The jobs' fixed pauses are left out; progress is reported for every entry as in the program.
//   bench_backup [scratch folder]   (default: a temporary folder beside this program)
#include "BackupBench.h"
#include "DiaryFolderMaker.h"
#include "files/BackupJob.h"
#include "files/TreeWalks.h"
#include "store/Diary.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Each new backup must be deleted before the next round, which is slow on disks that discard
// freed blocks at once; a no-op update leaves nothing to delete, so it takes more rounds.
constexpr int kCreateRounds = 5;
constexpr int kUpdateRounds = 11;

void Report(const char* what, const std::vector<double>& ours, const char* tool,
            const std::vector<double>& theirs)
{
    const double mine = Median(ours);
    const double other = Median(theirs);
    std::printf("%-30s %9.1f ms (best %.1f)\n", what, mine,
                *std::min_element(ours.begin(), ours.end()));
    std::printf("%-30s %9.1f ms (best %.1f)\n", tool, other,
                *std::min_element(theirs.begin(), theirs.end()));
    std::printf("%-30s %9.2f x\n\n", "ratio (median)", mine / other);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir temporary(QCoreApplication::applicationDirPath() +
                            QStringLiteral("/bench-XXXXXX"));
    const QString scratch = argc > 1 ? QFile::decodeName(argv[1]) : temporary.path();
    const QString data = scratch + QStringLiteral("/Documents/Velquist");
    Remove(data);

    QElapsedTimer made;
    made.start();
    if (!MakeDiaryFolder(data)) {
        std::fprintf(stderr, "could not make the data folder in %s\n", qPrintable(scratch));
        return 1;
    }
    Settle();
    std::printf("data folder: %d day folders, %d files, database %.1f MB (made in %.1f s)\n\n",
                kDiaryDays, kDiaryFiles,
                static_cast<double>(QFileInfo(data + QStringLiteral("/Velquist.db3")).size()) / 1e6,
                static_cast<double>(made.elapsed()) / 1000.0);

    NoPauseClock clock;
    Clock::install(&clock);
    const Diary diary(DataFolder::at(data));

    // A new backup, against cp -a, taking turns so both meet the same disk and cache.
    const QString ours = scratch + QStringLiteral("/ours");
    const QString copied = scratch + QStringLiteral("/cp");
    std::vector<double> create;
    std::vector<double> cp;
    for (int round = 0; round < kCreateRounds; ++round) {
        Remove(ours);
        QDir().mkpath(ours);
        Settle();
        KeepingProgress progress;
        BackupJob job(diary, ours + QStringLiteral("/Velquist_BAK"), JobKind::NewBackup);
        create.push_back(Milliseconds([&] { job.RunJob(progress); }));
        if (job.completed() != 1) {
            std::fprintf(stderr, "new backup failed: %s\n", qPrintable(job.result()));
            return 1;
        }
        Remove(copied);
        QDir().mkpath(copied);
        Settle();
        cp.push_back(Milliseconds([&] {
            Run(QStringLiteral("cp"),
                {QStringLiteral("-a"), data, copied + QStringLiteral("/Velquist_BAK")});
        }));
    }
    Report("new backup", create, "cp -a", cp);

    // An update with nothing changed, against rsync -a run again on its own copy. The first
    // update copies every file once, since a new backup leaves the marks as they were.
    const QString backup = ours + QStringLiteral("/Velquist_BAK");
    const QString synced = scratch + QStringLiteral("/rsync");
    {
        KeepingProgress progress;
        BackupJob first(diary, backup, JobKind::UpdateBackup);
        first.RunJob(progress);
    }
    Remove(synced);
    Run(QStringLiteral("rsync"), {QStringLiteral("-a"), data + QLatin1Char('/'), synced});
    Settle();
    std::vector<double> update;
    std::vector<double> rsync;
    int reports = 0;
    for (int round = 0; round < kUpdateRounds; ++round) {
        KeepingProgress progress;
        BackupJob job(diary, backup, JobKind::UpdateBackup);
        update.push_back(Milliseconds([&] { job.RunJob(progress); }));
        if (job.completed() != 1 ||
            job.copiedFiles() + job.copiedFolders() + job.deletedFiles() + job.deletedFolders() !=
                0) {
            std::fprintf(stderr, "the update was not a no-op: %s\n", qPrintable(job.result()));
            return 1;
        }
        reports = progress.reports();
        rsync.push_back(Milliseconds([&] {
            Run(QStringLiteral("rsync"), {QStringLiteral("-a"), data + QLatin1Char('/'), synced});
        }));
    }
    std::printf("update walks: %d progress reports per run\n", reports);
    Report("unchanged update", update, "rsync -a (rerun)", rsync);

    Clock::install(nullptr);
    return 0;
}
