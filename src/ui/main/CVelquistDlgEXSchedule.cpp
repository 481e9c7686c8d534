// The main window's schedule commands: the notice at start-up and the list of coming entries.
#include "common/AppFiles.h"
#include "common/Clock.h"
#include "common/Messages.h"
#include "res/Template102.h"
#include "store/ScheduleCheck.h"
#include "ui/DialogBuilder.h"
#include "ui/dialogs/CDlgShowSchedule.h"
#include "ui/main/CVelquistDlgEX.h"

#include <QAbstractItemView>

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

void CVelquistDlgEX::OnScheduleList()
{
    // Every listing relies on the result list's seven columns.
    if (FindControl<QAbstractItemView>(this, MainId::ResultList)->model()->columnCount() != 7) {
        ShowMessage(QStringLiteral("エラー、カラム指定が違います。"), ApplicationName(),
                    MessageIcon::Exclamation);
        return;
    }
    FillResultListFromQuery(AppDataFolder().databaseFile(), ScheduleListStatement(CurrentDate()),
                            resultRows());
    ShowResultArea();
}
