#pragma once

#include "store/SearchQuery.h"

#include <QList>
#include <QString>

// Running a search statement through the sqlite3 shell, for comparison with our own run.

// The statement as the shell takes it: every bound value written as an SQL literal.
QString WithLiterals(const SearchStatement& statement);

struct ShellTiming
{
    double wallMs = 0;      // the whole shell process
    double statementMs = 0; // the shell's own "Run Time: real"
    bool ok = false;
};

// Runs `sql` on `database` in the sqlite3 shell, its output going to /dev/null.
ShellTiming RunShell(const QString& database, const QString& sql);

double Median(QList<double> values);
