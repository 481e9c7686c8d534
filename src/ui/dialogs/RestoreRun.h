#pragma once

#include <QString>

class DataContext;
class Diary;
class QWidget;

// Brings the folder of `diary` back from the backup folder `backupFolder`, once the user
// has agreed: the backup's database (checked first) replaces the live one, which is kept with
// the safety copies; with `settingsToo` the settings file and the search dialog's two files
// follow; then the restore job copies whatever else is missing or newer, behind its progress
// dialog, and its result is shown. The restore is recorded as unfinished (UnfinishedJob)
// before it changes anything and until it has run to its end, so a restore cut short is told
// and offered again at the next start. Used by 復元実行 and by start-up.
void RunRestore(QWidget* parent, Diary& diary, const DataContext& context,
                const QString& backupFolder, bool settingsToo);
