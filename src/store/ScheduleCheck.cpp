/*
 * Runs the start-up schedule check: reads the two schedule settings, then asks the diary for the
 * titled rows in the coming days.
 */
#include "store/ScheduleCheck.h"

#include "common/Settings.h"
#include "store/Diary.h"

DiaryRead<ScheduleNotice> CheckSchedule(const Diary& diary, const ProfileFile& settings,
                                        const QDateTime& now)
{
    const ScheduleOn on = Settings::scheduleOn(settings);
    // Off: a successful, closed notice with no rows, and the diary is not read.
    if (on.atStart < 1)
        return ScheduleNotice();
    const QDate today = now.date();
    const int days = Settings::scheduleDays(settings, 2);
    const DiaryRead<QList<ScheduleRow>> rows =
        diary.scheduleRows(today, ScheduleNoticeStatement(today, days));
    if (!rows.ok())
        return rows.error();
    ScheduleNotice notice;
    notice.rows = rows.value();
    // E.g. `always` 0 and no rows keeps the notice closed; one row opens it.
    notice.open = on.always >= 1 || !notice.rows.isEmpty();
    return notice;
}
