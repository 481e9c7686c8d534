#pragma once

#include <QByteArrayView>
#include <QString>

#include <atomic>

// True when a database file is at `path` and SQLite's quick check finds it sound. The file is
// only read; nothing is created where no file is. A set `stop` interrupts the check, which then
// counts as failed.
bool PassesQuickCheck(const QString& path, const std::atomic<bool>* stop = nullptr);

class SqliteConnection;
// The same for the database `connection` is open on.
bool PassesQuickCheck(const SqliteConnection& connection, const std::atomic<bool>* stop = nullptr);

// True when the file at `path` passes the quick check and holds the diary's table TBdiary.
bool IsSoundDiaryDatabase(const QString& path);
// The same for a database image in memory (one taken out of its seal).
bool IsSoundDiaryImage(QByteArrayView image);
