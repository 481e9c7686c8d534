#pragma once

#include <QString>

// Sources of `days` days (one entry a day from 1 January 2000, about 400 characters of
// Japanese text over a few lines, a tag or a weather now and then) in each format an import
// reads, written into `folder`. Each returns the path to import, or an empty one with
// `error` set.
QString WriteMarkdownSource(const QString& folder, int days, QString* error);
QString WriteCsvSource(const QString& folder, int days, QString* error);
QString WriteRedNotebookSource(const QString& folder, int days, QString* error);
QString WriteLifeographSource(const QString& folder, int days, QString* error);
QString WriteAlmanahSource(const QString& folder, int days, QString* error);
// Day One's export as a zip archive, a photo with every tenth entry.
QString WriteDayOneSource(const QString& folder, int days, QString* error);
QString WriteDailyNotesSource(const QString& folder, int days, QString* error);
