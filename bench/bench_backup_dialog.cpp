// Times the backup jobs behind the real progress dialog (offscreen) against the same jobs with
// no dialog at all, on a data folder like that of a diary kept for ten years:
//   a new backup and an update with nothing changed.
// Behind the dialog every report of the walks waits until the dialog's thread has shown it.
// The jobs' fixed pauses are left out. The last line is the worse of the two ratios,
// dialog over bare.
//   bench_backup_dialog [scratch folder]   (default: a temporary folder beside this program)
#include "BackupBench.h"
#include "DiaryFolderMaker.h"
#include "files/BackupJob.h"
#include "store/Diary.h"
#include "ui/JapaneseFonts.h"
#include "ui/dialogs/CDlgProgressBackUp.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kCreateRounds = 5;
constexpr int kUpdateRounds = 11;

// Runs the job either bare or behind the dialog; false when it did not complete.
bool RunJob(bool withDialog, const QString& data, const QString& backup, JobKind kind,
            double& milliseconds, QString& result)
{
    const Diary diary(DataFolder::at(data));
    int completed = 0;
    if (withDialog) {
        milliseconds = Milliseconds([&] {
            CDlgProgressBackUp dialog(nullptr, diary, backup, kind);
            dialog.exec();
            completed = dialog.completed();
            result = dialog.result();
        });
    } else {
        milliseconds = Milliseconds([&] {
            KeepingProgress progress;
            BackupJob job(diary, backup, kind);
            completed = job.RunJob(progress);
            result = job.result();
        });
    }
    return completed == 1;
}

double Report(const char* what, const std::vector<double>& dialog, const std::vector<double>& bare)
{
    const double ratio = Median(dialog) / Median(bare);
    std::printf("%-32s %9.1f ms (best %.1f)\n", what, Median(dialog),
                *std::min_element(dialog.begin(), dialog.end()));
    std::printf("%-32s %9.1f ms (best %.1f)\n", "  the same job without a dialog", Median(bare),
                *std::min_element(bare.begin(), bare.end()));
    std::printf("%-32s %9.2f x\n\n", "  ratio (median)", ratio);
    return ratio;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterJapaneseFontSubstitutions();
    QTemporaryDir temporary(QCoreApplication::applicationDirPath() +
                            QStringLiteral("/bench-XXXXXX"));
    const QString scratch = argc > 1 ? QFile::decodeName(argv[1]) : temporary.path();
    const QString data = scratch + QStringLiteral("/Documents/Velquist");
    Remove(data);
    if (!MakeDiaryFolder(data)) {
        std::fprintf(stderr, "could not make the data folder in %s\n", qPrintable(scratch));
        return 1;
    }
    Settle();
    std::printf("data folder: %d day folders, %d files\n\n", kDiaryDays, kDiaryFiles);

    NoPauseClock clock;
    Clock::install(&clock);

    // New backups, taking turns so both meet the same disk and cache.
    const QString chosen = scratch + QStringLiteral("/chosen");
    const QString backup = chosen + QStringLiteral("/Velquist_BAK");
    std::vector<double> createBare;
    std::vector<double> createDialog;
    for (int round = 0; round < 2 * kCreateRounds; ++round) {
        Remove(chosen);
        QDir().mkpath(chosen);
        Settle();
        double milliseconds = 0;
        QString result;
        const bool withDialog = round % 2 == 1;
        if (!RunJob(withDialog, data, backup, JobKind::NewBackup, milliseconds, result)) {
            std::fprintf(stderr, "new backup failed: %s\n", qPrintable(result));
            return 1;
        }
        (withDialog ? createDialog : createBare).push_back(milliseconds);
    }
    const double createRatio = Report("new backup with the dialog", createDialog, createBare);

    // Unchanged updates; the first one copies every file once, since a new backup leaves the
    // marks as they were.
    {
        KeepingProgress progress;
        const Diary diary(DataFolder::at(data));
        BackupJob first(diary, backup, JobKind::UpdateBackup);
        first.RunJob(progress);
    }
    Settle();
    std::vector<double> updateBare;
    std::vector<double> updateDialog;
    const QString nothing = QStringLiteral(" コピー: フォルダ 0  \u3000ファイル 0\n") +
                            QString(38, QLatin1Char('-')) +
                            QStringLiteral("\n 削除:  フォルダ 0     ファイル 0");
    for (int round = 0; round < 2 * kUpdateRounds; ++round) {
        double milliseconds = 0;
        QString result;
        const bool withDialog = round % 2 == 1;
        if (!RunJob(withDialog, data, backup, JobKind::UpdateBackup, milliseconds, result) ||
            result != nothing) {
            std::fprintf(stderr, "the update was not a no-op: %s\n", qPrintable(result));
            return 1;
        }
        (withDialog ? updateDialog : updateBare).push_back(milliseconds);
    }
    const double updateRatio = Report("unchanged update with the dialog", updateDialog, updateBare);

    Clock::install(nullptr);
    std::printf("ratio: %.2f\n", std::max(createRatio, updateRatio));
    return 0;
}
