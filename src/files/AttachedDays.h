#pragma once

#include <QDate>
#include <QSet>
#include <QString>

// The days from `first` to `last` whose attachment folder in `dataFolder` holds something, as
// the day's "ファイル表示" button counts it. One listing of the data folder finds the folders;
// only those of days in the range are looked into. Nothing is removed.
QSet<QDate> ListAttachedDays(const QString& dataFolder, QDate first, QDate last);
