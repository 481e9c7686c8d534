#include "store/ScheduleCheck.h"

#include "common/Settings.h"

ScheduleNotice CheckSchedule(const QString& databasePath, const ProfileFile& settings,
                             const QDateTime& now)
{
    const ScheduleOn on = Settings::scheduleOn(settings);
    if (on.atStart < 1)
        return {};
    const QDate today = now.date();
    const int days = Settings::scheduleDays(settings, 2);
    ScheduleNotice notice;
    notice.rows = CollectScheduleRows(databasePath, today, ScheduleNoticeStatement(today, days));
    notice.open = on.always >= 1 || !notice.rows.isEmpty();
    return notice;
}
