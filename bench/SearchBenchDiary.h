#pragma once

#include <QDate>
#include <QString>

// Writes a diary database of `days` consecutive days of Japanese text, starting on `first`,
// always the same for the same `days`. The file must not exist yet. Returns false with
// `error` set when the database could not be written.
bool WriteBenchDiary(const QString& path, int days, QString* error,
                     QDate first = QDate(1750, 1, 1));

// The two words the benchmark searches for; a few percent of the days hold both.
QString BenchWordA();
QString BenchWordB();
