#include "ui/main/SearchCommand.h"

#include "common/Messages.h"
#include "files/SearchPlan.h"
#include "res/Template102.h"
#include "store/Diary.h"
#include "store/SearchSummary.h"
#include "ui/DialogBuilder.h"
#include "ui/DiaryFailure.h"
#include "ui/dialogs/CDlgSearch.h"
#include "ui/main/MainWindow.h"
#include "ui/main/ResultListModel.h"

#include <QPushButton>

SearchCommand::SearchCommand(MainWindow& window) : m_window(window)
{
    connect(FindControl<QPushButton>(window.widget(), MainId::Search), &QPushButton::clicked, this,
            &SearchCommand::run);
}

void SearchCommand::run()
{
    CDlgSearch dialog(m_window.diary(), m_window.context(), m_window.widget());
    const int result = dialog.exec();
    if (result != static_cast<int>(SearchKind::Word) &&
        result != static_cast<int>(SearchKind::Date))
        return;
    const SearchRequest& request = dialog.request();
    const DataFolder& folder = m_window.context().dataFolder();
    const std::optional<SearchPlan> plan = PlanSearch(request, folder.path());
    if (!plan) {
        ShowMessage(SearchModeMissingMessage(), ApplicationName(), MessageIcon::Information);
        return;
    }
    // A search that could not read the diary found nothing and is not told as if it had: the
    // reason is, and the list stays as it was.
    const std::optional<int> listed = ReadOrTell(QStringLiteral("検索できませんでした。"), [&] {
        return m_window.diary().search(request, plan->statement, m_window.resultRows());
    });
    if (!listed)
        return;
    const int hits = *listed;
    if (request.kind == SearchKind::Word)
        m_window.resultRows().setFoundWords(request.words, request.fieldChecks);
    // A search without hits leaves the area as it was; otherwise it is up before the message.
    if (hits >= 1)
        m_window.ShowResultArea();
    ShowMessage(SearchResultMessage(plan->summary, hits, request.hitLimit), ApplicationName(),
                MessageIcon::Information);
}
