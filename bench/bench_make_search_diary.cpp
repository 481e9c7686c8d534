// Writes the benchmark diary: bench_make_search_diary <new database file> [days, 100000 unless
// given]
#include "SearchBenchDiary.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream out(stdout);
    // A missing file name, or a file that already exists, stops with exit code 2 before anything
    // is written.
    if (args.size() < 2 || QFileInfo::exists(args[1])) {
        out << "usage: bench_make_search_diary <new database file> [days]\n";
        return 2;
    }
    // Text that is not a number gives 0 days.
    const int days = args.size() > 2 ? args[2].toInt() : 100000;
    QString error;
    if (!WriteBenchDiary(args[1], days, &error)) {
        out << "failed: " << error << '\n';
        return 1;
    }
    out << days << " days written to " << args[1] << '\n';
    return 0;
}
