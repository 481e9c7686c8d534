#pragma once

#include <QString>

class DataContext;
class Diary;
class QWidget;

// Runs the restore (RestoreJob) of `diary`'s folder from the backup folder `backupFolder`, once
// the user has agreed: tells why it stopped, if it did before its walk; runs the walk behind its
// progress dialog over `parent`; and shows its result. The settings, the safety copies' root and
// the record of the restore come from `context`. Used by 復元実行 and by start-up, which offers
// a restore cut short again. True when the database was replaced, whatever the walk did after.
bool RunRestore(QWidget* parent, Diary& diary, const DataContext& context,
                const QString& backupFolder, bool settingsToo);
