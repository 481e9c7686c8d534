// Times the folder picker from its creation to the remembered folder selected and in view in
// the shown window, on a home folder of 2,000 folders with the remembered one six levels down
// among 300 siblings at each level. The first run finds the folders out of the listing caches
// of a fresh tree; the rest show what a user waits for each time.
#include "files/Subfolders.h"
#include "ui/JapaneseFonts.h"
#include "ui/dialogs/CBrowseFolderDialog.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int HomeFolders = 2000;
constexpr int Levels = 6;
constexpr int Siblings = 300;
constexpr int Samples = 20;

bool makeFolders(const QString& home, QString* remembered)
{
    QDir dir;
    for (int i = 0; i < HomeFolders; ++i) {
        if (!dir.mkpath(home + QStringLiteral("/folder%1").arg(i)))
            return false;
    }
    QString way = home + QStringLiteral("/Documents");
    for (int level = 0; level < Levels; ++level) {
        for (int i = 0; i < Siblings; ++i) {
            if (!dir.mkpath(way + QStringLiteral("/level%1_%2").arg(level).arg(i)))
                return false;
        }
        way += QStringLiteral("/level%1_%2").arg(level).arg(Siblings - 7);
    }
    *remembered = way;
    return true;
}

// Milliseconds from creating the picker to its selection in view; negative if it never was.
double timeToSelection(const QString& remembered, const QList<FolderPlace>& places)
{
    QElapsedTimer timer;
    timer.start();
    CBrowseFolderDialog picker(QStringLiteral("バックアップ"),
                               QStringLiteral("<<<<< バックアップ先フォルダを指定 >>>>>"),
                               remembered, places);
    picker.show();
    if (!QTest::qWaitForWindowExposed(&picker))
        return -1;
    QApplication::processEvents();
    auto* tree = picker.findChild<QTreeWidget*>(QStringLiteral("folders"));
    const bool inView =
        picker.selectedFolder() == QFile::encodeName(remembered) &&
        tree->viewport()->rect().contains(tree->visualItemRect(tree->currentItem()));
    const double elapsed = timer.nsecsElapsed() / 1e6;
    return inView ? elapsed : -1;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterJapaneseFontSubstitutions();

    QTemporaryDir scratch;
    const QString home = scratch.filePath(QStringLiteral("home"));
    QString remembered;
    if (!scratch.isValid() || !makeFolders(home, &remembered)) {
        std::fprintf(stderr, "cannot make the scratch folders\n");
        return 1;
    }
    const QList<FolderPlace> places = FolderPlaces(QFile::encodeName(home), RemovableMediaRoots());

    std::vector<double> times;
    for (int i = 0; i < Samples; ++i) {
        const double ms = timeToSelection(remembered, places);
        if (ms < 0) {
            std::fprintf(stderr, "the remembered folder was not selected and in view\n");
            return 1;
        }
        times.push_back(ms);
    }
    std::printf("folder picker, creation to the remembered folder selected and in view\n");
    std::printf("(%d folders at home, %d levels of %d folders each)\n", HomeFolders, Levels,
                Siblings);
    std::printf("first run: %.1f ms\n", times.front());
    std::sort(times.begin() + 1, times.end());
    std::printf("later runs: median %.1f ms, worst %.1f ms\n", times[Samples / 2], times.back());
    return 0;
}
