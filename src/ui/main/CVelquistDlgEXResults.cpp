// The way back from the result list to the diary, and the years-past listing.
#include "common/AppFiles.h"
#include "common/Messages.h"
#include "common/Settings.h"
#include "res/Menu139.h"
#include "res/Template102.h"
#include "store/YearsPast.h"
#include "ui/DialogBuilder.h"
#include "ui/PopupMenu.h"
#include "ui/main/CVelquistDlgEX.h"
#include "ui/main/DiaryCalendar.h"
#include "ui/main/ResultListModel.h"
#include "ui/main/ResultListView.h"

#include <QComboBox>
#include <QMenu>

void CVelquistDlgEX::OnResultRightClick(const QPoint& at)
{
    const std::optional<QString> day = m_results->firstSelectedDay();
    if (!day)
        return;
    QMenu* menu = MakePopupMenu(Menu139, this);
    QAction* open = MenuCommand(menu, MenuId::OpenResult);
    open->setEnabled(*day != CVelquistDlg::day().dateId());
    connect(open, &QAction::triggered, this, &CVelquistDlgEX::OnOpenResult);
    connect(MenuCommand(menu, MenuId::ExportResults), &QAction::triggered, this,
            &CVelquistDlgEX::OnExportResults);
    menu->exec(m_results->viewport()->mapToGlobal(at));
    delete menu;
}

void CVelquistDlgEX::OnOpenResult()
{
    const std::optional<QString> day = m_results->firstSelectedDay();
    if (!day)
        return;
    GoToDay(*day);
    // Kept on the day it was (the user cancelled), the view shows no other day's words.
    if (CVelquistDlg::day().dateId() == *day)
        MarkFoundWords(m_results->rows().foundWords(), m_results->rows().foundInFields());
}

void CVelquistDlgEX::OnYearsPast()
{
    resultRows().clearRows();
    const QString count = FindControl<QComboBox>(this, MainId::YearsPastBox)->currentText();
    if (!Settings::setYearCount(AppProfile(), count)) {
        ShowMessage(QStringLiteral("年数の選択を設定ファイルに保存できません。\n%1")
                        .arg(AppProfile().errorString()),
                    ApplicationName(), MessageIcon::Exclamation);
    }
    // A database that cannot be opened leaves the list empty and the area as it was.
    if (ListYearsPast(AppDataFolder().databaseFile(), m_calendar->selectedDate(), count,
                      resultRows()))
        ShowResultArea();
}
