#pragma once

#include "store/SearchRequest.h"

#include <QDate>
#include <QString>

class QTextStream;

// Writes a diary database of `days` consecutive days of Japanese text, starting on `first`,
// always the same for the same `days`. The file must not exist yet. Returns false with
// `error` set when the database could not be written.
bool WriteBenchDiary(const QString& path, int days, QString* error,
                     QDate first = QDate(1750, 1, 1));

// The two words the benchmark searches for; a few percent of the days hold both.
QString BenchWordA();
QString BenchWordB();

// Makes the 100,000-day diary at `path` unless a file is there already, telling `out` how long
// it took; false (and the reason on `out`) when it could not be written.
bool EnsureBenchDiary(const QString& path, QTextStream& out);

// The benchmarks' word search: both words, all of them, in Title and Diary, over all periods,
// with a hit limit above the number of matches.
SearchRequest BenchTwoWordSearch();
