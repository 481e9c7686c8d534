/*
 * Adds searching, the result area below the day view and the start-up checks to the day window.
 * Searches and listings fill the view's rows through resultRows and then call ShowResultArea,
 * which grows the window through ToggleResultArea only when the area is hidden. The toggle also
 * remembers how tall the user made the area. The first showing posts the schedule notice and the
 * backup reminder to the event loop, so they run once the window is visible.
 */
#include "ui/main/CVelquistDlgEX.h"

#include "common/AppFiles.h"
#include "common/Messages.h"
#include "files/SearchPlan.h"
#include "res/Template102.h"
#include "store/SearchRun.h"
#include "store/SearchSummary.h"
#include "ui/DialogBuilder.h"
#include "ui/dialogs/CDlgSearch.h"
#include "ui/main/ResultListModel.h"
#include "ui/main/ResultListView.h"

#include <QPushButton>
#include <QScreen>

#include <algorithm>

CVelquistDlgEX::CVelquistDlgEX(QWidget* parent) : CVelquistDlgE(parent)
{
    connect(FindControl<QPushButton>(this, MainId::Search), &QPushButton::clicked, this,
            &CVelquistDlgEX::OnSearch);
    connect(FindControl<QPushButton>(this, MainId::ToggleResults), &QPushButton::clicked, this,
            &CVelquistDlgEX::ToggleResultArea);
    connect(FindControl<QPushButton>(this, MainId::YearsPastButton), &QPushButton::clicked, this,
            &CVelquistDlgEX::OnYearsPast);
    connect(FindControl<QPushButton>(this, MainId::ScheduleList), &QPushButton::clicked, this,
            &CVelquistDlgEX::OnScheduleList);

    // Without CustomContextMenu the view would not emit customContextMenuRequested.
    m_results->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_results, &QWidget::customContextMenuRequested, this,
            &CVelquistDlgEX::OnResultRightClick);
    connect(m_results, &QAbstractItemView::doubleClicked, this, &CVelquistDlgEX::OnOpenResult);
    // Enter opens the selected row too, as users expect of a list.
    connect(m_results, &ResultListView::openRequested, this, &CVelquistDlgEX::OnOpenResult);
}

void CVelquistDlgEX::showEvent(QShowEvent* event)
{
    CVelquistDlgE::showEvent(event);
    // showEvent runs on every showing, for example after a hide; the flag limits the checks to the
    // first.
    if (m_startupChecksPosted)
        return;
    // The flag is set before posting, so a second showing before the queued call runs cannot post
    // the checks twice.
    m_startupChecksPosted = true;
    // One after the other: the reminder must not come up while the notice is still open.
    QMetaObject::invokeMethod(
        this,
        [this] {
            OnScheduleCheck();
            OnBackupReminder();
        },
        Qt::QueuedConnection);
}

ResultList& CVelquistDlgEX::resultRows()
{
    return m_results->rows();
}

void CVelquistDlgEX::ShowResultArea()
{
    if (!m_resultAreaShown)
        ToggleResultArea();
}

void CVelquistDlgEX::OnSearch()
{
    CDlgSearch dialog(this);
    const int result = dialog.exec();
    // exec's result carries the chosen search kind; any other result ends here without touching
    // the list.
    if (result != static_cast<int>(SearchKind::Word) &&
        result != static_cast<int>(SearchKind::Date))
        return;
    const SearchRequest& request = dialog.request();
    // No plan means the search mode the request needs is not available, and the user is told so
    // instead.
    const std::optional<SearchPlan> plan = PlanSearch(request, AppDataFolder().path());
    if (!plan) {
        ShowMessage(SearchModeMissingMessage(), ApplicationName(), MessageIcon::Information);
        return;
    }
    // The query fills the view's rows and returns the number of days found, which later decides
    // whether the area opens.
    const int hits = RunSearchQuery(AppDataFolder().databaseFile(), AppDataFolder().path(), request,
                                    plan->statement, resultRows());
    // The words are kept with the rows so that OnOpenResult can mark them in the day view.
    if (request.kind == SearchKind::Word)
        m_results->rows().setFoundWords(request.words, request.fieldChecks);
    // A search without hits leaves the area as it was; otherwise it is up before the message.
    if (hits >= 1)
        ShowResultArea();
    ShowMessage(SearchResultMessage(plan->summary, hits, request.hitLimit), ApplicationName(),
                MessageIcon::Information);
}

// The window keeps its left edge and width and is placed a quarter of the free height down
// the screen's work area.
void CVelquistDlgEX::ToggleResultArea()
{
    const QRect window = OuterGeometry();
    const QRect workArea = screen()->availableGeometry();
    // For example, a work area 1040 tall and a collapsed height of 400 leave 640 free, so hiding
    // puts the window's top 160 below the work area's top.
    const int free = workArea.height() - m_collapsedHeight;
    if (m_resultAreaShown) {
        m_results->hide();
        SetOuterGeometry(
            QRect(window.left(), workArea.top() + free / 4, window.width(), m_collapsedHeight));
        // The area's height is read back from the current window. A window of 700 with a collapsed
        // height of 400 keeps 300; a window of 450 gives 50, which is under 80 and falls back to
        // the default.
        m_resultAreaHeight = window.height() - m_collapsedHeight;
        if (m_resultAreaHeight < 80)
            m_resultAreaHeight = DefaultResultAreaHeight;
        m_resultAreaShown = false;
        return;
    }
    // With 640 free and an area of 300, the top lands (640 − 300) / 4 = 85 down. An area taller
    // than the free height would give a negative offset, which max turns into 0.
    const int top = std::max(0, (free - m_resultAreaHeight) / 4);
    SetOuterGeometry(QRect(window.left(), workArea.top() + top, window.width(),
                           m_collapsedHeight + m_resultAreaHeight));
    m_results->show();
    // The toggle button is enabled here, on the first showing.
    FindControl<QPushButton>(this, MainId::ToggleResults)->setEnabled(true);
    m_resultAreaShown = true;
}
