#pragma once

#include <QDate>
#include <QSet>
#include <QString>

// The days from `first` to `last` whose attachment folder in `dataFolder` holds something, as
// the day's "ファイル表示" button counts it. Each day's folder is looked up by its own name, so
// the cost follows the length of the range and not the thousands of folders a data folder can
// hold. Nothing is removed.
QSet<QDate> ListAttachedDays(const QString& dataFolder, QDate first, QDate last);
