#pragma once

#include <QStringList>

class Diary;
class ProfileFile;
class QWidget;

// Writes the days `dateIds` of `diary` to a file and format the user chooses in the save
// chooser, behind a progress dialog over `parent`, and says what came of it. The format chosen
// is remembered in `profile` and offered first next time.
void ExportListedDays(const QStringList& dateIds, const Diary& diary, ProfileFile& profile,
                      QWidget* parent);
