/*
 * Compares a search against the sqlite3 command-line shell. WithLiterals writes each bound value
 * into the statement as a quoted literal, because the shell takes no parameters. RunShell pipes
 * the statement to a shell process, keeps both the process's wall time and the shell's own
 * reported run time, and sets ok only when that report was found.
 */
#include "SqliteShell.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>

QString WithLiterals(const SearchStatement& statement)
{
    QString text;
    qsizetype next = 0;
    for (const QChar c : statement.text) {
        // Each ? takes the next value in order, with single quotes doubled; e.g. O'Hara becomes
        // 'O''Hara'. Any ? after the values run out is kept as it is.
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

ShellTiming RunShell(const QString& database, const QString& sql)
{
    QProcess shell;
    QElapsedTimer timer;
    timer.start();
    // The wall time covers starting the process as well as running the statement.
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
    // The shell reports seconds, converted here to milliseconds.
    timing.statementMs = match.captured(1).toDouble() * 1000;
    timing.ok = match.hasMatch();
    return timing;
}

double Median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
