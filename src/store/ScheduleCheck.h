#pragma once

#include "store/DiaryResult.h"
#include "store/ScheduleQuery.h"

#include <QDateTime>
#include <QList>

class Diary;
class ProfileFile;

// What the start-up check found: whether the notice opens, and the rows it lists, latest
// day first.
struct ScheduleNotice
{
    bool open = false;
    QList<ScheduleRow> rows;
};

// The schedule check at start-up. Nothing when SETUP schedule_on does not ask for it; else the
// entries after today up to SETUP schedule_day days ahead (2 when the key is missing), and the
// notice opens when there is one or when schedule_on asks for it always. Days are counted in
// the calendar of `now`'s time zone. Fails when the diary cannot be read.
DiaryRead<ScheduleNotice> CheckSchedule(const Diary& diary, const ProfileFile& settings,
                                        const QDateTime& now);
