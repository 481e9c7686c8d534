#include "ui/main/ResultArea.h"

#include "res/Menu139.h"
#include "res/Template102.h"
#include "ui/DialogBuilder.h"
#include "ui/PopupMenu.h"
#include "ui/main/MainWindow.h"
#include "ui/main/ResultExport.h"
#include "ui/main/ResultListModel.h"
#include "ui/main/ResultListView.h"

#include <QMenu>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

ResultArea::ResultArea(MainWindow& window)
    : m_window(window), m_list(FindControl<ResultListView>(window.widget(), MainId::ResultList))
{
    connect(FindControl<QPushButton>(window.widget(), MainId::ToggleResults), &QPushButton::clicked,
            this, &ResultArea::toggle);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QWidget::customContextMenuRequested, this, &ResultArea::onRightClick);
    connect(m_list, &QAbstractItemView::doubleClicked, this, &ResultArea::openResult);
    // Enter opens the selected row too, as users expect of a list.
    connect(m_list, &ResultListView::openRequested, this, &ResultArea::openResult);
}

ResultListModel& ResultArea::rows()
{
    return m_list->rows();
}

void ResultArea::show()
{
    if (!m_shown)
        toggle();
}

// The window keeps its left edge and width and is placed a quarter of the free height down
// the screen's work area. Shown, it grows no further than the work area reaches: a height the
// user gave the area may not fit there, and where the compositor places the window (Wayland) it
// cannot move up to make room.
void ResultArea::toggle()
{
    const QRect window = m_window.OuterGeometry();
    const QRect workArea = m_window.widget()->screen()->availableGeometry();
    const int collapsed = m_window.collapsedHeight();
    const int free = workArea.height() - collapsed;
    if (m_shown) {
        m_list->hide();
        m_window.SetOuterGeometry(
            QRect(window.left(), workArea.top() + free / 4, window.width(), collapsed));
        m_areaHeight = window.height() - collapsed;
        if (m_areaHeight < MinimumAreaHeight)
            m_areaHeight = DefaultAreaHeight;
        m_shown = false;
        return;
    }
    const int area = std::min(m_areaHeight, std::max(free, MinimumAreaHeight));
    const int top = std::max(0, (free - area) / 4);
    m_window.SetOuterGeometry(
        QRect(window.left(), workArea.top() + top, window.width(), collapsed + area));
    m_list->show();
    FindControl<QPushButton>(m_window.widget(), MainId::ToggleResults)->setEnabled(true);
    m_shown = true;
}

void ResultArea::onRightClick(const QPoint& at)
{
    const std::optional<QString> day = m_list->firstSelectedDay();
    if (!day)
        return;
    QMenu* menu = MakePopupMenu(Menu139, m_window.widget());
    QAction* open = MenuCommand(menu, MenuId::OpenResult);
    open->setEnabled(*day != m_window.day().dateId());
    connect(open, &QAction::triggered, this, &ResultArea::openResult);
    connect(MenuCommand(menu, MenuId::ExportResults), &QAction::triggered, this,
            &ResultArea::exportResults);
    menu->exec(m_list->viewport()->mapToGlobal(at));
    delete menu;
}

void ResultArea::openResult()
{
    const std::optional<QString> day = m_list->firstSelectedDay();
    if (!day)
        return;
    m_window.GoToDay(*day);
    // Kept on the day it was (the user cancelled), the view shows no other day's words.
    if (m_window.day().dateId() == *day)
        m_window.MarkFoundWords(m_list->rows().foundWords(), m_list->rows().foundInFields());
}

void ResultArea::exportResults()
{
    QStringList dateIds = m_list->selectedDays();
    if (dateIds.size() < 2)
        dateIds = m_list->listedDays();
    if (dateIds.isEmpty())
        return;
    ExportListedDays(dateIds, m_window.diary(), m_window.context().settings(), m_window.widget());
}
