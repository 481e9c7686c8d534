#pragma once

#include <QDate>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>

constexpr int kDailySafetyCopies = 14;
constexpr int kMonthlySafetyCopies = 12;

// The days of `days` the rotation keeps: the newest 14, and the newest of each of the 12 most
// recent months that have a copy. Counted over copies, not calendar time, so a diary left
// alone for a while keeps its last copies until new ones take their place.
QSet<QDate> SafetyCopyDaysToKeep(const QList<QDate>& days);

// The kept-database folders (ListKeptDatabases) the rotation drops: those older than the 14
// newest daily copies, so each stays at least as long as a daily copy of its day would.
QStringList KeptDatabasesToDrop(const QMap<QString, QDate>& kept, const QList<QDate>& days);

// Deletes the kept databases and the day folders under `root` that the rotation drops, but never
// the only copy whose database passes quick_check: when none of the kept copies passes, the newest
// dropped copy that does is kept as well. `verified` is a day whose copy was just checked and is
// not checked again. A set `stop` ends the rotation before any day folder is deleted. Returns how
// many folders were deleted.
int RotateSafetyCopies(const QString& root, QDate verified, const std::atomic<bool>& stop);
