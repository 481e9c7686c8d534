#pragma once

#include <QString>

// Writes a diary database of `days` consecutive days of Japanese text, starting 1750/01/01,
// always the same for the same `days`. The file must not exist yet. Returns false with
// `error` set when the database could not be written.
bool WriteBenchDiary(const QString& path, int days, QString* error);

// The two words the benchmark searches for; a few percent of the days hold both.
QString BenchWordA();
QString BenchWordB();
