// Times a two-word all-words search over Title and Diary of a 100,000-day diary, listing every
// match, and the same statement through the sqlite3 shell; prints both and their ratio.
//   bench_search_run [database file, made in a temporary folder unless given] [runs, 7]
#include "SearchBenchDiary.h"
#include "store/SearchPlan.h"
#include "store/SearchRun.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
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

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The statement as the shell takes it: every bound value written as an SQL literal.
QString withLiterals(const SearchStatement& statement)
{
    QString text;
    qsizetype next = 0;
    for (const QChar c : statement.text) {
        if (c == QLatin1Char('?') && next < statement.values.size()) {
            QString value = statement.values[next++];
            text += QLatin1Char('\'') + value.replace(QStringLiteral("'"), QStringLiteral("''")) +
                    QLatin1Char('\'');
        } else {
            text += c;
        }
    }
    return text;
}

struct ShellTiming
{
    double wallMs = 0;      // the whole shell process
    double statementMs = 0; // the shell's own "Run Time: real"
    bool ok = false;
};

ShellTiming runShell(const QString& database, const QString& sql)
{
    QProcess shell;
    QElapsedTimer timer;
    timer.start();
    shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), database});
    shell.write(
        (QStringLiteral(".timer on\n.output /dev/null\n") + sql + QStringLiteral(";\n")).toUtf8());
    shell.closeWriteChannel();
    ShellTiming timing;
    if (!shell.waitForFinished(-1) || shell.exitCode() != 0)
        return timing;
    timing.wallMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    const QString output = QString::fromUtf8(shell.readAllStandardOutput());
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Run Time: real ([0-9.]+)")).match(output);
    timing.statementMs = match.captured(1).toDouble() * 1000;
    timing.ok = match.hasMatch();
    return timing;
}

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
    if (!QFileInfo::exists(database)) {
        QElapsedTimer made;
        made.start();
        QString error;
        if (!WriteBenchDiary(database, 100000, &error)) {
            out << "cannot write the diary: " << error << '\n';
            return 1;
        }
        out << "diary of 100000 days written in " << made.elapsed() << " ms ("
            << QFileInfo(database).size() / (1024 * 1024) << " MB)\n";
    }

    SearchRequest request;
    request.words = {BenchWordA(), BenchWordB()};
    request.wordYear = QStringLiteral("全");
    request.wordMonth = QStringLiteral("全");
    request.fieldChecks = {1, 1, 0, 0, 0};
    request.hitLimit = QStringLiteral("1000000"); // above the number of matches
    const SearchStatement statement = PlanSearch(request, dataFolder)->statement;
    const QString shellSql = withLiterals(statement);
    out << "statement: " << statement.text << '\n';

    // One untimed round of each first, so both read from a warm page cache.
    CountingList list;
    const int hits = RunSearchQuery(database, dataFolder, request, statement, list);
    if (!runShell(database, shellSql).ok) {
        out << "the sqlite3 shell did not run the statement\n";
        return 1;
    }

    QList<double> runMs;
    QList<double> shellWallMs;
    QList<double> shellStatementMs;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        RunSearchQuery(database, dataFolder, request, statement, list);
        runMs.append(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        const ShellTiming shell = runShell(database, shellSql);
        shellWallMs.append(shell.wallMs);
        shellStatementMs.append(shell.statementMs);
    }

    const double run = median(runMs);
    const double shellStatement = median(shellStatementMs);
    const double shellWall = median(shellWallMs);
    out << "rows listed: " << hits << " (limit " << request.hitLimit << ")\n"
        << "median of " << runs << " runs:\n"
        << "  RunSearchQuery             " << QString::number(run, 'f', 1) << " ms\n"
        << "  sqlite3 shell, statement   " << QString::number(shellStatement, 'f', 1) << " ms\n"
        << "  sqlite3 shell, whole run   " << QString::number(shellWall, 'f', 1) << " ms\n"
        << "ratio run / shell statement: " << QString::number(run / shellStatement, 'f', 2) << '\n'
        << "ratio run / shell whole run: " << QString::number(run / shellWall, 'f', 2) << '\n';
    return 0;
}
