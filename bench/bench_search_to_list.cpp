// Times a search from the accepted request to the filled result list and one paint of it, on a
// 100,000-day diary: the two-word search of bench_search_run, whose hits all fit under the
// limit, and a search that lists 50,000 rows. Each is set against the sqlite3 shell running the
// same statement (the second with LIMIT 50000, where our run stops at its hit limit). The last
// line is "ratio: X", the two-word search's median over the shell's median statement time.
//   bench_search_to_list [a data folder's Velquist.db3, made in a temporary one unless given]
//   [runs, 7]
#include "SearchBenchDiary.h"
#include "SqliteShell.h"
#include "files/SearchPlan.h"
#include "store/Diary.h"
#include "ui/main/ResultListModel.h"
#include "ui/main/ResultListView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWindow>

#include <algorithm>

namespace {

struct Figures
{
    int rows = 0;
    double oursMs = 0;
    double shellStatementMs = 0;
    double shellWallMs = 0;
};

// From the request the search dialog hands back to the list on screen: the plan, the run into
// the list's model, and one paint of the list.
int searchIntoList(const SearchRequest& request, const QString& dataFolder, ResultListView& view)
{
    const SearchStatement statement = PlanSearch(request, dataFolder)->statement;
    const int hits =
        Diary(DataFolder::at(dataFolder)).search(request, statement, view.rows()).value();
    view.viewport()->repaint();
    return hits;
}

Figures measure(const SearchRequest& request, const QString& shellSql, const QString& database,
                const QString& dataFolder, ResultListView& view, int runs)
{
    Figures figures;
    // One untimed round of each first, so both read from a warm page cache.
    figures.rows = searchIntoList(request, dataFolder, view);
    if (!RunShell(database, shellSql).ok)
        return Figures();
    QList<double> ours;
    QList<double> shellStatement;
    QList<double> shellWall;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        searchIntoList(request, dataFolder, view);
        ours.append(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        const ShellTiming shell = RunShell(database, shellSql);
        shellStatement.append(shell.statementMs);
        shellWall.append(shell.wallMs);
    }
    figures.oursMs = Median(ours);
    figures.shellStatementMs = Median(shellStatement);
    figures.shellWallMs = Median(shellWall);
    return figures;
}

void print(QTextStream& out, const QString& name, const Figures& figures)
{
    out << name << ": " << figures.rows << " rows listed\n"
        << "  search to painted list     " << QString::number(figures.oursMs, 'f', 1) << " ms\n"
        << "  sqlite3 shell, statement   " << QString::number(figures.shellStatementMs, 'f', 1)
        << " ms\n"
        << "  sqlite3 shell, whole run   " << QString::number(figures.shellWallMs, 'f', 1)
        << " ms\n"
        << "  ours / shell statement     "
        << QString::number(figures.oursMs / figures.shellStatementMs, 'f', 2) << '\n';
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    const int runs = args.size() > 2 ? std::max(1, args[2].toInt()) : 7;

    QTemporaryDir home;
    const bool given = args.size() > 1 && !args[1].isEmpty();
    const QString database = given ? QFileInfo(args[1]).absoluteFilePath()
                                   : home.filePath(QStringLiteral("Velquist.db3"));
    const QString dataFolder = QFileInfo(database).absolutePath();
    // The diary is read as the program reads it: the Velquist.db3 of its data folder.
    if (QFileInfo(database).fileName() != QStringLiteral("Velquist.db3")) {
        out << "the database must be a data folder's Velquist.db3\n";
        return 1;
    }
    if (!EnsureBenchDiary(database, out))
        return 1;

    // The list as the main window shows it with its result area open.
    ResultListView view;
    view.resize(940, 190);
    view.show();
    // A window paints only once the platform has exposed it.
    QElapsedTimer waited;
    waited.start();
    while (!view.windowHandle()->isExposed() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!view.windowHandle()->isExposed()) {
        out << "the list was never shown\n";
        return 1;
    }

    const SearchRequest twoWords = BenchTwoWordSearch();
    const Figures twoWordFigures =
        measure(twoWords, WithLiterals(PlanSearch(twoWords, dataFolder)->statement), database,
                dataFolder, view, runs);

    // Every day's body has a full stop: the hit limit cuts the listing at 50,000 rows.
    SearchRequest fullStop = BenchTwoWordSearch();
    fullStop.words = {QStringLiteral("。")};
    fullStop.fieldChecks = {0, 1, 0, 0, 0};
    fullStop.hitLimit = QStringLiteral("50000");
    const Figures fullStopFigures = measure(
        fullStop,
        WithLiterals(PlanSearch(fullStop, dataFolder)->statement) + QStringLiteral(" LIMIT 50000"),
        database, dataFolder, view, runs);

    if (twoWordFigures.shellStatementMs <= 0 || fullStopFigures.shellStatementMs <= 0) {
        out << "the sqlite3 shell did not run the statements\n";
        return 1;
    }
    out << "median of " << runs << " runs each\n";
    print(out, QStringLiteral("two words, limit above the hits"), twoWordFigures);
    print(out, QStringLiteral("one word, limit 50000"), fullStopFigures);
    out << "ratio: "
        << QString::number(twoWordFigures.oursMs / twoWordFigures.shellStatementMs, 'f', 2) << '\n';
    return 0;
}
