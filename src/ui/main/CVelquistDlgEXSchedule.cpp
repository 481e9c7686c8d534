// The main window's schedule commands: the notice at start-up and the list of coming entries.
#include "common/AppFiles.h"
#include "common/Clock.h"
#include "store/ScheduleCheck.h"
#include "ui/dialogs/CDlgShowSchedule.h"
#include "ui/main/CVelquistDlgEX.h"

void CVelquistDlgEX::OnScheduleCheck()
{
    const ScheduleNotice notice =
        CheckSchedule(AppDataFolder().databaseFile(), AppProfile(), CurrentDateTime());
    if (!notice.open)
        return;
    CDlgShowSchedule dialog(notice.rows, this);
    dialog.exec();
    if (!dialog.chosenDateId().isEmpty())
        GoToDay(dialog.chosenDateId());
}
