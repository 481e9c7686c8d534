#include "store/ScheduleCheck.h"

#include "common/ProfileFile.h"
#include "common/ScheduleOn.h"

ScheduleNotice CheckSchedule(const QString& databasePath, const ProfileFile& settings,
                             const QDateTime& now)
{
    const QString setup = QStringLiteral("SETUP");
    const ScheduleOn on = ParseScheduleOn(settings.getString(setup, QStringLiteral("schedule_on")));
    if (on.atStart < 1)
        return {};
    const QDate today = now.date();
    const int days = settings.getInt(setup, QStringLiteral("schedule_day"), 2);
    ScheduleNotice notice;
    notice.rows = CollectScheduleRows(databasePath, today, ScheduleNoticeStatement(today, days));
    notice.open = on.always >= 1 || !notice.rows.isEmpty();
    return notice;
}
