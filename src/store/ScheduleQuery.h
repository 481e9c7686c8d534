#pragma once

#include "store/DatabaseOutcome.h"
#include "store/ResultList.h"

#include <QDate>
#include <QList>
#include <QString>

// An entry written for a day after today, as the schedule notice lists it.
struct ScheduleRow
{
    QString label; // "明日", "明後日" or "%d日後"
    QString dateId;
    QString weekday;
    QString title; // without its leading white space

    friend bool operator==(const ScheduleRow&, const ScheduleRow&) = default;
};

// How a day `days` calendar days after today is called.
QString DaysAheadLabel(int days);

// The rows after `today` up to and including the day `days` calendar days later, latest first.
QString ScheduleNoticeStatement(QDate today, int days);
// Every row after `today`, latest first.
QString ScheduleListStatement(QDate today);

class SqliteConnection;

// The rows of `statement` (selecting the table's columns in table order) that have a title,
// labelled by their calendar days after `today`. Fails with the code of the call that failed.
DatabaseOutcome CollectScheduleRows(const SqliteConnection& db, QDate today,
                                    const QString& statement, QList<ScheduleRow>& rows);

// The rows of `statement` that have a title, as the result list shows them, numbered 1, 2, ...
// as they are read. Fails with the code of the call that failed.
DatabaseOutcome CollectTitledRows(const SqliteConnection& db, const QString& statement,
                                  QList<ResultRow>& rows);
