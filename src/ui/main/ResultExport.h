#pragma once

#include <QStringList>

class DataFolder;
class ProfileFile;
class QWidget;

// Writes the days `dateIds` of the diary in `dataFolder` to a file and format the user chooses
// in the save chooser, behind a progress dialog over `parent`, and says what came of it. The
// format chosen is remembered in `profile` and offered first next time.
void ExportListedDays(const QStringList& dateIds, const DataFolder& dataFolder,
                      ProfileFile& profile, QWidget* parent);
