/*
 * Turns a search request into a plan. It picks the word or the date statement builder by the
 * request's kind and mode, writes the summary from the request's raw choices, and wraps the
 * statement in date ordering. The "全" choice is turned into an empty filter for the builders only,
 * so the summary still shows it. A mode that matches no case yields no statement, and then no plan
 * at all.
 */
#include "files/SearchPlan.h"

#include "files/DayAttachments.h"
#include "store/SearchSummary.h"

namespace {

// "全" restricts nothing; the builders take that as the empty text.
QString filterOf(const QString& choice)
{
    return choice == AllChoiceText() ? QString() : choice;
}

std::optional<SearchStatement> wordStatement(const SearchRequest& request)
{
    const QString year = filterOf(request.wordYear);
    const QString month = filterOf(request.wordMonth);
    switch (request.wordMode) {
    case WordMode::AllWords:
    // Each "with files" word mode builds the same statement here as its plain mode.
    case WordMode::AllWordsWithFiles:
        return BuildAllWordsQuery(request.words, year, month, request.fieldChecks);
    case WordMode::AnyWord:
    case WordMode::AnyWordWithFiles:
        return BuildAnyWordQuery(request.words, year, month, request.fieldChecks);
    default:
        return std::nullopt;
    }
}

std::optional<SearchStatement> dateStatement(const SearchRequest& request,
                                             const QString& dataFolder)
{
    const QString year = filterOf(request.dateYear);
    const QString month = filterOf(request.dateMonth);
    const QString day = filterOf(request.dateDay);
    switch (request.dateMode) {
    case DateMode::ByDate:
        return BuildDateQuery(year, month, day);
    case DateMode::DaysWithFiles:
        // Lists the days whose attachment folders under `dataFolder` match the year, month and day
        // filters, then builds a query for exactly those dates.
        return BuildDateListQuery(BuildAttachmentDateList(dataFolder, year, month, day));
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<SearchPlan> PlanSearch(const SearchRequest& request, const QString& dataFolder)
{
    SearchPlan plan;
    std::optional<SearchStatement> statement;
    if (request.kind == SearchKind::Word) {
        statement = wordStatement(request);
        // The summary is built even when the statement fails, but it is then discarded along with
        // the plan.
        plan.summary = WordSearchSummary(request.wordMode, request.words, request.wordYear,
                                         request.wordMonth, request.fieldChecks);
    } else {
        statement = dateStatement(request, dataFolder);
        plan.summary = DateSearchSummary(request.dateMode, request.dateYear, request.dateMonth,
                                         request.dateDay);
    }
    if (!statement)
        return std::nullopt;
    plan.statement = OrderedByDate(*statement, request.descending);
    return plan;
}
