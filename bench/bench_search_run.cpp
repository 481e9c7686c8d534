// Times a two-word all-words search over Title and Diary of a 100,000-day diary, listing every
// match, and the same statement through the sqlite3 shell; prints both and their ratio.
//   bench_search_run [a data folder's Velquist.db3, made in a temporary one unless given] [runs, 7]
#include "SearchBenchDiary.h"
#include "SqliteShell.h"
#include "files/SearchPlan.h"
#include "store/Diary.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

class CountingList final : public ResultList
{
public:
    void clearRows() override { rows.clear(); }
    void insertRowAtTop(const ResultRow& row) override { rows.append(row); }
    QList<ResultRow> rows;
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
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

    const SearchRequest request = BenchTwoWordSearch();
    const SearchStatement statement = PlanSearch(request, dataFolder)->statement;
    const QString shellSql = WithLiterals(statement);
    out << "statement: " << statement.text << '\n';

    // One untimed round of each first, so both read from a warm page cache.
    CountingList list;
    const Diary diary(DataFolder::at(dataFolder));
    const int hits = diary.search(request, statement, list).value();
    if (!RunShell(database, shellSql).ok) {
        out << "the sqlite3 shell did not run the statement\n";
        return 1;
    }

    QList<double> runMs;
    QList<double> shellWallMs;
    QList<double> shellStatementMs;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        diary.search(request, statement, list);
        runMs.append(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        const ShellTiming shell = RunShell(database, shellSql);
        shellWallMs.append(shell.wallMs);
        shellStatementMs.append(shell.statementMs);
    }

    const double run = Median(runMs);
    const double shellStatement = Median(shellStatementMs);
    const double shellWall = Median(shellWallMs);
    out << "rows listed: " << hits << " (limit " << request.hitLimit << ")\n"
        << "median of " << runs << " runs:\n"
        << "  the diary's search         " << QString::number(run, 'f', 1) << " ms\n"
        << "  sqlite3 shell, statement   " << QString::number(shellStatement, 'f', 1) << " ms\n"
        << "  sqlite3 shell, whole run   " << QString::number(shellWall, 'f', 1) << " ms\n"
        << "ratio run / shell statement: " << QString::number(run / shellStatement, 'f', 2) << '\n'
        << "ratio run / shell whole run: " << QString::number(run / shellWall, 'f', 2) << '\n';
    return 0;
}
