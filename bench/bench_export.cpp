// Times the export of a 10,000-day diary to each format, reading the days included, and
// prints each time against its goal (PDF 20 s, the others 2 s).
//   bench_export [scratch folder, a temporary one unless given]
#include "SearchBenchDiary.h"
#include "common/LookSettings.h"
#include "export/DiaryExport.h"
#include "export/ExportText.h"
#include "store/Diary.h"
#include "ui/JapaneseFonts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// The number of days written into the diary that every format exports.
constexpr int DayCount = 10000;

} // namespace

int main(int argc, char* argv[])
{
    // Offscreen is set even when the environment names another platform.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    RegisterJapaneseFontSubstitutions();

    QTemporaryDir temporary;
    // The first argument is used only when it is not empty; otherwise the temporary folder is
    // used.
    const QString folder =
        argc > 1 && argv[1][0] ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    QDir().mkpath(folder);
    const QString database = folder + QStringLiteral("/Velquist.db3");
    // Removing the old database lets a reused folder start from a freshly written diary.
    QFile::remove(database);
    QString error;
    if (!WriteBenchDiary(database, DayCount, &error)) {
        std::fprintf(stderr, "bench_export: %s\n", qPrintable(error));
        return 1;
    }

    LookSettings look;
    look.face = QStringLiteral("ＭＳ Ｐゴシック");
    look.points = 11;
    bool allWithinGoal = true;
    for (const ExportFormat format : ExportFormats()) {
        const QString output = folder + QStringLiteral("/diary") + ExportFormatSuffix(format);
        QElapsedTimer timer;
        timer.start();
        // The read runs inside the timed span with a fresh Diary for each format, so every time
        // includes reading the days.
        const DiaryRead<QList<DiaryEntry>> read =
            Diary(DataFolder::at(folder)).daysInRange(QString(), QString());
        if (!read.ok()) {
            std::fprintf(stderr, "bench_export: the diary could not be read\n");
            return 1;
        }
        const QList<DiaryEntry>& days = read.value();
        const ExportOutcome outcome = ExportDiary(format, days, {output, folder, look});
        const double seconds = timer.nsecsElapsed() / 1e9;
        if (outcome.end != ExportEnd::Done) {
            std::fprintf(stderr, "bench_export: %s failed: %s\n",
                         qPrintable(ExportFormatName(format)), qPrintable(outcome.error));
            return 1;
        }
        // PDF gets 20 s and every other format 2 s.
        const double goal = format == ExportFormat::Pdf ? 20.0 : 2.0;
        allWithinGoal = allWithinGoal && seconds < goal;
        std::printf("%-8s %6d days %9lld 文字 %8.3f s (goal < %4.1f s) %10lld bytes\n",
                    qPrintable(ExportFormatName(format)), int(days.size()),
                    static_cast<long long>(CountExport(days).characters), seconds, goal,
                    static_cast<long long>(QFileInfo(output).size()));
    }
    // Returns 2 if any format missed its goal; failures have already returned 1.
    return allWithinGoal ? 0 : 2;
}
