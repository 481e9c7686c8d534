#pragma once

#include <QString>

// Fills `folder` like the data folder of a diary kept for ten years: a 25 MB database with one
// entry a day, the settings and search files, and 7,340 attached files of 2 to 20 KB spread
// over 3,650 day folders. The same seed gives the same folder. False when a write failed.
bool MakeDiaryFolder(const QString& folder);

// What MakeDiaryFolder makes, for the report.
constexpr int kDiaryDays = 3650;
constexpr int kDiaryFiles = 7340;
